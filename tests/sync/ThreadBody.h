// A Thread whose body a test supplies.
#ifndef REZIDIDAZI_TESTS_SYNC_THREADBODY_H
#define REZIDIDAZI_TESTS_SYNC_THREADBODY_H

#include <ReZididAzi/Thread.h>

#include <functional>
#include <utility>

namespace rztest {

class ThreadBody : public ReZididAzi::Thread {
 public:
  using Body = std::function<ReZididAzi::Result(ThreadBody&)>;

  ThreadBody(const char* name, unsigned int priority, bool logging, Body body)
      : Thread(name, priority, logging), mBody(std::move(body)) {}
  // The body must have ended before its function goes.
  ~ThreadBody() override {
    WaitUntilSignaled();
  }
  ThreadBody(const ThreadBody&) = delete;
  ThreadBody& operator=(const ThreadBody&) = delete;

  ReZididAzi::Result Function() override {
    return mBody(*this);
  }

 private:
  Body mBody;
};

// A body that runs until asked to stop.
inline ReZididAzi::Result RunUntilStopped(ThreadBody& thread) {
  while (!thread.IsStopping()) ReZididAzi::Thread::Sleep(1);
  return ReZididAzi::Result(ReZididAzi::OK);
}

}  // namespace rztest

#endif
