/*
 * Shows the screen on a Wayland compositor's outputs and paces it by their frame callbacks.
 * Connect binds the globals and settles which outputs are shown, Start hooks the screen's and the
 * clock's listeners to an eventfd, and Loop then alternates Work with a poll on the display and
 * that eventfd. Work takes the changed pels into the staging copy and draws on outputs that await
 * no callback; a callback reaches FrameDone, which makes the next clock tick due. The listeners
 * only set atomic flags and wake the loop. Stop has to silence them and join the thread before
 * Close destroys the Wayland objects.
 */
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/printline.h"
#include "platform/base/threadname.h"
#include "platform/host/wayland_impl.h"
#include "platform/host/wayland_protocols.h"

namespace pm::host {

namespace {

constexpr int kMinScreen = 32;
// An output whose frame callback is this late counts as unseen; once all
// are, the screen is.
constexpr std::chrono::seconds kUnseenAfter{1};
// The clock follows one output's callbacks; when that one stops calling,
// the next that calls leads.
constexpr std::chrono::milliseconds kLeadLost{50};

// libwayland keeps a pointer to this table, not a copy, so it must live as long as the registry.
// The first argument of each entry is the object given to wl_registry_add_listener.
const wl_registry_listener kRegistry = {
    .global =
        [](void* d, wl_registry*, uint32_t id, const char* interface, uint32_t version) {
            static_cast<WaylandWallpaper*>(d)->OnGlobal(id, interface, version);
        },
    .global_remove = [](void* d, wl_registry*,
                        uint32_t id) { static_cast<WaylandWallpaper*>(d)->OnGlobalRemove(id); },
};

// libwayland's own complaints, kept for our one-line messages rather than
// printed by it on lines of their own. Only the driver's thread, or the
// starting one before it runs, talks to libwayland.
char lastLog[256];

// Keeps only the latest message, cut to 255 characters if longer. The line break at its end goes,
// because the text is set into the middle of our own lines.
void KeepLog(const char* format, va_list args) {
    std::vsnprintf(lastLog, sizeof lastLog, format, args);
    const std::size_t n = std::strlen(lastLog);
    if (n && lastLog[n - 1] == '\n') {
        lastLog[n - 1] = 0;
    }
}

// Binds at the lower of the version offered and the highest one wanted: 6 offered with a most of 4
// gives 4, 3 offered gives 3. Binding above the offered version is a protocol error that ends the
// connection.
template <typename T>
T* Bind(wl_registry* r, uint32_t id, const wl_interface* iface, uint32_t version, uint32_t most) {
    return static_cast<T*>(wl_registry_bind(r, id, iface, std::min(version, most)));
}

} // namespace

WaylandWallpaper::WaylandWallpaper(Port port, const WaylandOptions& options)
    : ops_(port), script_(ops_), port_(port), options_(options) {}

// The loop uses what Close destroys, so the thread is joined first. Both calls skip what was never
// made, so this also cleans up after a Start that failed half-way.
WaylandWallpaper::~WaylandWallpaper() {
    Stop();
    Close();
}

// ---- globals ---------------------------------------------------------------------

void WaylandWallpaper::OnGlobal(std::uint32_t id, const char* interface, std::uint32_t version) {
    const std::string_view name(interface);
    if (name == wl_compositor_interface.name) {
        g_.compositor = Bind<wl_compositor>(registry_, id, &wl_compositor_interface, version, 4);
    } else if (name == wl_shm_interface.name) {
        g_.shm = Bind<wl_shm>(registry_, id, &wl_shm_interface, version, 1);
    } else if (name == zwlr_layer_shell_v1_interface.name) {
        g_.layerShell =
            Bind<zwlr_layer_shell_v1>(registry_, id, &zwlr_layer_shell_v1_interface, version, 4);
        // Must stay the version bound above, since that limits which requests the object accepts.
        g_.layerShellVersion = std::min(version, 4u);
    } else if (name == zxdg_output_manager_v1_interface.name) {
        g_.xdgOutputs = Bind<zxdg_output_manager_v1>(registry_, id,
                                                     &zxdg_output_manager_v1_interface, version, 3);
    } else if (name == wp_viewporter_interface.name) {
        g_.viewporter = Bind<wp_viewporter>(registry_, id, &wp_viewporter_interface, version, 1);
    } else if (name == wp_fractional_scale_manager_v1_interface.name) {
        g_.fractional = Bind<wp_fractional_scale_manager_v1>(
            registry_, id, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (name == wl_seat_interface.name && !seat_) {
        // Only the first seat announced is bound; once seat_ is set, another one matches no branch
        // here.
        seat_ = Bind<wl_seat>(registry_, id, &wl_seat_interface, version, 5);
        BindSeat();
    } else if (name == wl_output_interface.name) {
        if (started_) {
            // Comes in while the driver runs: the other globals were collected before started_ was
            // set, so the output can be bound directly.
            AddOutput(id, version);
        } else {
            earlyOutputs_.emplace_back(id, version); // once xdg-output is known too
        }
    }
}

void WaylandWallpaper::AddOutput(std::uint32_t id, std::uint32_t version) {
    auto* o = Bind<wl_output>(registry_, id, &wl_output_interface, version, 4);
    outputs_.push_back(std::make_unique<WaylandOutput>(id, o, g_, *this));
}

void WaylandWallpaper::OnGlobalRemove(std::uint32_t id) {
    const auto it = std::find_if(outputs_.begin(), outputs_.end(),
                                 [&](const auto& o) { return o->Id() == id; });
    // The registry reports the removal of every kind of global here, so an id that belongs to no
    // output is ordinary.
    if (it == outputs_.end()) {
        return;
    }
    // pointerOn_ is a bare pointer into outputs_ and would dangle after the erase.
    if (pointerOn_ == it->get()) {
        pointerOn_ = nullptr;
    }
    outputs_.erase(it);
    // Without this output the box, and the numbers that count the outputs, may be different.
    Arrange();
}

// ---- the outputs -----------------------------------------------------------------

void WaylandWallpaper::OutputChanged(WaylandOutput&) {
    if (started_) {
        Arrange();
    }
}

void WaylandWallpaper::SurfaceReady(WaylandOutput& o) {
    if (o.Closed() && pointerOn_ == &o) {
        pointerOn_ = nullptr;
    }
}

// The outputs described so far, in the order PM_MONITOR's numbers count
// them: left to right, then top to bottom.
std::vector<WaylandOutput*> WaylandWallpaper::InPlaceOrder() const {
    std::vector<WaylandOutput*> order;
    for (const auto& o : outputs_) {
        if (o->Described()) {
            order.push_back(o.get());
        }
    }
    // Outputs at (1920,0), (0,1080) and (0,0) come out as (0,0), (0,1080), (1920,0). Two at the
    // same place compare equal, and the stable sort leaves them in the order they were added, so
    // their numbers do not swap between calls.
    std::stable_sort(order.begin(), order.end(),
                     [](const WaylandOutput* a, const WaylandOutput* b) {
                         const Rect ra = a->Logical();
                         const Rect rb = b->Logical();
                         return ra.x0 != rb.x0 ? ra.x0 < rb.x0 : ra.y0 < rb.y0;
                     });
    return order;
}

bool WaylandWallpaper::Choose(std::vector<WaylandOutput*>& shown, Rect& box,
                              std::string& error) const {
    const std::vector<WaylandOutput*> order = InPlaceOrder();
    std::vector<Monitor> monitors;
    for (const WaylandOutput* o : order) {
        const Rect l = o->Logical();
        monitors.push_back({o->Name(), l.x0, l.y0, l.Width(), l.Height(), false});
    }
    Arena arena;
    // On failure `shown` and `box` are left as they were.
    if (!ChooseArena(options_.monitor, monitors, arena, error)) {
        return false;
    }
    shown.clear();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Monitor& m = monitors[i];
        // Entry i of `order` and of `monitors` is the same output, but the arena holds monitors
        // without their index, so each is found again by name and place. The name alone would not
        // do, as it may be empty.
        const bool chosen =
            std::any_of(arena.monitors.begin(), arena.monitors.end(), [&](const Monitor& a) {
                return a.name == m.name && a.x == m.x && a.y == m.y;
            });
        if (chosen) {
            shown.push_back(order[i]);
        }
    }
    box = Rect::FromSize(arena.box.x, arena.box.y, arena.box.width, arena.box.height);
    return true;
}

// Works everything out anew from the present outputs, so it can run after any change. A repeat
// with nothing changed does not show an output twice, and AskScreen drops a size it has already
// asked for.
void WaylandWallpaper::Arrange() {
    std::vector<WaylandOutput*> shown;
    Rect box{};
    std::string gone;
    if (!Choose(shown, box, gone)) {
        shown.clear(); // the output asked for has gone: nothing is shown until it is back
    }
    for (const auto& o : outputs_) {
        if (std::find(shown.begin(), shown.end(), o.get()) == shown.end()) {
            o->Hide();
            continue;
        }
        if (!o->Showing() && !o->Closed()) {
            o->Show();
        }
        const Rect l = o->Logical();
        // From the compositor's coordinates to the arena's: an output at x 1920 goes to 1920 when
        // the box starts at 0, and to 0 when it is the only one shown and the box starts at 1920.
        o->Place({l.x0 - box.x0, l.y0 - box.y0});
    }
    // With nothing shown the box is empty, and asking would shrink the screen to kMinScreen; it
    // keeps its last size instead.
    if (!shown.empty()) {
        AskScreen({std::max(kMinScreen, box.Width()), std::max(kMinScreen, box.Height())}, false);
    }
}

void WaylandWallpaper::AskScreen(Point size, bool wait) {
    // Compared with the size last asked for, not with the screen's own, which may still be on its
    // way to it.
    if (size == asked_) {
        return;
    }
    asked_ = size;
    ops_.HostSize(size.x, size.y);
    // At the start the program's windows are placed on the screen it will
    // see, so the start waits for the size, a while at most.
    const auto deadline = WaylandClock::now() + std::chrono::seconds(2);
    // When the two seconds run out the start goes on with whatever size the screen has; that is
    // not an error.
    while (wait && port_.ScreenSize() != size && WaylandClock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// ---- start and stop --------------------------------------------------------------

bool WaylandWallpaper::Connect(std::string& error) {
    wl_log_set_handler_client(KeepLog);
    // A message left from an earlier connection must not be given as the reason for this one's
    // failure.
    lastLog[0] = 0;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string cannot = std::string("cannot reach the Wayland display WAYLAND_DISPLAY=") +
                               (name ? name : "") + ": ";
    // A name that starts with a slash is the socket's full path and needs no runtime folder; any
    // other is looked up in XDG_RUNTIME_DIR. Checking here lets the message name the variable that
    // is missing.
    if (name && name[0] != '/' && !(runtime && *runtime)) {
        error = cannot + "XDG_RUNTIME_DIR is not set";
        return false;
    }
    display_ = wl_display_connect(nullptr);
    if (!display_) {
        error = cannot + (lastLog[0] ? lastLog : std::strerror(errno));
        return false;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistry, this);
    // The compositor announces its globals before it answers the round trip, so OnGlobal has seen
    // them all when this returns.
    if (wl_display_roundtrip(display_) < 0) {
        error = "the Wayland compositor did not answer";
        return false;
    }
    // Only these three are required, and the first one lacking is named. The other globals are
    // bound if offered, and their absence does not stop the start.
    const char* missing = !g_.layerShell   ? "layer-shell (zwlr_layer_shell_v1)"
                          : !g_.compositor ? "wl_compositor"
                          : !g_.shm        ? "wl_shm"
                                           : nullptr;
    if (missing) {
        error = std::string("the Wayland compositor does not offer ") + missing +
                ", which the live wallpaper needs: it runs on compositors with layer-shell "
                "(sway, Hyprland, KDE Plasma, labwc, river, wayfire)";
        return false;
    }
    // Set before the outputs are bound, so that an OutputChanged during the round trips below
    // already arranges them, and the surfaces it shows can get their configure in the second one.
    started_ = true;
    for (const auto& [id, version] : earlyOutputs_) {
        AddOutput(id, version);
    }
    earlyOutputs_.clear();
    // The outputs' descriptions, then the surfaces' first configures.
    if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) {
        error = "the Wayland compositor did not answer";
        return false;
    }
    std::vector<WaylandOutput*> shown;
    Rect box{};
    if (!Choose(shown, box, error)) {
        return false;
    }
    first_ = {std::max(kMinScreen, box.Width()), std::max(kMinScreen, box.Height())};
    if (options_.background) {
        asked_ = first_; // the caller's answer gives it
    } else {
        AskScreen(first_, true);
    }
    // Finds the same size as first_, which asked_ already holds, so this call places the outputs
    // without asking for a size, in background mode too.
    Arrange();
    if (wl_display_roundtrip(display_) < 0) {
        error = "the Wayland compositor did not answer";
        return false;
    }
    return true;
}

bool WaylandWallpaper::Start(std::string& error) {
    if (!Connect(error)) {
        return false;
    }
    // Has to exist before the listeners below are set, since they write to it from other threads.
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        error = std::string("cannot make the wallpaper's wake-up: ") + std::strerror(errno);
        return false;
    }
    // The flag is raised before wakeable_ is read, while Loop sets wakeable_ before it reads the
    // flag. Whichever side comes second sees the other's store, so a change cannot slip in
    // unnoticed just before the poll. The clock's listener keeps the same order.
    port_.WatchScreen([this] {
        dirty_.store(true);
        if (wakeable_.load()) {
            Wake();
        }
    });
    clockWatch_ = port_.WatchClock([this] {
        clockWanted_.store(true);
        if (wakeable_.load()) {
            Wake();
        }
    });
    watching_ = true;
    if (options_.pauseOnBattery) {
        battery_ = std::make_unique<BatteryWatch>(PowerSupplyFolder());
    }
    statsSince_ = WaylandClock::now();
    thread_ = std::thread(&WaylandWallpaper::Loop, this);
    NameThread(thread_, options_.background ? "layer" : "host");
    return true;
}

void WaylandWallpaper::Stop() {
    script_.Stop();
    ops_.Stop();
    if (watching_) {
        // From here no drawing thread wakes the loop.
        port_.WatchScreen(nullptr);
        port_.UnwatchClock(clockWatch_);
        watching_ = false;
    }
    // Must be set before the Wake: otherwise the loop could use up the wake-up, still find quit_
    // false and go back to a poll that may have no time limit, and the join would never return.
    quit_.store(true);
    if (thread_.joinable()) {
        Wake();
        thread_.join();
    }
    port_.SetShown(true); // no driver hides the screen any more
}

// The proxies go before the display they belong to, and the outputs before the globals. Each
// pointer ends up null, so a second call finds nothing to destroy.
void WaylandWallpaper::Close() {
    outputs_.clear();
    if (pointer_) {
        wl_pointer_destroy(pointer_);
    }
    if (keyboard_) {
        wl_keyboard_destroy(keyboard_);
    }
    if (seat_) {
        wl_seat_destroy(seat_);
    }
    if (g_.fractional) {
        wp_fractional_scale_manager_v1_destroy(g_.fractional);
    }
    if (g_.viewporter) {
        wp_viewporter_destroy(g_.viewporter);
    }
    if (g_.xdgOutputs) {
        zxdg_output_manager_v1_destroy(g_.xdgOutputs);
    }
    if (g_.layerShell) {
        zwlr_layer_shell_v1_destroy(g_.layerShell);
    }
    if (g_.shm) {
        wl_shm_destroy(g_.shm);
    }
    if (g_.compositor) {
        wl_compositor_destroy(g_.compositor);
    }
    if (registry_) {
        wl_registry_destroy(registry_);
    }
    g_ = {};
    pointer_ = nullptr;
    keyboard_ = nullptr;
    seat_ = nullptr;
    registry_ = nullptr;
    if (display_) {
        // The destroy requests above are only queued, and disconnecting does not send them.
        wl_display_flush(display_);
        wl_display_disconnect(display_);
        display_ = nullptr;
    }
    if (wakeFd_ >= 0) {
        close(wakeFd_);
        wakeFd_ = -1;
    }
}

void WaylandWallpaper::Wake() {
    // An eventfd adds up what is written, so several wakes before the loop reads become one. It
    // does not block, so a drawing thread is never held up here.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

// ---- the loop --------------------------------------------------------------------

void WaylandWallpaper::Loop() {
    while (!quit_.load()) {
        Work();
        const auto now = WaylandClock::now();
        FollowShown(now);
        if (options_.stats) {
            Report(now);
        }
        // The listeners wake the loop only when an output could take a frame
        // now; otherwise a frame callback will, or nothing needs to.
        bool free = false;
        for (const auto& o : outputs_) {
            free = free || (o->Configured() && !o->Waiting() && !paused_);
        }
        // Stored before the flags are looked at below; the other way round, a change between the
        // two steps would wake nobody.
        wakeable_.store(free);
        int timeout = Timeout(now);
        // Catches what came in after Work had looked but while wakeable_ was still false: poll
        // then returns at once and the next round takes it.
        if (free && (dirty_.load() || clockWanted_.load())) {
            timeout = 0;
        }
        // wl_display_prepare_read succeeds only when no event is queued, so queued ones are
        // dispatched first. Once it has succeeded, either wl_display_read_events or
        // wl_display_cancel_read must follow, which the two branches after the poll see to.
        while (wl_display_prepare_read(display_) != 0) {
            wl_display_dispatch_pending(display_);
        }
        pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // The socket is full and some requests are still unsent: waking when it can be written
        // lets the next round's flush send the rest.
        if (wl_display_flush(display_) < 0 && errno == EAGAIN) {
            fds[0].events |= POLLOUT;
        }
        const int n = poll(fds, 2, timeout);
        if (n > 0 && (fds[0].revents & POLLIN)) {
            wl_display_read_events(display_);
        } else {
            wl_display_cancel_read(display_);
        }
        if (fds[1].revents & POLLIN) {
            // Reading sets the count back to 0; left alone, it would make every later poll return
            // at once.
            std::uint64_t count;
            [[maybe_unused]] const ssize_t r = read(wakeFd_, &count, sizeof count);
        }
        // Runs the listeners on this thread, FrameDone among them. The hang-up is tested after the
        // dispatch, so events read before the connection went are still handled.
        if (wl_display_dispatch_pending(display_) < 0 || (fds[0].revents & (POLLERR | POLLHUP))) {
            if (!quit_.load()) {
                PrintLine("the Wayland compositor has gone%s%s: the wallpaper ends",
                          lastLog[0] ? ": " : "", lastLog);
                Port::CloseEveryFrame();
            }
            break;
        }
    }
    // If the loop ended by itself, the listeners stay set until Stop; this keeps them from writing
    // to an eventfd that nobody reads any more.
    wakeable_.store(false);
}

void WaylandWallpaper::Work() {
    // On battery nothing is taken, ticked, drawn or asked for; the changes
    // wait in the screen, and the first frame back shows them.
    paused_ = battery_ && battery_->OnBattery();
    if (paused_) {
        return;
    }
    // Cleared before the changes are taken, so that one arriving during TakeChanges raises the
    // flag again. Cleared afterwards, it would be lost.
    if (dirty_.exchange(false)) {
        const Staging::Update u = port_.TakeChanges(staging_);
        for (const auto& o : outputs_) {
            if (u.resized) {
                o->DamageAll();
                continue;
            }
            for (const Rect& r : u.rects) {
                o->Damage(r);
            }
        }
    }
    if (tickDue_) {
        // Cleared first: a waiter that comes after the question raises it again.
        tickDue_ = false;
        clockWanted_.store(false);
        ticked_ = port_.ClockWanted();
        if (ticked_) {
            port_.Tick();
        }
    }
    // A tick at the last callback counts: its waiter is most likely drawing
    // the next frame, which the next callback shows.
    const bool clock = ticked_ || clockWanted_.load() || port_.ClockWanted();
    for (const auto& o : outputs_) {
        // An output that still waits for its callback keeps its damage until a later round. The
        // width is 0 until the first changes are taken, so there is nothing to draw yet.
        if (!o->Configured() || o->Waiting() || staging_.Width() == 0) {
            continue;
        }
        // An output with nothing to draw, or whose Draw returned false, still asks for a callback
        // while something waits for the clock; otherwise a still picture would stop the ticks.
        // With no waiter it asks for nothing.
        if (!(o->NeedsFrame() && o->Draw(staging_, g_.shm)) && clock) {
            o->AskFrame();
        }
    }
}

void WaylandWallpaper::FrameDone(WaylandOutput& o) {
    ++frames_;
    const auto now = WaylandClock::now();
    // One output leads so that the clock does not run at the sum of the rates: two outputs at 60
    // Hz make 120 callbacks a second but 60 ticks. If the leader has been silent for more than 50
    // ms, the output calling now takes its place.
    if (o.Id() == clockOutput_ || now - clockAt_ > kLeadLost) {
        clockOutput_ = o.Id();
        clockAt_ = now;
        tickDue_ = true;
    }
    // A late callback during a pause must not show the screen again; FollowShown does that when
    // the pause ends.
    if (!shown_ && !paused_) {
        shown_ = true;
        port_.SetShown(true);
    }
}

// Unseen: no output took a frame for a while, though asked (or there is
// none to ask).
void WaylandWallpaper::FollowShown(WaylandClock::time_point now) {
    if (paused_ != pausedSaid_) {
        // Paused: unseen. Back: seen, until the outputs say otherwise.
        pausedSaid_ = paused_;
        shown_ = !paused_;
        port_.SetShown(shown_);
        return;
    }
    // An unseen screen becomes seen again through FrameDone or the end of a pause, not through the
    // test below.
    if (paused_ || !shown_) {
        return;
    }
    bool seen = false;
    for (const auto& o : outputs_) {
        if (!o->Configured()) {
            continue;
        }
        // An output that has asked for nothing counts as seen, since a still picture needs no
        // callback. One that asked 0.4 s ago still counts, one that asked 1.2 s ago does not, and
        // with no configured output the answer stays false.
        seen = seen || !o->Waiting() || now - o->AskedAt() < kUnseenAfter;
    }
    if (!seen) {
        shown_ = false;
        port_.SetShown(false);
    }
}

int WaylandWallpaper::Timeout(WaylandClock::time_point now) const {
    auto until = WaylandClock::time_point::max();
    if (shown_) {
        bool waiting = false;
        auto latest = WaylandClock::time_point::min();
        for (const auto& o : outputs_) {
            if (o->Configured() && o->Waiting()) {
                waiting = true;
                latest = std::max(latest, o->AskedAt());
            }
        }
        if (waiting) {
            until = latest + kUnseenAfter;
        }
    }
    if (options_.stats) {
        until = std::min(until, statsSince_ + std::chrono::seconds(1));
    }
    // The battery has no wake-up of its own here, so the loop comes round at least this often to
    // let Work ask it again.
    if (battery_) {
        until = std::min(until, now + BatteryWatch::kInterval);
    }
    if (until == WaylandClock::time_point::max()) {
        return -1;
    }
    // Rounded up, because 0.4 ms cut to 0 would make poll return early and the loop spin until the
    // moment came. A moment already past gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, 60000));
}

// PM_HOST_STATS=1: the frames the compositor asked for, by output.
void WaylandWallpaper::Report(WaylandClock::time_point now) {
    const std::chrono::duration<double> s = now - statsSince_;
    if (s.count() < 1.0) {
        return;
    }
    const std::uint64_t all = frames_;
    std::string by;
    for (const auto& o : outputs_) {
        by += (by.empty() ? "" : ", ") + (o->Name().empty() ? std::string("?") : o->Name()) + " " +
              std::to_string(o->frames) + " (" + std::to_string(o->drawn) + " drawn)";
    }
    // The rate is for the time really passed and for all outputs together: 90 callbacks in 1.5 s
    // print 60.0. The counts by output are not reset here, so they keep growing from line to line.
    PrintLine("%.1f frames/s; frames by output: %s",
              static_cast<double>(all - statsFrames_) / s.count(),
              by.empty() ? "none" : by.c_str());
    statsFrames_ = all;
    statsSince_ = now;
}

std::unique_ptr<Driver> StartWaylandWallpaper(Port port, const WaylandOptions& options,
                                              std::string& error) {
    auto driver = std::make_unique<WaylandWallpaper>(port, options);
    // The message is already in `error`; destroying the driver on return undoes whatever part of
    // the start was done.
    if (!driver->Start(error)) {
        return nullptr;
    }
    return driver;
}

std::unique_ptr<Driver> StartWaylandBackground(Port port, WaylandOptions options, Point& screen,
                                               std::string& error) {
    options.background = true;
    auto driver = std::make_unique<WaylandWallpaper>(port, options);
    if (!driver->Start(error)) {
        return nullptr;
    }
    // Written only once the start has succeeded; after a failure the caller's value is unchanged.
    screen = driver->FirstScreen();
    return driver;
}

} // namespace pm::host
