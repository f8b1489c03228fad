// The sink table: the copy of the sink registry that dispatches read.
//
// The registry list (LogSink::sLogSinks) is what registration and removal
// change under LogSink::sLogSinksMutex. Dispatches never walk it: every change
// publishes an immutable snapshot of the list, and a dispatch pins the
// snapshot it reads in a dispatch slot of its own, so that the snapshot
// outlives it. Before it calls a sink, the dispatch also names that sink in
// its slot, so that a removal waits for the calls of the removed sink only,
// never for whole dispatches: two threads that each remove a sink from
// inside another sink's Write do not wait for each other.
#ifndef REZIDIDAZI_SRC_LOG_SINKTABLE_H
#define REZIDIDAZI_SRC_LOG_SINKTABLE_H

#include <list>

namespace ReZididAzi {

class LogSink;

namespace detail {

// Life of the process-wide registry: absent until first use, open, closed
// for good by the exit clean-up.
enum class RegistryPhase { kAbsent, kOpen, kClosed };

RegistryPhase LoadRegistryPhase();
// Under LogSink::sGate.
void StoreRegistryPhase(RegistryPhase phase);

// The following four run under LogSink::sLogSinksMutex.

// Makes `sinks` the set that dispatches call from now on. May throw
// std::bad_alloc, changing nothing then.
void PublishSinks(const std::list<LogSink*>& sinks);
// As PublishSinks after the removal of one sink, without allocating: when
// no new snapshot can be made, the removed sink is only withdrawn.
void PublishSinksAfterRemoval(const std::list<LogSink*>& sinks) noexcept;
// No dispatch calls `sink` from now on, the ones under way included (the
// one that runs on this thread too). Calls that have already begun go on.
void WithdrawSink(const LogSink* sink) noexcept;
// Frees the snapshots that no dispatch reads any more.
void ReclaimSnapshots() noexcept;

// Returns once no thread other than this one is inside `sink`'s Write.
// Called after WithdrawSink, without holding any lock of the registry.
void WaitForCallsToEnd(const LogSink* sink) noexcept;

// Exit clean-up, under LogSink::sLogSinksMutex: no dispatch calls any sink
// from now on; frees every snapshot that no dispatch still reads.
void CloseSinkTable() noexcept;

}  // namespace detail
}  // namespace ReZididAzi

#endif
