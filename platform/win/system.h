// Inside the window manager: the window tree, the queues, the input state and
// the tables, all guarded by the window-system lock (Screen::Lock). One System
// runs at a time; it is made by the platform's start-up (or by a test host)
// and lives until ShutdownSystem.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/gpi/region.h"
#include "platform/win/input.h"
#include "platform/win/screen.h"
#include "platform/win/win.h"

namespace pm::win {

struct Queue;
struct Dialog; // dialog/dialog.h

// A presentation space that WinGetPS or WinBeginPaint handed out for a
// window, until WinReleasePS or WinEndPaint.
struct CachedPS {
    HPS hps = 0;
    HDC hdc = 0; // made with it; 0 for the caller's own (WinBeginPaint)
    bool fromBeginPaint = false;
};

struct WindowClass {
    std::string name;
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG cbData = 0;
};

// The pels under a window with save-bits, kept while it is shown.
struct SavedBits {
    Rect rect; // screen coordinates
    PixelBuffer pels;
    bool valid = true;
    gpi::Region spoiled; // screen coordinates: drawn into beneath since saved
};

struct Window {
    HWND hwnd = 0;
    std::shared_ptr<WindowClass> cls;
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG id = 0;
    std::string text;
    Window* parent = nullptr;
    HWND owner = 0;
    std::vector<Window*> children;    // front (top of the z-order) first
    int x = 0, y = 0, cx = 0, cy = 0; // relative to the parent
    std::vector<BYTE> data;           // the class's window words
    Queue* queue = nullptr;           // the owner thread's queue
    TID tid = 0;
    gpi::Region update; // window coordinates
    bool destroyed = false;
    // On its way out: WinDestroyWindow has taken it (or made it meanwhile,
    // as a child of a window on its way out) and will destroy it. Such a
    // window takes no new child from elsewhere, owns nothing new and cannot
    // be moved out from under its parent; its control state is out of reach
    // (ControlState).
    bool dying = false;
    int locks = 0;
    std::unique_ptr<SavedBits> saved;
    // The visible region (screen coordinates), cached per tree generation.
    std::uint64_t visGen = ~0ull;
    gpi::Region vis;
    std::uint64_t parentVisGen = ~0ull;
    gpi::Region parentVis;
    // Class-specific state of the standard classes, of the type extraType
    // names; reached through ControlState (internal.h).
    std::shared_ptr<void> extra;
    const std::type_info* extraType = nullptr;
    // A frame: WM_FRAMEERASECLIENT is on its way (one at a time).
    bool erasePending = false;
    // A dialog's record, kept apart from the frame's control state so that
    // the dialog can still be ended while its frame is being destroyed.
    std::shared_ptr<Dialog> dialog;
    // The presentation spaces handed out for it (paint.cpp).
    std::vector<CachedPS> cachedPS;
};

// Posted to a frame when part of its client is to be painted again: the frame
// offers the client the erase (WM_ERASEBACKGROUND) before the client's
// WM_PAINT, as a frame that painted under its client would. Ours, internal.
inline constexpr ULONG WM_FRAMEERASECLIENT = 0x0122; // after WM_MOUSEWHEEL (win.h)

// A message sent from another thread, or a piece of work the owner thread
// must run (a paint asked for from outside).
struct SentMessage {
    std::function<MRESULT()> work;
    MRESULT result = nullptr;
    bool done = false;
    CondVar doneCv;
};

struct Timer {
    HWND hwnd = 0;
    ULONG id = 0;
    ULONG period = 0;
    std::chrono::steady_clock::time_point due;
};

struct Queue {
    HMQ hmq = 0;
    TID tid = 0;
    std::thread::id thread;
    std::deque<QMSG> posted;
    std::deque<QMSG> input;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<Timer> timers;
    std::map<HWND, bool> needPaint; // windows with a non-empty update region
    bool quit = false;
    bool waiting = false; // blocked for messages
    int sendDepth = 0;    // inside a window procedure called for another thread
    CondVar wake;
    // Filters mouse and key input while a modal tracker runs (frame move and
    // size, menus); returns true when it consumed the message.
    std::function<bool(const QMSG&)> inputHook;
};

class System {
  public:
    System(int width, int height);
    ~System();

    Screen screen;

    // Guarded by screen.Lock().
    std::map<HWND, std::shared_ptr<Window>> windows;
    std::map<std::string, std::shared_ptr<WindowClass>> classes;
    std::map<TID, std::unique_ptr<Queue>> queues;
    Window* desktop = nullptr;
    Window* objectWindow = nullptr;
    std::uint64_t generation = 0; // bumped on every change of the tree or geometry
    HWND nextHwnd = 0x10000;
    HMQ nextHmq = 1;

    // Input state.
    std::deque<InputEvent> systemInput;
    bool routing = false;
    // The queue that took the last input message and has not yet asked for
    // another: input waits for it, so that what a message does (a capture, a
    // new window) decides where the next event goes.
    Queue* inputOwner = nullptr;
    HWND active = 0;
    HWND focus = 0;
    HWND capture = 0;
    // While menu mode runs, the keys go to its menu whatever has the focus,
    // so that a menu of a program that is not active (a pop-up menu over
    // another program's window) still hears Escape and the arrows.
    HWND keyboardGrab = 0;
    // The window each button's press went to (index = button), for its
    // release.
    HWND pressedOn[4] = {0, 0, 0, 0};
    Point pointer;
    std::map<LONG, bool> keyDown;
    LONG lastKeyDown = 0; // for KC_LONEKEY: the last key that went down
    struct {
        int button = 0;
        ULONG time = 0;
        Point where;
        HWND hwnd = 0;
        bool wasDouble = false;
    } lastPress;
    CondVar idleCv;

    // Enumerations in progress: henum -> snapshot.
    std::map<HENUM, std::pair<std::vector<HWND>, std::size_t>> enums;
    HENUM nextEnum = 1;

    std::vector<LONG> sysValues;

    ULONG nextTimerId = 0x8000; // of timers without a window
    int cascade = 0;            // FCF_SHELLPOSITION frames placed so far

    // Presentation spaces of windows destroyed before they were released:
    // WinReleasePS and WinEndPaint still free them.
    std::vector<CachedPS> orphanedPS;

    bool sendsAbandoned = false; // see AbandonSends
    // Threads inside a send to another thread, waiting for its answer:
    // ShutdownSystem lets them leave before the system goes.
    int sendersWaiting = 0;
    CondVar sendersGone;
    // Set once the host asked every frame to close (a script's quit, the
    // host window closed): a frame made after that is asked too, so that a
    // quit that comes while a program is still starting is not lost.
    bool closeNewFrames = false;

    // The program window (programwindow.h). Guarded by screen.Lock().
    bool programWindow = false;
    HWND programFrame = 0;     // the program's frame, once made
    HWND pinnedBox = 0;        // the message box the host window shows before it
    bool fullScreen = false;   // the host window is full screen (fullscreen.h)
    bool menuCalledIn = false; // full screen: the menu bar is on the screen
    bool menuHeld = false;     // menu mode runs on the program's menu bar

    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    ULONG Now() const;
};

// The running system, or null.
System* Current();
// Makes a system with a screen of that size the current one (tests and the
// platform's start-up).
System& StartSystem(int width, int height);
// Stops and destroys the current system (threads with queues must have
// destroyed them). A thread still waiting for another thread's answer is
// told that none will come and is let out first.
void ShutdownSystem();
// Sets SV_HOSTMODE, which WinSetSysValue refuses: the host is chosen once,
// before the desktop starts (the desktop and the message box follow it).
void SetHostMode(LONG mode);

// Defined by the platform's start-up (platform/boot.cpp): the first
// WinInitialize of a process with no system asks it to make one from the
// environment (host driver, screen size, desktop). Returns false with a
// one-line message on standard error when that cannot be done.
bool BootSystem();

// Set by the platform's start-up: WinTerminate on the thread whose
// WinInitialize booted the system calls `end`, which stops the threads the
// platform runs for the process. Null forgets it.
void SetTerminateAction(std::thread::id booter, void (*end)());

// For the end of the process, when a thread may never serve its queue
// again: from now on nobody waits for another thread's answer. A send to a
// window of another thread that its owner has not taken up yet returns 0,
// at once and for the senders already waiting. Lock NOT held.
void AbandonSends();
// The same with the lock held.
void AbandonSendsLocked(System& sys);

// Makes the calling thread (which has a queue) the owner of the desktop
// window, with proc as its procedure. Lock NOT held.
void AdoptDesktopWindow(PFNWP proc);

using Lock = std::unique_lock<AnyMutex>;
Lock LockSystem(System& sys);

// ---- helpers used across the window manager; all with the lock held ----------
Window* FindWindow(System& sys, HWND hwnd); // resolves HWND_DESKTOP and HWND_OBJECT
Point ScreenOrigin(const Window* w);
Rect ScreenRect(const Window* w);
bool IsShowing(const Window* w); // visible itself and all its ancestors
const gpi::Region& VisibleRegion(System& sys, Window* w);
const gpi::Region& ParentClipRegion(System& sys, Window* w);
Window* TopLevelOf(System& sys, Window* w); // the desktop's child w is in
Queue* CurrentQueue(System& sys);
void Touch(System& sys); // the tree changed: cached regions are stale
void AddUpdate(System& sys, Window* w, const gpi::Region& screenRegion);
void WakeQueue(Queue* q);

} // namespace pm::win
