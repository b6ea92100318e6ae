// The clipboard, as the window system sees it: one text that the host keeps.
// A host driver implements Clipboard (the SDL driver with the system's
// clipboard, the headless driver with a private one) and installs it while it
// runs; this and screen.h and input.h are what a host knows of the window
// system. Without a host the clipboard is empty and setting it fails.
//
// Texts are the window system's bytes (Latin-1, as window texts are); a host
// converts to and from what its system keeps.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pm::win {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's contents; false when the host could not.
    virtual bool SetText(std::string_view text) = 0;
    // The text on the clipboard, or nothing when it holds none.
    virtual std::optional<std::string> Text() = 0;
};

// Installs the host's clipboard, or with null removes it. Thread-safe; a call
// in progress on the clipboard being removed finishes on it (the host keeps
// it alive while it is shared), so a host's clipboard must answer, with a
// failure if need be, also after the host has stopped.
void SetClipboard(std::shared_ptr<Clipboard> clipboard);
// Removes the clipboard when it is still `which` (a host that stops leaves
// a clipboard that another host installed since in place).
void RemoveClipboard(const Clipboard* which);

// What the controls call; any thread, no lock held.
bool SetClipboardText(std::string_view text);
std::optional<std::string> ClipboardText();

} // namespace pm::win
