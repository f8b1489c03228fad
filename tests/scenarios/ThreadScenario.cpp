// A process without the privilege to raise a thread's priority, driven by
// the thread tests: as root it gives up CAP_SYS_NICE first. It prints what
// a Thread answered and the records its logger wrote, one line each:
//
//   start=CODE        a Thread made with the highest priority started
//   ran=1             its body ran all the same
//   set=CODE|TEXT     SetPriority of a higher priority on the live worker
//   stored=N          the priority kept afterwards
//   record=FUNCTION|MESSAGE
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Thread.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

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

std::string Describe(const Result& result) {
  std::string text = result.GetCodeString();
  if (result.GetDescription() != nullptr) text += std::string("|") + result.GetDescription();
  return text;
}

}  // namespace

int main() {
  if (!DropNicePrivilege()) {
    Say("cannot drop the privilege");
    return 2;
  }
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
