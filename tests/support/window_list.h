// Reading the window list that `dump` writes: one JSON object a line. The
// reader knows just enough JSON for those lines (objects of numbers, strings,
// booleans, null and arrays of those), and fails loudly on anything else, so
// that a malformed line fails the test that reads it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pmtest {

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array } kind = Kind::Null;
    bool b = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
};

using JsonObject = std::map<std::string, JsonValue, std::less<>>;

// Parses one line holding one object. False with `error` saying where and why.
bool ParseJsonObject(std::string_view line, JsonObject& out, std::string& error);

struct ListedWindow {
    unsigned long hwnd = 0;
    unsigned long parent = 0;
    unsigned long owner = 0;
    std::string cls;
    unsigned id = 0;
    std::string text; // UTF-8
    int x = 0, y = 0, cx = 0, cy = 0;
    bool visible = false;
    bool enabled = false;
    bool focus = false;
    bool active = false;
    int line = 0;      // 1-based line in the list: the depth-first z-order
    JsonObject fields; // every field, the common ones included
};

class WindowList {
  public:
    // False with `error` when a line is no object or lacks a common field.
    bool Parse(std::string_view text, std::string& error);
    bool Read(const std::string& path, std::string& error);

    const std::vector<ListedWindow>& All() const { return windows_; }
    // The first window of that class (and text, unless null), or null.
    const ListedWindow* Find(std::string_view cls, const char* text = nullptr) const;
    const ListedWindow* ByHandle(unsigned long hwnd) const;
    // The children of hwnd, top of the z-order first.
    std::vector<const ListedWindow*> Children(unsigned long hwnd) const;
    const ListedWindow* Focus() const;
    const ListedWindow* Active() const;

  private:
    std::vector<ListedWindow> windows_;
};

// The child of `parent` of that class, or null.
const ListedWindow* ChildOf(const WindowList& list, const ListedWindow& parent,
                            const std::string& cls);
// The program's frame: the one holding the program's client (a message box's
// frame has the same title), or null.
const ListedWindow* ProgramFrame(const WindowList& list);

} // namespace pmtest
