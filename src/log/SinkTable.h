// The sink table: the copy of the sink registry that dispatches read.
//
// The registry list (LogSink::sLogSinks) is what registration and removal
// change under LogSink::sLogSinksMutex. Dispatches never walk it: every change
// publishes an immutable snapshot of the list, which a dispatch reads with
// one acquire load.
//
// What a dispatch reads it announces in a dispatch slot: the snapshot, and
// before each call the sink it is about to call. Writers wait for readers,
// as RCU-style schemes do: a writer that retires a snapshot or removes a
// sink first makes every thread of the process pass a memory barrier
// (platform/ProcessBarrier.h), then looks at the slots. So the announcements
// are plain release stores, and a thread keeps its slot for its whole life:
// a record costs no atomic read-modify-write and no full fence, and one read
// of the thread's dispatch record (a thread-local, a call through a TLS
// descriptor in a shared library), which holds everything else. Threads
// beyond the slots that can be kept take a slot for each dispatch (one
// read-modify-write); where the platform has no such barrier, a dispatch
// orders its own announcements with full fences.
//
// A removal waits for the calls of the removed sink only, never for whole
// dispatches: two threads that each remove a sink from inside another
// sink's Write do not wait for each other. The child of a fork forgets the
// slots of the threads it does not have.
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
