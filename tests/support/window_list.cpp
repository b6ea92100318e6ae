/*
 * Turns text with one JSON object per line into ListedWindow records and answers lookups over
 * them. Read loads a file and passes it to Parse, which cuts it at each line feed, lets a fresh
 * Reader check the whole line, then copies the common fields out of the parsed map through Get.
 * The first bad line stops the parse with an error naming it. The lookups walk the records in file
 * order, so the first match is the one listed first, and the pointers they return hold only until
 * the next Parse or the end of the list.
 */
#include "window_list.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pmtest {

namespace {

// A recursive-descent reader over one line. i_ is the next unread character and never passes the
// end of s_; Word relies on that, since substr throws beyond the end. Once a step returns false
// its caller must return at once. s_ is a view, so the text must outlive the reader.
class Reader {
  public:
    explicit Reader(std::string_view s) : s_(s) {}

    bool Object(JsonObject& out) {
        Blanks();
        if (!Take('{')) {
            return Fail("an object must start with {");
        }
        Blanks();
        if (Take('}')) {
            return End();
        }
        for (;;) {
            std::string name;
            JsonValue value;
            Blanks();
            if (!String(name)) {
                return false;
            }
            Blanks();
            if (!Take(':')) {
                return Fail("a name must be followed by :");
            }
            if (!Value(value)) {
                return false;
            }
            // emplace leaves an existing entry alone and reports false, so {"a":1,"a":2} is
            // refused instead of one of the two being dropped.
            if (!out.emplace(std::move(name), std::move(value)).second) {
                return Fail("a name appears twice");
            }
            Blanks();
            if (Take('}')) {
                return End();
            }
            if (!Take(',')) {
                return Fail("expected , or }");
            }
        }
    }

    const std::string& Error() const { return error_; }

  private:
    // Keeps the first message only, with the zero-based offset where reading stood, and returns
    // false so that a caller can report and leave in one statement.
    bool Fail(const char* why) {
        if (error_.empty()) {
            error_ = "at " + std::to_string(i_) + ": " + why;
        }
        return false;
    }
    void Blanks() {
        // The carriage return counts as blank because Parse cuts at the line feed alone: a line
        // ending in CR LF still has its CR here.
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) {
            ++i_;
        }
    }
    bool Take(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool Word(std::string_view w) {
        if (s_.substr(i_, w.size()) == w) {
            i_ += w.size();
            return true;
        }
        return false;
    }
    bool End() {
        Blanks();
        return i_ == s_.size() || Fail("text after the object");
    }

    static void Utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }

    bool String(std::string& out) {
        if (!Take('"')) {
            return Fail("expected a string");
        }
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') {
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return Fail("a control character inside a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) {
                break;
            }
            const char e = s_[i_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    if (i_ + 4 > s_.size()) {
                        return Fail("a short \\u escape");
                    }
                    const std::string hex(s_.substr(i_, 4));
                    char* end = nullptr;
                    const unsigned long cp = std::strtoul(hex.c_str(), &end, 16);
                    // strtoul stops at the first character that is no hex digit: for 12g4 it ends
                    // after two, not four, and the escape is refused.
                    if (end != hex.c_str() + 4) {
                        return Fail("a bad \\u escape");
                    }
                    i_ += 4;
                    Utf8(out, static_cast<unsigned>(cp));
                    break;
                }
                default:
                    return Fail("an unknown escape");
            }
        }
        return Fail("an unterminated string");
    }

    // Reads one value, calling itself for array items. v must be fresh, since null returns without
    // touching it and relies on Kind::Null being the default. An opening brace fits no branch and
    // ends in "expected a value", so nested objects are refused.
    bool Value(JsonValue& v) {
        Blanks();
        if (i_ >= s_.size()) {
            return Fail("expected a value");
        }
        const char c = s_[i_];
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            return String(v.text);
        }
        if (Word("true") || Word("false")) {
            v.kind = JsonValue::Kind::Bool;
            // Both words end in e, so the letter before it decides: u in true, s in false. i_
            // already stands after the word.
            v.b = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
            return true;
        }
        if (Word("null")) {
            return true;
        }
        if (Take('[')) {
            v.kind = JsonValue::Kind::Array;
            Blanks();
            if (Take(']')) {
                return true;
            }
            for (;;) {
                JsonValue item;
                if (!Value(item)) {
                    return false;
                }
                v.items.push_back(std::move(item));
                Blanks();
                if (Take(']')) {
                    return true;
                }
                if (!Take(',')) {
                    return Fail("expected , or ]");
                }
            }
        }
        // strtod needs a terminated string, which a view does not promise, hence the copy. Digits
        // beyond its 40 characters stay unread and make the caller fail for want of a comma or
        // closing bracket.
        const std::string rest(s_.substr(i_, 40));
        char* end = nullptr;
        v.number = std::strtod(rest.c_str(), &end);
        // The test on c narrows what strtod takes: by itself it would also accept +1, .5 or nan,
        // which JSON does not have.
        if (end == rest.c_str() || (c != '-' && (c < '0' || c > '9'))) {
            return Fail("expected a value");
        }
        v.kind = JsonValue::Kind::Number;
        i_ += static_cast<std::size_t>(end - rest.c_str());
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::string error_;
};

// Finds a field and checks its kind. out points into o, so it holds only while that entry exists;
// on failure it is left as it was. A missing field and one of the wrong kind give the same
// message.
bool Get(const JsonObject& o, const char* name, JsonValue::Kind kind, const JsonValue*& out,
         std::string& error) {
    const auto it = o.find(name);
    if (it == o.end() || it->second.kind != kind) {
        error = std::string("no field \"") + name + "\" of the right kind";
        return false;
    }
    out = &it->second;
    return true;
}

} // namespace

bool ParseJsonObject(std::string_view line, JsonObject& out, std::string& error) {
    Reader r(line);
    out.clear();
    if (!r.Object(out)) {
        error = r.Error();
        return false;
    }
    return true;
}

bool WindowList::Parse(std::string_view text, std::string& error) {
    windows_.clear();
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A final line feed leaves the text empty and adds no line, while a blank line in between
        // reaches the Reader and is an error.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        ListedWindow w;
        w.line = number;
        std::string why;
        if (!ParseJsonObject(line, w.fields, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        using K = JsonValue::Kind;
        const JsonValue* v = nullptr;
        // Converts the double to whatever type the target field has; decltype(to) is a reference,
        // which a cast to a plain value cannot use, hence remove_reference_t.
        const auto num = [&](const char* name, auto& to) {
            if (!Get(w.fields, name, K::Number, v, why)) {
                return false;
            }
            to = static_cast<std::remove_reference_t<decltype(to)>>(v->number);
            return true;
        };
        const auto flag = [&](const char* name, bool& to) {
            if (!Get(w.fields, name, K::Bool, v, why)) {
                return false;
            }
            to = v->b;
            return true;
        };
        const auto str = [&](const char* name, std::string& to) {
            if (!Get(w.fields, name, K::String, v, why)) {
                return false;
            }
            to = v->text;
            return true;
        };
        if (!num("hwnd", w.hwnd) || !num("parent", w.parent) || !num("owner", w.owner) ||
            !str("class", w.cls) || !num("id", w.id) || !str("text", w.text) || !num("x", w.x) ||
            !num("y", w.y) || !num("cx", w.cx) || !num("cy", w.cy) || !flag("visible", w.visible) ||
            !flag("enabled", w.enabled) || !flag("focus", w.focus) || !flag("active", w.active)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        windows_.push_back(std::move(w));
    }
    // Empty text never enters the loop and fails here, so after a successful Parse the list has at
    // least one window and a caller may take All().front().
    if (windows_.empty()) {
        error = "no windows";
        return false;
    }
    return true;
}

bool WindowList::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Parse(text, error);
}

const ListedWindow* WindowList::Find(std::string_view cls, const char* text) const {
    for (const ListedWindow& w : windows_) {
        if (w.cls == cls && (!text || w.text == text)) {
            return &w;
        }
    }
    return nullptr;
}

const ListedWindow* WindowList::ByHandle(unsigned long hwnd) const {
    for (const ListedWindow& w : windows_) {
        if (w.hwnd == hwnd) {
            return &w;
        }
    }
    return nullptr;
}

std::vector<const ListedWindow*> WindowList::Children(unsigned long hwnd) const {
    std::vector<const ListedWindow*> out;
    for (const ListedWindow& w : windows_) {
        // The second test keeps a window that names itself as its parent from being its own child.
        if (w.parent == hwnd && w.hwnd != hwnd) {
            out.push_back(&w);
        }
    }
    return out;
}

const ListedWindow* WindowList::Focus() const {
    for (const ListedWindow& w : windows_) {
        if (w.focus) {
            return &w;
        }
    }
    return nullptr;
}

const ListedWindow* WindowList::Active() const {
    for (const ListedWindow& w : windows_) {
        if (w.active) {
            return &w;
        }
    }
    return nullptr;
}

const ListedWindow* ChildOf(const WindowList& list, const ListedWindow& parent,
                            const std::string& cls) {
    // Only direct children are looked at, and with several of that class the one listed first
    // wins.
    for (const ListedWindow* w : list.Children(parent.hwnd)) {
        if (w->cls == cls) {
            return w;
        }
    }
    return nullptr;
}

const ListedWindow* ProgramFrame(const WindowList& list) {
    for (const ListedWindow& w : list.All()) {
        if (w.cls == "#frame" && ChildOf(list, w, "PM Zelk!")) {
            return &w;
        }
    }
    return nullptr;
}

} // namespace pmtest
