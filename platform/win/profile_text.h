// The profile's text, as a document that keeps every line it was read from.
//
// A save changes only the lines of the entries it writes; every other line,
// a malformed one included, is written back as it was read, so a hand-edited
// profile with a typo in it loses nothing. Reading follows the same rules as
// the lookup: a malformed line, or any line under a malformed "[...]" header,
// is no entry; when a key appears twice the later line wins.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/pmdef.h"

namespace pm::win {

class ProfileText {
  public:
    // A text holding a NUL byte is not a profile (it is binary): it reads as
    // empty and cannot be saved over (see Binary).
    explicit ProfileText(std::string_view text);

    bool Binary() const { return binary_; }
    // The bytes of the entry, or nothing.
    std::optional<std::vector<BYTE>> Find(std::string_view app, std::string_view key) const;
    // Sets the entry; a null value removes it.
    void Set(std::string_view app, std::string_view key, const std::vector<BYTE>* value);
    std::string Format() const;

  private:
    struct Line {
        std::string raw; // as read, without its line break
        bool entry = false;
        std::string key;
        std::vector<BYTE> value;
    };
    struct Section {
        std::string raw; // the header line; empty for the lines before the first
        bool valid = false;
        std::string app;
        std::vector<Line> lines;
    };

    std::vector<Section> sections_; // the first holds the lines before any header
    bool binary_ = false;
};

// "%XX" escapes for application and key names.
std::string EscapeProfileName(std::string_view name);

} // namespace pm::win
