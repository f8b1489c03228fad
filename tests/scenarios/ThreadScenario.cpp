// A process without the privilege to raise a thread's priority, driven by
// the thread tests: as root it gives up CAP_SYS_NICE first. It prints what
// a Thread answered and the records its logger wrote, one line each:
//
//   thread_scenario
//     start=CODE        a Thread made with the highest priority started
//     ran=1             its body ran all the same
//     set=CODE|TEXT     SetPriority of a higher priority on the live worker
//     stored=N          the priority kept afterwards
//     record=FUNCTION|MESSAGE
//
//   thread_scenario niced    the same process run at nice 5
//     priority=P policy=POLICY nice=N errors=E
//                       a Thread started at each priority P: what its body
//                       saw, and the ERROR records of its start
//     leave-idle=CODE|TEXT  SetPriority(Normal) from a body at Idle
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Thread.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "RecordingSink.h"

namespace {

using ReZididAzi::Result;
using ReZididAzi::Thread;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// No raising of nice values: no CAP_SYS_NICE, and a nice limit that allows
// none.
bool DropNicePrivilege() {
  const rlimit none{0, 0};
  if (setrlimit(RLIMIT_NICE, &none) != 0) return false;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  const unsigned int bit = 1u << (CAP_SYS_NICE % 32);
  data[CAP_SYS_NICE / 32].effective &= ~bit;
  data[CAP_SYS_NICE / 32].permitted &= ~bit;
  return syscall(SYS_capset, &header, data) == 0;
}

class Worker : public Thread {
 public:
  Worker() : Thread("refused", InternalPriorityTimeCritical, true) {}
  ~Worker() override {
    StopThread();
    WaitUntilSignaled();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  Result Function() override {
    ran = true;
    while (!IsStopping()) Sleep(1);
    return Result(ReZididAzi::OK);
  }

  std::atomic<bool> ran{false};
};

// A Thread with logging whose body a caller gives.
class Body : public Thread {
 public:
  Body(unsigned int priority, std::function<void(Thread&)> body)
      : Thread("niced", priority, true), mBody(std::move(body)) {}
  ~Body() override {
    WaitUntilSignaled();
  }
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  Result Function() override {
    mBody(*this);
    return Result(ReZididAzi::OK);
  }

 private:
  std::function<void(Thread&)> mBody;
};

std::string Describe(const Result& result) {
  std::string text = result.GetCodeString();
  if (result.GetDescription() != nullptr) text += std::string("|") + result.GetDescription();
  return text;
}

// Starts a Thread at each priority in a process at nice 5.
int RunNiced() {
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(getpid()), 5) != 0) return 2;
  for (unsigned int priority = 0; priority <= Thread::InternalPriorityMaximum; ++priority) {
    const rztest::RecordingSink sink;
    int policy = -1;
    int nice = 0;
    {
      Body thread(priority, [&](Thread&) {
        policy = sched_getscheduler(0);
        nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
      });
      if (!thread.StartThread().IsOK()) return 3;
      thread.WaitUntilSignaled();
    }
    size_t errors = 0;
    for (const rztest::LogRecord& record : sink.Records()) {
      if (record.level == ReZididAzi::PRIORITY_ERROR) ++errors;
    }
    Say("priority=" + std::to_string(priority) + " policy=" + std::to_string(policy) +
        " nice=" + std::to_string(nice) + " errors=" + std::to_string(errors));
  }
  Result left;
  Body idle(Thread::InternalPriorityIdle,
            [&](Thread& self) { left = self.SetPriority(Thread::InternalPriorityNormal); });
  if (!idle.StartThread().IsOK()) return 3;
  idle.WaitUntilSignaled();
  Say("leave-idle=" + Describe(left));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!DropNicePrivilege()) {
    Say("cannot drop the privilege");
    return 2;
  }
  if (argc > 1 && std::string(argv[1]) == "niced") return RunNiced();
  const rztest::RecordingSink sink;
  {
    Worker worker;
    Say(std::string("start=") + worker.StartThread().GetCodeString());
    while (!worker.ran) Thread::Sleep(1);
    Say("ran=1");
    Say("set=" + Describe(worker.SetPriority(Thread::InternalPriorityHighest)));
    Say("stored=" + std::to_string(worker.GetPriority()));
  }
  for (const rztest::LogRecord& record : sink.Records()) {
    if (record.level == ReZididAzi::PRIORITY_ERROR)
      Say("record=" + record.function + "|" + record.message);
  }
  return 0;
}
