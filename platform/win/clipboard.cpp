/*
 * Keeps the one installed clipboard behind its own lock; the text calls take a shared copy under
 * that lock and use it after letting go.
 */
#include "platform/win/clipboard.h"

#include <mutex>

#include "platform/base/mutex.h"

namespace pm::win {

namespace {

// Never destroyed: a host may remove its clipboard while the process ends.
struct Installed {
    Mutex<LockRank::Clipboard> mutex;
    std::shared_ptr<Clipboard> clipboard;
};

Installed& TheInstalled() {
    static Installed* installed = new Installed;
    return *installed;
}

std::shared_ptr<Clipboard> Get() {
    Installed& i = TheInstalled();
    std::lock_guard guard(i.mutex);
    return i.clipboard;
}

} // namespace

void SetClipboard(std::shared_ptr<Clipboard> clipboard) {
    Installed& i = TheInstalled();
    std::lock_guard guard(i.mutex);
    // If this was the last reference to the previous clipboard, its destructor runs here, under
    // the lock.
    i.clipboard = std::move(clipboard);
}

void RemoveClipboard(const Clipboard* which) {
    Installed& i = TheInstalled();
    std::lock_guard guard(i.mutex);
    // Compares addresses only, so `which` is never dereferenced.
    if (i.clipboard.get() == which) {
        i.clipboard = nullptr;
    }
}

bool SetClipboardText(std::string_view text) {
    const auto c = Get();
    return c && c->SetText(text);
}

std::optional<std::string> ClipboardText() {
    const auto c = Get();
    // No clipboard installed and no text on it look the same to the caller.
    return c ? c->Text() : std::nullopt;
}

} // namespace pm::win
