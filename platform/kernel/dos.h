// Kernel services: threads that another thread can suspend and resume, RAM
// semaphores, the display clock, memory blocks, the version word and the
// calendar clock.
//
// Suspension is cooperative and counted. DosSuspendThread marks the thread;
// the thread stops when it next requests or waits on a semaphore (or waits
// for the display clock), before it takes the semaphore it asked for, and
// stays stopped until as many DosResumeThread calls as there were
// suspensions. A thread therefore never stops while it holds a lock it is
// requesting, and nested suspend/resume pairs work.
//
// A RAM semaphore is a 32-bit cell of the caller's, 0 when clear. The kernel
// reads and writes the cell atomically; the cell must stay where it is while
// any thread uses it.
//
// Result codes and every value not fixed by the program are ours.
#pragma once

#include <functional>

#include "platform/base/pmdef.h"

inline constexpr USHORT NO_ERROR = 0;
inline constexpr USHORT ERROR_NOT_ENOUGH_MEMORY = 1;
inline constexpr USHORT ERROR_INVALID_PARAMETER = 2;
inline constexpr USHORT ERROR_SEM_TIMEOUT = 3;
inline constexpr USHORT ERROR_INVALID_THREADID = 4;
inline constexpr USHORT ERROR_NO_STACK = 5;

// ---- threads --------------------------------------------------------------------
using PFNTHREAD = void (*)(void);
using PTID = TID*;

// Starts pfn on a new thread. pbStack is the top of a stack block the caller
// allocated; the thread runs on a system stack, so the block only has to
// exist. The thread ends when pfn returns.
USHORT DosCreateThread(PFNTHREAD pfn, PTID ptid, PBYTE pbStack);
USHORT DosSuspendThread(TID tid);
USHORT DosResumeThread(TID tid);
// Asks for a stack for calls into the window system; always granted unless a
// test has arranged otherwise (pm::kernel::RefuseR2Stack).
USHORT DosR2StackRealloc(USHORT cbStack);
USHORT DosSleep(ULONG msec);
TID DosQueryThreadId(void); // the calling thread's id (its first kernel call gives it one)
// Ours: names a thread the kernel knows (one of DosCreateThread, or one that
// has called into the kernel) as top -H and debuggers show it; at most 15
// characters are kept. A thread just created takes its name as it starts.
USHORT DosSetThreadName(TID tid, PCSZ pszName);

// ---- RAM semaphores ---------------------------------------------------------------
using HSEM = PVOID; // the address of the caller's ULONG cell
inline constexpr LONG SEM_INDEFINITE_WAIT = -1;
inline constexpr LONG SEM_IMMEDIATE_RETURN = 0;

// Waits until the semaphore is clear, then owns it (sets it). Not re-entrant.
USHORT DosSemRequest(HSEM hsem, LONG lTimeout);
// Clears it: ends an exclusive section, or opens a gate.
USHORT DosSemClear(HSEM hsem);
// Sets it: closes a gate.
USHORT DosSemSet(HSEM hsem);
// Returns once the semaphore is clear, without taking it.
USHORT DosSemWait(HSEM hsem, LONG lTimeout);

// ---- the display clock -------------------------------------------------------------
// The host driver ticks once per refresh of the display that shows the
// screen (pm::kernel::DisplayTick): the SDL host once per refresh of the
// display its window is on, the headless host every 1/60 s. A host window that the host's window
// manager hides or minimises gives no ticks until it shows again.
//
// Returns at the first tick that comes after the call, so a thread that
// waits once per frame draws at most one frame per refresh, and after a
// frame longer than a refresh goes on at the next tick: no catching up, no
// drift. The wait is a point where a suspension takes effect, like a
// semaphore wait. lTimeout is in milliseconds (SEM_INDEFINITE_WAIT: none);
// ERROR_SEM_TIMEOUT when no tick came in time.
USHORT DosWaitDisplayTick(LONG lTimeout);
// Returns at once while the display shows the screen, and otherwise once it
// shows it again (a host window minimised, hidden or unmapped, a wallpaper
// covered, a monitor blanked): for a loop that draws as fast as it can,
// which would draw for nobody meanwhile. A suspension takes effect here too.
// ERROR_SEM_TIMEOUT when the display did not show the screen in time.
USHORT DosWaitDisplayShown(LONG lTimeout);

// ---- memory blocks ------------------------------------------------------------------
using SEL = USHORT;
using PSEL = SEL*;
// A zero-filled block of cbSize bytes (0 means 65536). The block lives until
// DosFreeSeg or the end of the process. MAKEP turns a selector and an offset
// into a pointer.
USHORT DosAllocSeg(USHORT cbSize, PSEL psel, USHORT fsAlloc);
USHORT DosFreeSeg(SEL sel);
PVOID MAKEP(SEL sel, USHORT off);

// ---- version and clock --------------------------------------------------------------
// The version word: high byte major, low byte minor. PM_VERSION (decimal or
// 0x hex) replaces the default 0x1428 (20.40).
USHORT DosGetVersion(PUSHORT pVer);
// Whole seconds since 1970-01-01 00:00:00 UTC, as 32 bits. PM_CLOCK (decimal
// seconds) makes the clock stand still at that time.
USHORT DosGetCalendarTime(PULONG pulSeconds);

namespace pm::kernel {
// Test hooks.
void RefuseR2Stack(bool refuse); // DosR2StackRealloc fails while set
void FailAllocations(bool fail); // DosAllocSeg fails while set
// True when the thread is stopped by a suspension (parked in a semaphore call
// or in the wait for the display clock).
bool IsParked(TID tid);
// True when the thread is stopped inside a semaphore call: parked, or waiting
// for a semaphore that does not let it through (a closed gate) or for the
// display clock.
bool IsWaiting(TID tid);

// For the host drivers: one refresh of the display. Wakes every thread in
// DosWaitDisplayTick.
void DisplayTick();
// True while a thread waits in DosWaitDisplayTick (and is not suspended):
// only then does a tick wake anybody, so a driver ticks only then.
bool DisplayClockWanted();
// `wanted` is called, on the waiting thread and without the kernel's lock,
// each time a thread starts to wait in DosWaitDisplayTick: it must only note
// that and wake its driver.
// The number returned ends the calls when given to UnwatchDisplayClock; once
// that returns no call is running.
int WatchDisplayClock(std::function<void()> wanted);
void UnwatchDisplayClock(int watch);
// Whether the display shows the screen (DosWaitDisplayShown); true until a
// driver says otherwise.
void SetDisplayShown(bool shown);
// How many ticks there have been since the process started.
unsigned long long DisplayTicks();
} // namespace pm::kernel
