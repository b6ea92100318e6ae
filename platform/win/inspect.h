// The window list that a script's `dump` writes: every window of the process
// as one JSON object a line, so that tests and scripts can see placement,
// focus and z-order without reading pels.
//
// Order: depth first from the desktop, siblings from the top of the z-order
// down, the desktop first. The object window follows with its subtree when it
// has children (it is a root too: its `parent` is 0).
//
// Fields, in this order:
//   hwnd     the handle, as the program sees it
//   parent   the parent's handle, 0 for the desktop (and the object window)
//   owner    the owner's handle, 0 for none
//   class    the class name ("#frame", "#menu", or the program's own)
//   id       the 16-bit window id as an unsigned number (-1 is 65535)
//   text     the window text, Latin-1 bytes written as UTF-8, JSON-escaped
//   x y cx cy  the window's rectangle in screen coordinates, origin bottom left
//   visible  the window and every ancestor are shown
//   enabled  the window itself is not disabled
//   focus    it has the keyboard focus
//   active   it is the active top-level window
// then the fields that its class adds (SetInspectFields below):
//   checked  a check box or radio button (#button): 0, 1, or 2 for
//            indeterminate
//   items    a list box (#listbox): the items' texts, in order
//   selected, top  a list box: the selected item's and the top item's
//            index, -1 for none
//   pos, min, max  a scroll bar (#scrollbar): the thumb's position and the
//            range
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pm::win {

struct Window;

// One JSON object built field by field: Finish() closes it. Names are written
// as they stand (plain ASCII names only); strings are escaped.
class JsonLine {
  public:
    void Number(std::string_view name, long long value);
    void Bool(std::string_view name, bool value);
    // `text` is Latin-1 when `latin1`, else already UTF-8.
    void String(std::string_view name, std::string_view text, bool latin1 = true);
    void Strings(std::string_view name, const std::vector<std::string>& texts, bool latin1 = true);
    // The object, with its closing brace, without a line break.
    std::string Finish() const;

  private:
    void Name(std::string_view name);
    std::string out_ = "{";
};

// A class's own fields, written after the common ones. Runs with the
// window-system lock held, so it reads the window's state directly and must
// neither take the lock nor send messages.
using InspectFields = void (*)(const Window& window, JsonLine& line);

// Installs (or, with null, removes) the hook for the windows of a class,
// named as registered. Process-wide: it outlives any one system.
void SetInspectFields(std::string_view className, InspectFields hook);

// The whole list, one line per window, each ending in a line break; empty
// when no system runs. Takes the window-system lock; lock NOT held.
std::string WindowList();

// Writes WindowList() to a file, replacing it at once (written aside, then
// renamed), so that a reader never sees half a list. False when no system
// runs or the file cannot be written.
bool WriteWindowList(const std::string& path);

} // namespace pm::win
