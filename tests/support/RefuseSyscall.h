// Linux tests: make one system call fail from now on, as on a kernel that
// lacks it or in a sandbox that forbids it. For a forked child or a fresh
// process only: the filter cannot be taken back.
#ifndef REZIDIDAZI_TESTS_REFUSESYSCALL_H
#define REZIDIDAZI_TESTS_REFUSESYSCALL_H

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cstddef>

namespace rztest {

// The system call `number` fails with `error` in this process and the
// threads and children it makes later. False when seccomp is unavailable.
inline bool RefuseSyscall(unsigned int number, unsigned int error) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace rztest

#endif
