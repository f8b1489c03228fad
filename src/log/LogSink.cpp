// The sink registry: registration, removal and the registry's life. The
// dispatch side lives in SinkTable.cpp.
//
// Locks: sGate only to create and to close the registry, never together with
// sLogSinksMutex; sLogSinksMutex for registration and removal, never while a
// sink's code runs. A dispatch takes neither (sGate once, when its record is
// the first use of the registry), so a caller that logs may hold any lock.
#include <ReZididAzi/LogSink.h>

#include <algorithm>
#include <memory>

#include "log/SinkTable.h"
#include "sync/GateHold.h"

namespace ReZididAzi {

std::list<LogSink*>* LogSink::sLogSinks = nullptr;
Mutex* LogSink::sLogSinksMutex = nullptr;

namespace {

bool IsOpen() {
  return detail::LoadRegistryPhase() == detail::RegistryPhase::kOpen;
}

}  // namespace

LogSink::LogSink() {
  Append();
}

LogSink::LogSink(DeferRegistration) {}

// A copy is not registered.
LogSink::LogSink(const LogSink&) {}

LogSink& LogSink::operator=(const LogSink&) {
  return *this;
}

LogSink::~LogSink() {
  Unregister();
}

std::list<LogSink*>* LogSink::GetSinks() {
  InitStatic();
  return sLogSinks;
}

void LogSink::Register() {
  InitStatic();
  if (!IsOpen()) return;
  const LockScope hold(sLogSinksMutex, 0);
  if (!hold.IsLocked()) return;
  if (std::find(sLogSinks->begin(), sLogSinks->end(), this) == sLogSinks->end()) Append();
}

void LogSink::Append() {
  InitStatic();
  if (!IsOpen()) return;
  const LockScope hold(sLogSinksMutex, 0);
  // The exit clean-up may have closed the registry while this thread waited.
  if (!hold.IsLocked() || !IsOpen()) return;
  sLogSinks->push_back(this);
  try {
    detail::PublishSinks(*sLogSinks);
  } catch (...) {
    sLogSinks->pop_back();
    throw;
  }
  detail::ReclaimSnapshots();
}

void LogSink::Unregister() {
  // After the exit clean-up there is nothing left to remove from, and
  // sGate and the mutex may be gone already.
  if (!IsOpen()) return;
  {
    const LockScope hold(sLogSinksMutex, 0);
    if (!hold.IsLocked() || !IsOpen()) return;
    const auto entry = std::find(sLogSinks->begin(), sLogSinks->end(), this);
    if (entry == sLogSinks->end()) return;
    sLogSinks->erase(entry);
    detail::PublishSinksAfterRemoval(*sLogSinks);
    detail::WithdrawSink(this);
    detail::ReclaimSnapshots();
  }
  // Outside the mutex: a Write on another thread may register or remove
  // sinks itself before it returns.
  detail::WaitForCallsToEnd(this);
}

void LogSink::InitStatic() {
  if (detail::LoadRegistryPhase() != detail::RegistryPhase::kAbsent) return;
  const GateHold hold(sGate);
  if (detail::LoadRegistryPhase() != detail::RegistryPhase::kAbsent) return;
  auto mutex = std::make_unique<Mutex>();
  auto sinks = std::make_unique<std::list<LogSink*>>();
  sLogSinksMutex = mutex.release();
  sLogSinks = sinks.release();
  detail::StoreRegistryPhase(detail::RegistryPhase::kOpen);
}

void LogSink::FreeStatic() {
  {
    const GateHold hold(sGate);
    detail::StoreRegistryPhase(detail::RegistryPhase::kClosed);
  }
  if (sLogSinksMutex != nullptr) {
    {
      const LockScope hold(sLogSinksMutex, 0);
      detail::CloseSinkTable();
    }
    delete sLogSinksMutex;
    sLogSinksMutex = nullptr;
  }
  // The list's nodes only: the sinks themselves are not touched.
  delete sLogSinks;
  sLogSinks = nullptr;
}

// Called by the library's detach step, after log4cxx is released and before
// the library's static objects are destroyed. Tied to the detach rather than
// registered with atexit when the registry is made: a process-wide exit
// list would free it before the program's static objects made earlier, whose
// sinks are still alive.
void detail::FreeSinkRegistry() {
  LogSink::FreeStatic();
}

}  // namespace ReZididAzi
