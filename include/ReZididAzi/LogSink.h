// LogSink: user-supplied receivers of every log record.
#ifndef REZIDIDAZI_LOGSINK_H
#define REZIDIDAZI_LOGSINK_H

#include <ReZididAzi/Export.h>
#include <ReZididAzi/Gate.h>
#include <ReZididAzi/Logger.h>
#include <ReZididAzi/Mutex.h>

#include <list>

namespace ReZididAzi {

namespace detail {
// The library's detach step frees the registry (internal).
void FreeSinkRegistry();
}  // namespace detail

// Derive, implement Write, construct: from the end of construction to the
// start of destruction the object receives every record that a Logger
// writes, also when log4cxx is absent. Sinks receive each record in the order
// in which they were registered. Copies are never registered, and copy
// assignment changes nothing.
//
// Sinks may be constructed and destroyed on any thread while other threads
// log. No lock is held while Write runs, so Write may run on several threads
// at once. When the base destructor (or Unregister) returns, no other thread
// is inside this sink's Write and none will enter it.
//
// That is all the base part can promise about the derived part: it registers
// in its own constructor, before the derived part is built, and leaves in its
// own destructor, after the derived part is gone. A record from another
// thread in between reaches a half-made object (a pure virtual call, or
// members that do not exist). A sink that may be constructed or destroyed
// while another thread logs therefore closes both windows itself:
//
//   class FileSink final : public ReZididAzi::LogSink {
//    public:
//     FileSink() : LogSink(DeferRegistration{}) { /* open the file */ Register(); }
//     ~FileSink() override { Unregister(); /* close the file */ }
//     void Write(...) override;
//   };
//
// This must be done by the most derived class (hence `final`): below it the
// same windows would open again. A sink constructed before other threads log
// and destroyed after they have stopped needs neither.
//
// The registry lives until the library is detached (at process exit, after
// the program's own static objects are gone, or when the library is
// unloaded). After that no sink receives anything, a sink constructed is not
// registered, and a sink destroyed has nothing to leave.
class REZIDIDAZI_API LogSink {
 public:
  // Registers this sink: it receives every record from now on.
  LogSink();
  // Registers the copy as a sink of its own; assignment changes nothing.
  LogSink(const LogSink& other);
  LogSink& operator=(const LogSink& other);
  // Leaves the registry, waiting for the calls of Write on other threads.
  virtual ~LogSink();

  // One record, on the logging thread; the pointers are valid only during
  // the call. Write must not throw; an exception is caught and said on the
  // debugger output, and the later sinks still receive the record.
  //
  // Write must not log through a Logger nor construct one: the record would
  // come back to the sinks without end. A record logged from inside Write
  // reaches no sink.
  //
  // Write may register sinks (they receive the next records, not this one)
  // and destroy sinks, its own included (`delete this`, touching nothing of
  // the object afterwards); a sink destroyed there gets no further call, not
  // even for this record. Destroying a sink waits for the calls of its Write
  // that other threads are running. So never destroy a sink while holding a
  // lock that its Write may take, and never let two threads, each inside one
  // sink's Write, destroy each other's sink: they would wait for each other.
  virtual void Write(PriorityLevel level, const char* file, unsigned int line, const char* function,
                     const char* category, const char* message) = 0;

  // The registry, created when needed; null once the library is detached. The
  // list shows the registered sinks in registration order: read it only
  // while holding sLogSinksMutex, and never change it.
  static std::list<LogSink*>* GetSinks();

  // The registry itself (null until needed), the lock of registration and
  // removal, and the gate of the registry's creation.
  static std::list<LogSink*>* sLogSinks;
  static Mutex* sLogSinksMutex;
  static Gate sGate;

 protected:
  // Selects the constructor that does not register: the derived constructor
  // calls Register as its last step.
  struct DeferRegistration {};
  // Does not register; the derived constructor calls Register last.
  explicit LogSink(DeferRegistration);

  // Appends this sink to the registry unless it is registered already.
  void Register();
  // Removes this sink from the registry and returns once no other thread is
  // inside its Write; nothing when it is not registered. Call it first in
  // the destructor of a sink that may be destroyed while other threads log.
  void Unregister();

 private:
  friend void detail::FreeSinkRegistry();

  static void InitStatic();
  static void FreeStatic();
  void Append();
};

}  // namespace ReZididAzi

#endif
