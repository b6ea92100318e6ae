/*
 * Turns the window tree into text and can put that text in a file. WindowList copies the class
 * hooks, takes the window-system lock and walks the desktop's tree, then the object window's. Each
 * window fills a JsonLine with its common fields, and the hook of its class may add more before
 * the line is closed. WriteWindowList has the whole text in hand before it opens a file, so the
 * window-system lock is not held during disk work.
 */
#include "platform/win/inspect.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <unistd.h>

#include "platform/base/mutex.h"
#include "platform/win/system.h"

namespace pm::win {

namespace {

// The class hooks. Never destroyed: a thread may dump while the process ends.
struct Hooks {
    Mutex<LockRank::Hooks> mutex;
    std::map<std::string, InspectFields, std::less<>> byClass;
};

Hooks& TheHooks() {
    static Hooks* hooks = new Hooks;
    return *hooks;
}

using HookMap = std::map<std::string, InspectFields, std::less<>>;

// A copy, taken before the window-system lock, so that the two locks are
// never held together.
HookMap CopyHooks() {
    Hooks& h = TheHooks();
    std::lock_guard guard(h.mutex);
    return h.byClass;
}

// Two bytes reach only codes below 0x800, which is enough as the caller passes single bytes. For
// 0xe9 the first is 0xc0 | 3 = 0xc3 and the second 0x80 | 0x29 = 0xa9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

void AppendQuoted(std::string& out, std::string_view text, bool latin1) {
    out += '"';
    for (char c : text) {
        // Where char is signed, 0xe9 would be negative and pass the `< 0x20` test below as a
        // control character; the cast prevents that.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                // `continue` moves on to the next character; a `break` would leave only the
                // switch, and the raw character would be added as well.
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        if (u < 0x20 || u == 0x7f) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else if (latin1) {
            AppendUtf8(out, u);
        } else {
            out += c;
        }
    }
    out += '"';
}

HWND ParentHandle(const System& sys, const Window& w) {
    if (!w.parent || &w == sys.desktop || &w == sys.objectWindow) {
        return 0;
    }
    return w.parent->hwnd;
}

void Describe(System& sys, const HookMap& hooks, const Window& w, std::string& out) {
    JsonLine line;
    line.Number("hwnd", w.hwnd);
    line.Number("parent", ParentHandle(sys, w));
    line.Number("owner", w.owner);
    line.String("class", w.cls ? w.cls->name : std::string());
    line.Number("id", w.id & 0xffff);
    line.String("text", w.text);
    const Point o = ScreenOrigin(&w);
    line.Number("x", o.x);
    line.Number("y", o.y);
    line.Number("cx", w.cx);
    line.Number("cy", w.cy);
    line.Bool("visible", IsShowing(&w));
    line.Bool("enabled", !(w.style & WS_DISABLED));
    line.Bool("focus", w.hwnd == sys.focus);
    line.Bool("active", w.hwnd == sys.active);
    if (w.cls) {
        // The hook needs no null test, since SetInspectFields erases an entry rather than store
        // null.
        if (const auto it = hooks.find(w.cls->name); it != hooks.end()) {
            it->second(w, line);
        }
    }
    out += line.Finish();
    out += '\n';
}

// Follows window pointers, so the caller must hold the window-system lock throughout. A destroyed
// window is left out along with everything below it.
void DescribeTree(System& sys, const HookMap& hooks, const Window& w, std::string& out) {
    if (w.destroyed) {
        return;
    }
    Describe(sys, hooks, w, out);
    for (const Window* c : w.children) { // top of the z-order first
        DescribeTree(sys, hooks, *c, out);
    }
}

} // namespace

void JsonLine::Name(std::string_view name) {
    // `out_` starts as the single opening brace, so a size of 1 means no field yet and no comma.
    if (out_.size() > 1) {
        out_ += ',';
    }
    out_ += '"';
    out_ += name;
    out_ += "\":";
}

void JsonLine::Number(std::string_view name, long long value) {
    Name(name);
    out_ += std::to_string(value);
}

void JsonLine::Bool(std::string_view name, bool value) {
    Name(name);
    out_ += value ? "true" : "false";
}

void JsonLine::String(std::string_view name, std::string_view text, bool latin1) {
    Name(name);
    AppendQuoted(out_, text, latin1);
}

void JsonLine::Strings(std::string_view name, const std::vector<std::string>& texts, bool latin1) {
    Name(name);
    out_ += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            out_ += ',';
        }
        AppendQuoted(out_, texts[i], latin1);
    }
    out_ += ']';
}

std::string JsonLine::Finish() const {
    // The brace goes on a copy: `out_` stays open, and a second call gives the same text.
    return out_ + "}";
}

void SetInspectFields(std::string_view className, InspectFields hook) {
    Hooks& h = TheHooks();
    std::lock_guard guard(h.mutex);
    if (hook) {
        h.byClass[std::string(className)] = hook;
    } else if (const auto it = h.byClass.find(className); it != h.byClass.end()) {
        h.byClass.erase(it);
    }
}

std::string WindowList() {
    System* sys = Current();
    if (!sys) {
        return {};
    }
    const HookMap hooks = CopyHooks();
    std::string out;
    auto lock = LockSystem(*sys);
    DescribeTree(*sys, hooks, *sys->desktop, out);
    if (!sys->objectWindow->children.empty()) {
        DescribeTree(*sys, hooks, *sys->objectWindow, out);
    }
    return out;
}

bool WriteWindowList(const std::string& path) {
    if (!Current() || path.empty()) {
        return false;
    }
    const std::string list = WindowList();
    // Stopping here, before a file is made, leaves an existing target as it was.
    if (list.empty()) {
        return false;
    }
    // Beside the target, so that the rename stays on one file system.
    std::string aside = path + ".XXXXXX";
    // mkstemp writes the chosen name over the X's in `aside`, which the rename and unlink below
    // then use.
    const int fd = mkstemp(aside.data());
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    // A write may take only part: of 10000 bytes, after 4096 the next starts at offset 4096 with
    // 5904 left. An interrupted write is retried from the same offset; a result of 0 counts as
    // failure, so the loop cannot spin.
    for (std::size_t done = 0; ok && done < list.size();) {
        const ssize_t n = write(fd, list.data() + done, list.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // close stands first so that it runs even after a failed write; its own failure also prevents
    // the rename.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(aside.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(aside.c_str());
    }
    return ok;
}

} // namespace pm::win
