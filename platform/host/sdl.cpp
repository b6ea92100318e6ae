#include "platform/host/sdl.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/base/envvalue.h"
#include "platform/base/printline.h"
#include "platform/base/threadname.h"
#include "platform/host/sdl_impl.h"
#include "platform/host/x11_lost.h"

namespace pm::host {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxScale = 8;

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// SDL falls back to drivers that show nothing when it cannot reach a
// display; the program would then run unseen for ever. They are taken only
// when SDL_VIDEODRIVER names them (tests do).
bool ShowsNothing(std::string_view driver) {
    for (std::string_view blind : {"offscreen", "dummy", "evdev"}) {
        if (EqualNoCase(driver, blind)) {
            return true;
        }
    }
    return false;
}

// SDL_VIDEODRIVER is one driver name or a list separated by commas, in
// either case.
bool AskedFor(std::string_view driver) {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    std::string_view asked = env ? env : "";
    while (!asked.empty()) {
        const std::size_t comma = asked.find(',');
        if (EqualNoCase(asked.substr(0, comma), driver)) {
            return true;
        }
        asked = comma == std::string_view::npos ? std::string_view() : asked.substr(comma + 1);
    }
    return false;
}

// The display variables that are set, as "DISPLAY=:1", for the message.
std::string DisplayNamed() {
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            named += (named.empty() ? "" : " or ") + std::string(name) + "=" + v;
        }
    }
    return named;
}

} // namespace

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

bool SdlOptionsFromEnvironment(SdlOptions& out, std::string& error) {
    SdlOptions o;
    unsigned long long scale = 0;
    std::string full;
    if (EnvNumber("PM_SCALE", 1, kMaxScale, scale, error) == EnvRead::Bad ||
        EnvName("PM_FULLSCREEN", {"0", "1"}, full, error) == EnvRead::Bad) {
        return false;
    }
    if (scale) {
        o.scale = static_cast<int>(scale);
    }
    if (!full.empty()) {
        o.fullscreen = full == "1";
    }
    std::string stats;
    if (EnvName("PM_HOST_STATS", {"0", "1"}, stats, error) == EnvRead::Bad) {
        return false;
    }
    o.stats = stats == "1";
    std::string desktop;
    if (EnvName("PM_DESKTOP", {"0", "1"}, desktop, error) == EnvRead::Bad) {
        return false;
    }
    o.programWindow = desktop != "1";
    out = o;
    return true;
}

// ---- start and stop ---------------------------------------------------------------

bool Sdl::Impl::Start(std::string& error) {
    thread_ = std::thread(&Impl::Main, this);
    NameThread(thread_, "host");
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return openDone_; });
    if (!openOk_) {
        error = openError_;
        lock.unlock();
        thread_.join();
        return false;
    }
    return true;
}

void Sdl::Impl::Stop() {
    script.Stop();
    ops.Stop();
    if (!thread_.joinable()) {
        return;
    }
    // From here no drawing thread calls into SDL.
    port_.WatchScreen(nullptr);
    port_.WatchLook(nullptr);
    port_.UnwatchClock(clockWatch_);
    port_.WatchPresentation(nullptr);
    quit_.store(true);
    Wake();
    thread_.join();
}

void Sdl::Impl::WakeIfSleeping() {
    if (sleeping_.exchange(false)) {
        Wake();
    }
}

void Sdl::Impl::Wake() {
    std::lock_guard lock(wakeMutex_);
    if (sdlEnded_) {
        return;
    }
    SDL_Event e{};
    e.type = wakeEvent_.load();
    SDL_PushEvent(&e);
}

void Sdl::Impl::Main() {
    std::string error;
    const bool ok = Open(error);
    {
        std::lock_guard lock(mutex_);
        openDone_ = true;
        openOk_ = ok;
        openError_ = error;
    }
    cv_.notify_all();
    if (ok) {
        Loop();
    }
    Close();
}

bool Sdl::Impl::Open(std::string& error) {
    // The program ends through its windows, so signals keep their usual
    // meaning; the screen saver is the user's business.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The picture is drawn in software already: the window's own surface
    // (shared memory on X11) shows it with one copy of the changed pels and
    // no GL stack, which on a display without a GPU costs more than all the
    // drawing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (options_.wallpaper) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DESKTOP");
    }
    WatchXErrors();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SdlError("cannot start SDL video");
        return false;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && ShowsNothing(driver) && !AskedFor(driver)) {
        const std::string named = DisplayNamed();
        error = (named.empty() ? std::string("no display") : "cannot reach the display " + named) +
                " (SDL found only its " + driver +
                " driver, which shows nothing): set PM_HOST=headless to run without one";
        return false;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && EqualNoCase(driver, "x11")) {
        EndWhenXDisplayGoes();
    }
    const Uint32 wake = SDL_RegisterEvents(1);
    wakeEvent_.store(wake == static_cast<Uint32>(-1) ? static_cast<Uint32>(SDL_USEREVENT) : wake);
    ChooseScale();
    if (options_.wallpaper) {
        return OpenWallpaper(error);
    }

    asked_ = port_.ScreenSize();
    madeFor_ = asked_;
    Point fit = FitDisplay(asked_);
    // High DPI: under Wayland the drawable then has the output's scale of
    // pels per window unit (sdl_scale.cpp).
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (ProgramWindow()) {
        // Nothing to show until the program's frame or a box shows
        // (ApplyStage); full screen, if asked for, comes then.
        flags |= SDL_WINDOW_HIDDEN;
    } else if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        fullscreen_ = true;
    }
    // Full screen, the window's size is the one it comes back to.
    window_ = SDL_CreateWindow("PM", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               ToWindowUnits(fit.x), ToWindowUnits(fit.y), flags);
    if (!window_) {
        error = SdlError("cannot open the host window");
        return false;
    }
    if (FollowPixelRatio() && !fullscreen_) {
        // Only the window tells its drawable's pels per unit.
        fit = FitDisplay(asked_);
        SDL_SetWindowSize(window_, ToWindowUnits(fit.x), ToWindowUnits(fit.y));
    }
    const int s = scale_;
    normal_ = {ToWindowUnits(fit.x), ToWindowUnits(fit.y)};
    if (fit != asked_ && !fullscreen_) {
        PrintLine("PM_SCREEN=%dx%d at a scale of %d does not fit on the display: the screen is "
                  "made %dx%d",
                  asked_.x, asked_.y, s, fit.x, fit.y);
        AskScreen(fit);
    }
    SDL_SetWindowMinimumSize(window_, ToWindowUnits(std::min(kMinScreen, asked_.x)),
                             ToWindowUnits(std::min(kMinScreen, asked_.y)));
    WatchWindowLoss();
    if (!OpenSurface(error)) {
        return false;
    }
    if (ProgramWindow()) {
        OfferBackground(); // the whole desktop keeps its background inside
    }
    return true;
}

bool Sdl::Impl::OpenSurface(std::string& error) {
    if (!OpenPresent(error)) {
        return false;
    }
    SDL_StopTextInput(); // characters come from the key events
    QueryRefresh();
    clipboard_ = std::make_shared<SdlClipboard>([this] { Wake(); });
    port_.ProvideClipboard(clipboard_);

    port_.WatchLook([this] {
        if (!lookChanged_.exchange(true)) {
            Wake();
        }
    });
    lookChanged_.store(true);
    port_.WatchRaise([this](std::chrono::milliseconds limit) { return raise_.Ask(limit); });
    WatchChanges();
    return true;
}

void Sdl::Impl::WatchChanges() {
    port_.WatchScreen([this] {
        dirty_.store(true);
        WakeIfSleeping();
    });
    clockWatch_ = port_.WatchClock([this] {
        clockWanted_.store(true);
        if (showFrame_.load()) {
            Wake(); // the waiter drew the frame for the window just shown
        } else {
            WakeIfSleeping();
        }
    });
    dirty_.store(true);
}

Point Sdl::Impl::FitDisplay(Point size) const {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return size;
    }
    return {std::clamp(FromWindowUnits(usable.w), std::min(kMinScreen, size.x), size.x),
            std::clamp(FromWindowUnits(usable.h), std::min(kMinScreen, size.y), size.y)};
}

void Sdl::Impl::AskScreen(Point size) {
    // As if the user had given the window that size at once; start-up waits
    // for it, so the program's windows are placed on the screen it will see.
    asked_ = size;
    pending_.push_back(size);
    ops.HostSize(size.x, size.y);
    const auto deadline = SdlClock::now() + std::chrono::seconds(2);
    for (;;) {
        if (port_.ScreenSize() == size) {
            return;
        }
        if (SdlClock::now() >= deadline) {
            return; // no window system routes input yet: it comes later
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Sdl::Impl::Close() {
    raise_.Close(); // a request that waits is refused at once
    port_.WatchRaise(nullptr);
    port_.WatchScreen(nullptr);
    port_.WatchLook(nullptr);
    port_.UnwatchClock(clockWatch_);
    port_.SetShown(true); // no driver hides the screen any more
    FreeLook();
    {
        // A read-back still waiting gets its answer.
        std::lock_guard lock(mutex_);
        if (readAsked_) {
            readAsked_ = false;
            readDone_ = true;
            readOk_ = false;
        }
    }
    cv_.notify_all();
    watch_.reset();
    rootClicks_.reset();
    CloseBackground();
    battery_.reset();
    if (clipboard_) {
        port_.WithdrawClipboard(clipboard_.get());
        clipboard_->Close();
        clipboard_ = nullptr;
    }
    ClosePresent();
    if (window_ && !DestroyWindow()) {
        return;
    }
    window_ = nullptr;
    {
        std::lock_guard lock(wakeMutex_);
        sdlEnded_ = true;
    }
    SDL_Quit();
}

void Sdl::Impl::QueryRefresh() {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    int hz = 60;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        hz = mode.refresh_rate;
    }
    interval_ = std::chrono::microseconds(1000000 / hz);
}

// ---- the loop -------------------------------------------------------------------

void Sdl::Impl::Loop() {
    FollowVisibility();
    // The first refresh at once: the window shows the screen as it is while
    // the program is still making its windows, and the first frame, drawn at
    // that refresh's tick, is shown by the next refresh.
    nextRefresh_ = Clock::now();
    while (!quit_.load()) {
        // Shown with something to do (pels to present, somebody waiting for
        // the clock): wake for the next refresh. Otherwise only an event (a
        // change, a waiter, a show, a read-back, the stop) wakes the thread:
        // no present, no tick. A watch is asked again once a second, and the
        // statistics come once a second, events or none.
        int timeout = watch_ || battery_ || options_.stats ? 1000 : -1;
        if (lostSaid_) {
            timeout = 20; // SDL wakes the wait through the window, which is gone
        } else if (forceFrame_.load()) {
            timeout = 0;
        } else if (shown_ && Busy()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(nextRefresh_ - Clock::now());
            timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 250));
        } else {
            // The listeners wake the thread from here on; what they said
            // before is seen here.
            sleeping_.store(true);
            if (Busy() && shown_) {
                sleeping_.store(false);
                continue;
            }
            if (lookChanged_.load() || presentationAsked_.load()) {
                timeout = 0; // said since this round looked: seen at once
            } else if (shm_ && timeout < 0) {
                // Under Wayland SDL wakes a waiting thread with a round trip
                // to the compositor, and under load such a wake-up has been
                // seen to go missing: the window then never showed. A wait
                // of a second at most bounds what one lost costs.
                timeout = 1000;
            }
        }
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, timeout)) {
            Handle(ev);
            while (!quit_.load() && SDL_PollEvent(&ev)) {
                Handle(ev);
            }
        }
        sleeping_.store(false);
        clipboard_->Serve();
        raise_.Serve(window_, !options_.wallpaper && !hidden_); // not the wallpaper
        if (rootClicks_) {
            rootClicks_->Serve();
        }
        if (quit_.load()) {
            break;
        }
        if (WindowLost()) {
            // Gone under us: closed, as far as the program is concerned,
            // and nothing more to show.
            if (!lostSaid_) {
                lostSaid_ = true;
                InputEvent e;
                e.kind = InputEvent::Kind::CloseAll;
                port_.Post(e);
                shown_ = false;
                port_.SetShown(false);
            }
            continue;
        }
        if (presentationAsked_.exchange(false)) {
            MovePresentation();
        }
        if (lookChanged_.exchange(false)) {
            ApplyLook();
        }
        if (watch_ || battery_) {
            FollowVisibility();
            FollowMonitors();
        } else if (shm_) {
            FollowVisibility(); // the compositor's frames say whether it shows the window
        }
        if (shown_ &&
            (Clock::now() >= nextRefresh_ || (showFrame_.load() && clockWanted_.load()))) {
            Refresh();
        } else if (!shown_ && forceFrame_.load()) {
            Frame(); // a read-back is answered even while hidden
        } else if (options_.stats && (!shown_ || !Busy())) {
            ReportPresents(Clock::now());
        }
    }
}

// A tick at the last refresh counts: its waiter is most likely drawing the
// next frame, which the next refresh presents without a wake-up of its own.
bool Sdl::Impl::Busy() const {
    return dirty_.load() || clockWanted_.load() || needPresent_ || ticked_;
}

// One refresh of the display: present what changed, then tick the display
// clock if anybody waits for it. The next deadline is stepped from this one,
// so the pace holds however late the thread woke; refreshes missed
// altogether are skipped, not made up. The frame ticked for at the refresh
// of a show is presented as soon as its waiter is back (it has drawn it),
// by an early refresh that keeps the deadline: the window's first picture
// of the program does not wait a whole interval.
void Sdl::Impl::Refresh() {
    const bool show = std::exchange(showRefresh_, false) && !shm_;
    showFrame_.store(false);
    // At a show with a waiter, the first present waits for its frame: one
    // whole present that shows it, instead of one before it and one after.
    const bool presentLater = show && port_.ClockWanted();
    if (!presentLater && (dirty_.load() || needPresent_ || forceFrame_.load())) {
        Frame();
    }
    // Cleared first: a waiter that comes after the question raises it again.
    clockWanted_.store(false);
    ticked_ = port_.ClockWanted();
    // Before the tick: its waiter may be back at once. Not on Wayland, where
    // the compositor's frame callbacks pace the presents (sdl_shm.h).
    showFrame_.store(show && ticked_);
    if (ticked_) {
        port_.Tick();
    }
    const auto now = Clock::now();
    if (options_.stats) {
        ReportPresents(now);
    }
    while (nextRefresh_ <= now) {
        nextRefresh_ += interval_;
    }
}

void Sdl::Impl::FollowVisibility() {
    const bool hidden = SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED);
    const bool wasHidden = wasHidden_;
    wasHidden_ = SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN;
    if (shm_ && (hidden || layer_ || wasHidden)) {
        // The compositor's frames tell of the window only while it is shown:
        // one asked before the window was shown is never answered, and it
        // must not make the window that shows now unseen (and so never drawn).
        shm_->Forget();
    }
    if (layer_) {
        return; // the layer's own frames say whether it is seen
    }
    // Hidden or on battery, the server is not asked what else hides the
    // window: one reason is enough, and each question is a wait for its
    // answer.
    const bool mapped =
        !hidden && !(battery_ && battery_->OnBattery()) && (!shm_ || shm_->Seen(Clock::now()));
    const bool shown = (!watch_ || watch_->Seen(mapped)) && mapped;
    if (shown && !shown_) {
        // Shown: present at once, and tick there for the frame that the
        // next refresh presents, rather than leave the window as it was for
        // a whole interval; unless a size of ours is still on its way to
        // the screen (a box's), whose old size would pull the window back.
        needPresent_ = true;
        showRefresh_ = pending_.empty();
        nextRefresh_ = Clock::now() + (showRefresh_ ? Clock::duration{} : interval_);
    }
    if (shown != shown_ || !shownSaid_) {
        port_.SetShown(shown);
        shownSaid_ = true;
    }
    shown_ = shown;
}

// ---- the driver -----------------------------------------------------------------

Sdl::Sdl(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Sdl::~Sdl() {
    Stop();
}

Operations& Sdl::Ops() {
    return impl_->ops;
}

ScriptPlayer* Sdl::Script() {
    return &impl_->script;
}

bool Sdl::PlayScript(const std::string& path) {
    return impl_->script.Play(path);
}

void Sdl::Stop() {
    impl_->Stop();
}

std::uint64_t Sdl::PresentCount() const {
    return impl_->Presents();
}

bool Sdl::ReadBack(HostFrame& out, std::chrono::milliseconds timeout) {
    return impl_->ReadBack(out, timeout);
}

std::unique_ptr<Sdl> StartSdl(Port port, const SdlOptions& options, std::string& error) {
    SdlOptions o = options;
    o.scale = std::clamp(o.scale, 0, kMaxScale); // 0: the desktop's (desktop_scale.h)
    auto impl = std::make_unique<Sdl::Impl>(port, o);
    if (!impl->Start(error)) {
        return nullptr;
    }
    return std::unique_ptr<Sdl>(new Sdl(std::move(impl)));
}

} // namespace pm::host
