// The scheduling of the process's threads: the nice value that the priority
// scale of Thread is relative to, and the reset that the timer queue's
// threads make to run as the process does whatever thread started them.
#ifndef REZIDIDAZI_SRC_PLATFORM_POSIX_SCHEDULING_H
#define REZIDIDAZI_SRC_PLATFORM_POSIX_SCHEDULING_H

namespace ReZididAzi::platform {

// The nice value of the process: its main thread's, read now.
int ProcessNice();

// The process's nice moved by `offset`, within the platform's range.
int NiceFromProcess(int offset);

// Gives the calling thread the process's scheduling: the normal policy at
// the process's nice. Lowering always succeeds; raising a thread made by one
// at a lower priority (Idle, or a higher nice value) needs the privilege to
// raise priorities (CAP_SYS_NICE, or an RLIMIT_NICE that allows it), and
// without it the thread keeps what it inherited.
void TakeProcessScheduling();

// The calling thread's timed waits end as close to their time as the
// kernel can make them: the default timer slack lets them end up to 50 us
// late. For the timer queue's dispatcher, whose waits end when a call is
// due.
void TakeLeastTimerSlack();

}  // namespace ReZididAzi::platform

#endif
