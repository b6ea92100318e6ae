// Host events into the system input queue: the mouse, the keyboard and the
// window itself.
#include <algorithm>

#include "platform/host/sdl_impl.h"
#include "platform/host/sdl_keys.h"

namespace pm::host {

namespace {

using Kind = InputEvent::Kind;

// Division rounding toward minus infinity, where C++'s own rounds toward zero. With b = 2, a = -1
// gives -((1 + 1) / 2) = -1 instead of 0, so a position just left of or above the window does not
// land on pel 0. b must be positive.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

// Window units times ratio_ are drawable pels, and dividing by scale_ gives screen pels. The y
// axis is then flipped: with ratio 1, scale 2 and a screen 480 high, y = 0 gives 479 and y = 959
// gives 480 - 1 - 479 = 0. Positions outside the window stay out of range rather than being
// clamped.
Point Sdl::Impl::ToScreen(int x, int y) const {
    // While screen_ has no height yet, the size last asked for stands in for it.
    const int height = screen_.y ? screen_.y : asked_.y;
    return {FloorDiv(x * ratio_, scale_), height - 1 - FloorDiv(y * ratio_, scale_)};
}

void Sdl::Impl::Handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: {
            InputEvent e;
            e.kind = Kind::CloseAll;
            port_.Post(e);
            break;
        }
        case SDL_WINDOWEVENT:
            HandleWindow(ev.window);
            break;
        case SDL_MOUSEMOTION: {
            const Point p = ToScreen(ev.motion.x, ev.motion.y);
            InputEvent e;
            e.kind = Kind::Move;
            e.x = p.x;
            e.y = p.y;
            port_.Post(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            PostButton(ev.button, ev.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_SYSWMEVENT:
            NoteSystemEvent(ev.syswm.msg);
            if (rootClicks_) {
                rootClicks_->Saw(ev.syswm.msg);
            }
            break;
        case SDL_MOUSEWHEEL: {
            // SDL counts away from the user as positive, as we do, unless the
            // system has turned the wheel round.
            int notches = ev.wheel.y;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
            }
            // A purely horizontal scroll has y = 0 and posts nothing.
            if (notches != 0) {
                InputEvent e;
                e.kind = Kind::Wheel;
                e.notches = notches;
                port_.Post(e);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(ev.key, ev.type == SDL_KEYDOWN);
            break;
        default:
            break; // the wake event only ends the wait
    }
}

void Sdl::Impl::HandleWindow(const SDL_WindowEvent& ev) {
    switch (ev.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            if (ev.windowID != SDL_GetWindowID(window_)) {
                break; // the host window hidden behind the wallpaper
            }
            FollowPixelRatio(); // a new output's scale comes with a new size
            // At least one pel each way, however small the window gets.
            const Point size{std::max(1, FromWindowUnits(ev.data1)),
                             std::max(1, FromWindowUnits(ev.data2))};
            needPresent_ = true;
            // Expect stores its size in asked_ beforehand, so the size event that follows a move
            // to or from the wallpaper ends here and is not posted back.
            if (size == asked_) {
                break; // our own resize, or no change in screen pels
            }
            asked_ = size;
            // Remembered so that a present seeing the screen at this size does not take it for a
            // resize from elsewhere.
            pending_.push_back(size);
            if (pending_.size() > 8) {
                pending_.pop_front(); // sizes the window system refused
            }
            InputEvent e;
            e.kind = Kind::HostSize;
            e.width = size.x;
            e.height = size.y;
            port_.Post(e);
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            needPresent_ = true;
            FollowVisibility();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            FollowVisibility();
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            QueryRefresh();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The key-ups of keys released elsewhere never come.
            ReleaseModifiers();
            break;
        case SDL_WINDOWEVENT_CLOSE: {
            InputEvent e;
            e.kind = Kind::CloseAll;
            port_.Post(e);
            break;
        }
        default:
            break;
    }
}

// Buttons other than these three are dropped on press and release alike, so no release arrives
// without its press.
void Sdl::Impl::PostButton(const SDL_MouseButtonEvent& ev, bool down) {
    int button = 0;
    switch (ev.button) {
        case SDL_BUTTON_LEFT:
            button = 1;
            break;
        case SDL_BUTTON_RIGHT:
            button = 2;
            break;
        case SDL_BUTTON_MIDDLE:
            button = 3;
            break;
        default:
            return;
    }
    // ev.clicks is ignored: the window system decides double clicks.
    const Point p = ToScreen(ev.x, ev.y);
    InputEvent e;
    e.kind = Kind::Button;
    e.x = p.x;
    e.y = p.y;
    e.button = button;
    e.down = down;
    // Only presses carry a tag, and only while rootClicks_ exists; ToWindow resets it when the
    // wallpaper goes.
    if (down && rootClicks_) {
        e.tag = rootClicks_->TagFor(button);
    }
    port_.Post(e);
}

void Sdl::Impl::PostKey(USHORT vkey, USHORT ch, USHORT shift, UCHAR scan, bool down) {
    InputEvent e;
    e.kind = Kind::Key;
    e.vkey = vkey;
    e.ch = ch;
    e.shift = shift;
    e.scan = scan;
    e.down = down;
    port_.Post(e);
}

// Returns true for any Shift, Ctrl or Alt key, even when nothing is posted, so HandleKey stops
// there. Left Shift down, right down, left up, right up posts just two events: a press at the
// first and a release at the last.
bool Sdl::Impl::HandleModifier(SDL_Keycode sym, bool down) {
    static constexpr struct {
        SDL_Keycode left, right;
        USHORT vkey;
    } kMods[] = {{SDLK_LSHIFT, SDLK_RSHIFT, VK_SHIFT},
                 {SDLK_LCTRL, SDLK_RCTRL, VK_CTRL},
                 {SDLK_LALT, SDLK_RALT, VK_ALT}};
    for (int i = 0; i < 3; ++i) {
        if (sym != kMods[i].left && sym != kMods[i].right) {
            continue;
        }
        bool* side = modDown_[i];
        const bool before = side[0] || side[1];
        // The comparison is the index: false is 0, the left key, and true is 1, the right.
        side[sym == kMods[i].right] = down;
        const bool after = side[0] || side[1];
        // Both Shift keys are one Shift to the program.
        if (before != after) {
            PostKey(kMods[i].vkey, 0, 0, 0, after);
        }
        return true;
    }
    return false;
}

// Posts one release per modifier still held, even if both its keys are down. ShowOn and ToLayer
// call it too, when the keyboard passes to another window.
void Sdl::Impl::ReleaseModifiers() {
    // Same order as kMods in HandleModifier, since both index modDown_.
    static constexpr USHORT kVkeys[] = {VK_SHIFT, VK_CTRL, VK_ALT};
    for (int i = 0; i < 3; ++i) {
        if (modDown_[i][0] || modDown_[i][1]) {
            // Cleared so that a key-up arriving late changes nothing in HandleModifier and posts
            // no second release.
            modDown_[i][0] = modDown_[i][1] = false;
            PostKey(kVkeys[i], 0, 0, 0, false);
        }
    }
}

void Sdl::Impl::HandleKey(const SDL_KeyboardEvent& ev, bool down) {
    const SDL_Keycode sym = ev.keysym.sym;
    if (sym == SDLK_F11) {
        // Without the repeat test, holding F11 would flip the mode over and over. With hidden_ set
        // the screen is on the wallpaper, which has no full screen to toggle.
        if (down && !ev.repeat && !options_.wallpaper && !hidden_) {
            ToggleFullscreen();
        }
        return; // the host's key
    }
    if (HandleModifier(sym, down)) {
        return;
    }
    const Uint16 mod = ev.keysym.mod;
    HostModifiers mods;
    mods.shift = mod & KMOD_SHIFT;
    mods.ctrl = mod & KMOD_CTRL;
    mods.alt = mod & KMOD_ALT;
    mods.caps = mod & KMOD_CAPS;
    mods.num = mod & KMOD_NUM;
    KeyStroke k;
    if (!TranslateSdlKey(sym, mods, k)) {
        return;
    }
    const auto sc = static_cast<int>(ev.keysym.scancode);
    // The scan field is a UCHAR: a scancode of 258 would be cut to 2, another key's code, so 256
    // and above go as 0.
    PostKey(k.vkey, k.ch, k.shift, static_cast<UCHAR>(sc < 256 ? sc : 0), down);
}

void Sdl::Impl::ToggleFullscreen() {
    const bool want = !fullscreen_;
    // fullscreen_ changes and the event is posted only when SDL reports success, so after a
    // failure the next F11 asks for the same mode again.
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = want;
        // The window system lays the program's frame out for it.
        InputEvent e;
        e.kind = Kind::HostFullScreen;
        e.down = want;
        port_.Post(e);
    }
    needPresent_ = true;
}

} // namespace pm::host
