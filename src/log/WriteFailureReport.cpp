/*
 * Says a run of write failures once on the debugger output, and its end once. Both functions work
 * under the mutex of one process-wide run, which counts the reported refusals and keeps the last
 * error text; gWriteFailing changes only under that mutex, so reading it alone needs no lock.
 */
#include "log/WriteFailureReport.h"

#include <mutex>
#include <string>

#include "log/NoDestructor.h"
#include "platform/DebugOutput.h"

namespace ReZididAzi::detail {
namespace {

struct FailureRun {
  std::mutex mutex;
  std::string text;
  unsigned long long refused = 0;
};

// Records are written during the exit clean-up too.
FailureRun& Run() {
  static NoDestructor<FailureRun> run;
  return *run;
}

void Say(const std::string& text) noexcept {
  platform::DebugOutput(text.c_str());
}

}  // namespace

std::atomic<bool> gWriteFailing{false};

void ReportWriteFailure(const char* error) noexcept {
  try {
    FailureRun& run = Run();
    const std::lock_guard<std::mutex> hold(run.mutex);
    ++run.refused;
    // Failures A, A, B are said twice, for the first A and for B, yet recovery reports 3.
    if (gWriteFailing.load(std::memory_order_relaxed) && run.text == error) return;
    run.text = error;
    gWriteFailing.store(true, std::memory_order_relaxed);
    Say(std::string("log4cxx could not write a record: ") + error +
        "; the sinks still receive the records.");
  } catch (...) {
    platform::DebugOutput("log4cxx could not write a record; the sinks still receive the records.");
  }
}

void ReportWriteRecovered() noexcept {
  try {
    FailureRun& run = Run();
    const std::lock_guard<std::mutex> hold(run.mutex);
    // Another thread may have ended the run before this one got the mutex; going on would then
    // report 0 records.
    if (!gWriteFailing.load(std::memory_order_relaxed)) return;
    gWriteFailing.store(false, std::memory_order_relaxed);
    Say("log4cxx writes records again, after " + std::to_string(run.refused) +
        " it could not write.");
    run.refused = 0;
    run.text.clear();
  } catch (...) {
  }
}

}  // namespace ReZididAzi::detail
