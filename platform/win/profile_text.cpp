/*
 * Parses profile text into sections of lines, answers lookups, edits single entries and turns the
 * result back into text. The constructor splits the text once and keeps each line's raw form
 * beside its decoded key and value. Find and Set match on the decoded form while Format joins the
 * raw one, so Set has to build both forms of a line it adds. The first section is a headerless one
 * that the constructor creates and Set keeps, and Format relies on it being there.
 */
#include "platform/win/profile_text.h"

#include <algorithm>
#include <cstdio>

namespace pm::win {

namespace {

// Unescaped, '=' would end a key early, '[' could make an entry look like a header and a line feed
// would split the line. Bytes from 0x80 up pass through as they are.
bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Decodes "%3D" to '=' (3 * 16 + 13 = 61). False on a cut-off or non-hex escape; out then holds
// only the part decoded so far.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) {
            return false;
        }
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Two digits make a byte, so "5a" gives 5 * 16 + 10 = 90 and an odd count fails. Empty text
// succeeds with no bytes: "key=" is an entry of length zero, not a missing one.
bool ParseHex(std::string_view hex, std::vector<BYTE>& out) {
    if (hex.size() % 2) {
        return false;
    }
    out.clear();
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        out.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
}

// Lets CRLF text parse like LF text. Raw lines keep the CR, so Format writes it back.
std::string_view WithoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

std::string EscapeProfileName(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (NeedsEscape(c)) {
            // Room for '%', two hex digits and the terminating null.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

ProfileText::ProfileText(std::string_view text) {
    // sections_.back() below and begin() + 1 in Set need at least one section. This one stays
    // invalid, so lines above the first header never become entries.
    sections_.emplace_back();
    if (text.find('\0') != std::string_view::npos) {
        binary_ = true;
        return;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view raw = text.substr(start, end - start);
        // Lands past the end when the last line has no line feed, which ends the loop. A final
        // line feed adds no empty line.
        start = end + 1;
        const std::string_view line = WithoutCr(raw);
        if (!line.empty() && line.front() == '[') {
            Section s;
            s.raw = raw;
            s.valid = line.size() >= 2 && line.back() == ']' &&
                      Unescape(line.substr(1, line.size() - 2), s.app);
            sections_.push_back(std::move(s));
            continue;
        }
        Line l;
        l.raw = raw;
        // The first '=' splits the line; a later one lands in the value and fails the hex parse. A
        // line with nothing before the '=' is no entry.
        const auto eq = line.find('=');
        if (sections_.back().valid && eq != std::string_view::npos && eq > 0 &&
            Unescape(line.substr(0, eq), l.key) && ParseHex(line.substr(eq + 1), l.value)) {
            l.entry = true;
        }
        sections_.back().lines.push_back(std::move(l));
    }
}

std::optional<std::vector<BYTE>> ProfileText::Find(std::string_view app,
                                                   std::string_view key) const {
    std::optional<std::vector<BYTE>> found;
    for (const Section& s : sections_) {
        if (!s.valid || s.app != app) {
            continue;
        }
        for (const Line& l : s.lines) {
            if (l.entry && l.key == key) {
                // The scan goes on after a match, through repeated sections too, because the last
                // one counts.
                found = l.value;
            }
        }
    }
    return found;
}

// Drops every copy of the key in all sections of app first, so that no older duplicate resurfaces
// in Find. The new line goes into the last such section, or into a new one at the end.
void ProfileText::Set(std::string_view app, std::string_view key, const std::vector<BYTE>* value) {
    Section* last = nullptr;
    for (Section& s : sections_) {
        if (!s.valid || s.app != app) {
            continue;
        }
        auto& ls = s.lines;
        ls.erase(std::remove_if(ls.begin(), ls.end(),
                                [&](const Line& l) { return l.entry && l.key == key; }),
                 ls.end());
        last = &s;
    }
    if (value) {
        if (!last) {
            Section s;
            s.raw = "[" + EscapeProfileName(app) + "]";
            s.valid = true;
            s.app = app;
            sections_.push_back(std::move(s));
            last = &sections_.back();
        }
        static const char digits[] = "0123456789abcdef";
        Line l;
        l.entry = true;
        l.key = key;
        l.value = *value;
        l.raw = EscapeProfileName(key) + "=";
        for (BYTE b : *value) {
            l.raw += digits[b >> 4];
            l.raw += digits[b & 15];
        }
        // Before the blank lines that end the section, so they keep
        // separating it from the next one.
        auto& ls = last->lines;
        auto at = ls.end();
        while (at != ls.begin() && WithoutCr((at - 1)->raw).empty()) {
            --at;
        }
        ls.insert(at, std::move(l));
    }
    // A section of ours left with nothing in it goes with its header.
    sections_.erase(std::remove_if(sections_.begin() + 1, sections_.end(),
                                   [&](const Section& s) {
                                       // A line that is not blank, even a malformed one, keeps the
                                       // section alive.
                                       return s.valid && s.app == app &&
                                              std::all_of(s.lines.begin(), s.lines.end(),
                                                          [](const Line& l) {
                                                              return WithoutCr(l.raw).empty();
                                                          });
                                   }),
                    sections_.end());
}

// Each line gets a line feed, also a last one that was read without it.
std::string ProfileText::Format() const {
    std::string out;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (i > 0) {
            out += sections_[i].raw;
            out += '\n';
        }
        for (const Line& l : sections_[i].lines) {
            out += l.raw;
            out += '\n';
        }
    }
    return out;
}

} // namespace pm::win
