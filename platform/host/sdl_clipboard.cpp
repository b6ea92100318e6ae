/*
 * Turns a blocking clipboard call into a queued request answered on another thread. SetText and
 * Text hand a shared Request to Ask, which queues it, wakes SDL's thread and sleeps on the
 * condition variable; Serve takes requests in order, calls SDL and marks them done. One mutex
 * guards the queue, the closed flag and the results.
 */
#include "platform/host/sdl_clipboard.h"

#include <SDL.h>

#include <chrono>

namespace pm::host {

namespace {

// Long enough for any clipboard owner that answers at all.
constexpr std::chrono::seconds kAnswerLimit{5};

} // namespace

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            // 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto u = static_cast<unsigned char>(text[i]);
        std::size_t len = u < 0x80 ? 1 : u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : u >= 0xC0 ? 2 : 1;
        // Cutting the length at the end of the text keeps text[i + 1] below in range.
        if (i + len > text.size()) {
            len = text.size() - i;
        }
        unsigned code = u;
        // C3 A9 gives (3 << 6) | 0x29 = 0xE9; C4 80 gives 0x100, beyond Latin-1, hence '?'.
        if (len == 2) {
            code = ((u & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
        }
        out += u < 0x80 ? static_cast<char>(u)
                        : (len == 2 && code < 0x100 ? static_cast<char>(code) : '?');
        i += len;
    }
    return out;
}

bool SdlClipboard::Ask(const std::shared_ptr<Request>& r) {
    std::unique_lock lock(mutex_);
    if (closed_) {
        return false;
    }
    requests_.push_back(r);
    wake_();
    if (!cv_.wait_for(lock, kAnswerLimit, [&] { return r->done; })) {
        // Withdraws a request still queued. If Serve has already taken it, nothing is erased and
        // the shared pointer keeps it alive for Serve's late writes.
        std::erase(requests_, r);
        return false;
    }
    return r->ok;
}

bool SdlClipboard::SetText(std::string_view text) {
    auto r = std::make_shared<Request>();
    r->set = true;
    r->text = Latin1ToUtf8(text);
    return Ask(r);
}

std::optional<std::string> SdlClipboard::Text() {
    auto r = std::make_shared<Request>();
    if (!Ask(r) || !r->found) {
        return std::nullopt;
    }
    return Utf8ToLatin1(r->text);
}

void SdlClipboard::Serve() {
    for (;;) {
        std::shared_ptr<Request> r;
        {
            std::lock_guard lock(mutex_);
            if (requests_.empty()) {
                return;
            }
            r = requests_.front();
            requests_.pop_front();
        }
        // SDL is called without the lock, so a request can queue meanwhile.
        bool ok = false;
        bool found = false;
        std::string text;
        if (r->set) {
            ok = SDL_SetClipboardText(r->text.c_str()) == 0;
        } else if (char* s = SDL_GetClipboardText()) {
            text = s;
            SDL_free(s);
            ok = true;
            found = !text.empty(); // SDL's answer when the clipboard holds no text
        }
        {
            std::lock_guard lock(mutex_);
            r->ok = ok;
            r->found = found;
            if (!r->set) {
                r->text = std::move(text);
            }
            // Set under the same lock as the results, so a waiter that sees done also sees them.
            r->done = true;
        }
        cv_.notify_all();
    }
}

void SdlClipboard::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // Without done set here, the waiters would sleep on until kAnswerLimit ran out.
        for (const auto& r : requests_) {
            r->done = true;
            r->ok = false;
        }
        requests_.clear();
    }
    cv_.notify_all();
}

} // namespace pm::host
