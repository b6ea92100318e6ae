// The XScreenSaver list of hacks as text: the `programs` resource of a
// ~/.xscreensaver file, edited in place so that every other line, comment,
// setting and hack stays exactly as it was.
//
// The file is read the way the daemon reads it: a line that ends in a
// backslash goes on on the next one; a line whose first visible character is
// '#', '!' or ';' is a comment; every other line that is not blank is
// "name: value". Inside the value, "\n" ends a hack, and a hack reads
// `[-] [visual:] ["Label"] command...`, '-' marking it off.
//
// A hack is ours when the first word of its command is `pmzelk` or a path to
// it, so an entry that the user wrote by hand, with options, is ours too.
#pragma once

#include <string>
#include <string_view>

namespace pmzelk::xss {

// The name of our program, as the first word of a hack's command.
inline constexpr std::string_view kProgram = "pmzelk";

struct Edit {
    // Empty when the text could be read; one sentence, with its line, when
    // it could not (the text is then to be left as it was).
    std::string error;
    bool changed = false;
    std::string text;
};

// Our hack in the list, on: `entry` is the hack as the list shows it, such
// as `"PM Zelk!"  /usr/games/pmzelk`. A hack of ours that is off is turned on
// and kept as it is; one that is on already leaves the text unchanged. A
// new hack goes at the end, so the numbers of the others (the `selected`
// setting is one) stay as they were. A text with no list of its own takes the
// system's, the `programs` resource of `defaults` (the application
// defaults, `*programs:`), at its end: a list of our hack alone would hide
// every other one.
Edit AddHack(std::string_view text, std::string_view defaults, std::string_view entry);

// Every hack of ours out of the list; a text without one is unchanged.
Edit RemoveHack(std::string_view text);

} // namespace pmzelk::xss
