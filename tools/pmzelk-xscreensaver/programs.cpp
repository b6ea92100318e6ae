#include "tools/pmzelk-xscreensaver/programs.h"

#include <optional>
#include <vector>

namespace pmzelk::xss {
namespace {

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r';
}

bool EndsInBackslash(const std::string& s) {
    return !s.empty() && s.back() == '\\';
}

bool IsBlankText(std::string_view s) {
    for (char ch : s) {
        if (!IsBlank(ch)) {
            return false;
        }
    }
    return true;
}

// The text as lines without their '\n'; `newlineAtEnd` says whether the last
// one had it, so the text comes back byte for byte.
struct Lines {
    std::vector<std::string> lines;
    bool newlineAtEnd = false;

    explicit Lines(std::string_view text) {
        std::size_t from = 0;
        while (from < text.size()) {
            const std::size_t to = text.find('\n', from);
            if (to == std::string_view::npos) {
                lines.emplace_back(text.substr(from));
                return;
            }
            lines.emplace_back(text.substr(from, to - from));
            from = to + 1;
        }
        newlineAtEnd = !text.empty();
    }

    std::string Join() const {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            text += lines[i];
            if (i + 1 < lines.size() || newlineAtEnd) {
                text += '\n';
            }
        }
        return text;
    }
};

struct Place {
    std::size_t line;
    std::size_t column;
};

struct Hack {
    std::size_t begin; // in the joined value: the first visible character
    std::size_t end;   // past its "\n", or the end of the value
    bool off;
    std::size_t offAt; // the '-', when off
    bool ours;
};

// The `programs` resource: its lines, its value joined across them with a
// place in the file for every character, and its hacks.
struct Programs {
    std::size_t first = 0;
    std::size_t last = 0;
    std::string joined;
    std::vector<Place> places;
    std::size_t valueAt = 0;
    std::vector<Hack> hacks;
};

struct Reading {
    std::string error;
    std::optional<Programs> programs; // the last one: the one the daemon uses
};

std::string AtLine(std::size_t line, std::string_view what) {
    return "line " + std::to_string(line + 1) + " " + std::string(what);
}

bool IsProgramsKey(std::string_view key) {
    // "programs", or a resource name that ends in it ("*programs").
    const std::size_t cut = key.find_last_of("*.");
    return (cut == std::string_view::npos ? key : key.substr(cut + 1)) == "programs";
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// One hack of the value, [begin, end) without its "\n"; nullopt for an empty
// one, an error for a label without its closing quote.
std::optional<Hack> ReadHack(const Programs& p, std::size_t begin, std::size_t end,
                             std::string& error) {
    const std::string& s = p.joined;
    std::size_t i = begin;
    auto skipBlanks = [&] {
        while (i < end && (IsBlank(s[i]) || s[i] == '\n')) {
            ++i;
        }
    };
    auto word = [&] {
        std::size_t j = i;
        while (j < end && !IsBlank(s[j]) && s[j] != '\n') {
            ++j;
        }
        return j;
    };
    skipBlanks();
    if (i == end) {
        return std::nullopt;
    }
    Hack hack{i, end, false, 0, false};
    if (s[i] == '-') {
        hack.off = true;
        hack.offAt = i++;
        skipBlanks();
    }
    // A visual ("GL:") is a word that ends in a colon.
    std::size_t j = word();
    if (j > i && s[i] != '"' && s[j - 1] == ':') {
        i = j;
        skipBlanks();
    }
    if (i < end && s[i] == '"') {
        const std::size_t close = s.find('"', i + 1);
        if (close == std::string::npos || close >= end) {
            error = AtLine(p.places[i].line, "holds a hack whose label has no closing quote");
            return std::nullopt;
        }
        i = close + 1;
        skipBlanks();
    }
    j = word();
    std::string_view command(s.data() + i, j - i);
    const std::size_t slash = command.rfind('/');
    if (slash != std::string_view::npos) {
        command.remove_prefix(slash + 1);
    }
    hack.ours = command == kProgram;
    return hack;
}

Reading Read(const Lines& text) {
    Reading reading;
    const auto& lines = text.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('\0') != std::string::npos) {
            reading.error = AtLine(i, "holds a zero byte: this is no text file");
            return reading;
        }
    }
    for (std::size_t first = 0; first < lines.size();) {
        // A logical line, and its characters' places in the file.
        Programs p;
        p.first = first;
        std::size_t last = first;
        for (;; ++last) {
            const std::string& line = lines[last];
            const bool goesOn = EndsInBackslash(line);
            const std::size_t n = line.size() - (goesOn ? 1 : 0);
            for (std::size_t c = 0; c < n; ++c) {
                p.joined += line[c];
                p.places.push_back({last, c});
            }
            if (!goesOn || last + 1 == lines.size()) {
                break;
            }
        }
        p.last = last;
        first = last + 1;

        const std::string_view logical = p.joined;
        const std::string_view visible = Trim(logical);
        if (visible.empty() || visible[0] == '#' || visible[0] == '!' || visible[0] == ';') {
            continue;
        }
        const std::size_t colon = logical.find(':');
        if (colon == std::string_view::npos) {
            reading.error = AtLine(p.first, "is no \"name: value\" setting");
            return reading;
        }
        if (!IsProgramsKey(Trim(logical.substr(0, colon)))) {
            continue;
        }
        p.valueAt = colon + 1;
        for (std::size_t from = p.valueAt; from < p.joined.size();) {
            const std::size_t sep = p.joined.find("\\n", from);
            const std::size_t to = sep == std::string::npos ? p.joined.size() : sep;
            std::string error;
            std::optional<Hack> hack = ReadHack(p, from, to, error);
            if (!error.empty()) {
                reading.error = error;
                return reading;
            }
            from = sep == std::string::npos ? to : sep + 2;
            if (hack) {
                hack->end = from;
                p.hacks.push_back(*hack);
            }
        }
        reading.programs = std::move(p);
    }
    return reading;
}

const Hack* FirstOurs(const Programs& p) {
    for (const Hack& hack : p.hacks) {
        if (hack.ours) {
            return &hack;
        }
    }
    return nullptr;
}

// Our hack after the last one of the list; the line before it keeps going
// on to ours, and ours goes on as that line did, so the lines after the list
// are read as before.
void Append(Lines& text, const Programs& p, std::string_view entry) {
    std::size_t after = p.first;
    bool separated = true;
    if (!p.hacks.empty()) {
        const Hack& lastHack = p.hacks.back();
        after = p.places[lastHack.end - 1].line;
        separated = lastHack.end >= lastHack.begin + 2 &&
                    std::string_view(p.joined).substr(lastHack.end - 2, 2) == "\\n";
    }
    std::string& line = text.lines[after];
    const bool goesOn = EndsInBackslash(line);
    if (goesOn) {
        line.pop_back();
    }
    if (!separated) {
        line += "\\n";
    }
    line += '\\';
    std::string ours = "\t\t\t\t" + std::string(entry) + "\t\\n";
    if (goesOn) {
        ours += '\\';
    }
    text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, ours);
}

// Takes the hack out of its line, and the line out when nothing is left on
// it; false when the hack goes on over more than one line.
bool Cut(Lines& text, const Programs& p, const Hack& hack) {
    const Place from = p.places[hack.begin];
    const Place to = p.places[hack.end - 1];
    if (from.line != to.line) {
        return false;
    }
    std::string& line = text.lines[from.line];
    line.erase(from.column, to.column + 1 - from.column);
    const bool goesOn = EndsInBackslash(line);
    const std::string_view rest(line.data(), line.size() - (goesOn ? 1 : 0));
    if (from.line == p.first || !IsBlankText(rest)) {
        return true;
    }
    text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(from.line));
    // The list ended on that line: the one before it now ends it.
    if (!goesOn && from.line == p.last && EndsInBackslash(text.lines[from.line - 1])) {
        text.lines[from.line - 1].pop_back();
    }
    return true;
}

Edit Failed(std::string error) {
    Edit edit;
    edit.error = std::move(error);
    return edit;
}

} // namespace

Edit AddHack(std::string_view original, std::string_view defaults, std::string_view entry) {
    Lines text(original);
    Reading reading = Read(text);
    if (!reading.error.empty()) {
        return Failed(reading.error);
    }
    if (!reading.programs) {
        const Lines system(defaults);
        const Reading fromSystem = Read(system);
        if (!fromSystem.programs) {
            return Failed("the system's list of hacks cannot be read" +
                          (fromSystem.error.empty() ? std::string() : ": " + fromSystem.error));
        }
        if (!text.lines.empty() && !IsBlankText(text.lines.back())) {
            text.lines.emplace_back();
        }
        const Programs& p = *fromSystem.programs;
        for (std::size_t i = p.first; i <= p.last; ++i) {
            text.lines.push_back(system.lines[i]);
        }
        // The application defaults name it "*programs"; the file, "programs".
        std::string& key = text.lines[text.lines.size() - 1 - (p.last - p.first)];
        if (const std::size_t colon = key.find(':'); colon != std::string::npos) {
            key = "programs" + key.substr(colon);
        }
        text.newlineAtEnd = true;
        reading = Read(text);
    }
    Edit edit;
    const Programs& p = *reading.programs;
    if (const Hack* ours = FirstOurs(p); ours && !ours->off) {
        edit.changed = text.Join() != original;
    } else if (ours) {
        const Place at = p.places[ours->offAt];
        text.lines[at.line].erase(at.column, 1);
        edit.changed = true;
    } else {
        Append(text, p, entry);
        edit.changed = true;
    }
    edit.text = text.Join();
    return edit;
}

Edit RemoveHack(std::string_view original) {
    Lines text(original);
    Edit edit;
    for (;;) {
        const Reading reading = Read(text);
        if (!reading.error.empty()) {
            return Failed(reading.error);
        }
        const Hack* ours = reading.programs ? FirstOurs(*reading.programs) : nullptr;
        if (!ours) {
            break;
        }
        if (!Cut(text, *reading.programs, *ours)) {
            return Failed(AtLine(reading.programs->places[ours->begin].line,
                                 "holds a hack of ours that goes on over two lines"));
        }
        edit.changed = true;
    }
    edit.text = text.Join();
    return edit;
}

} // namespace pmzelk::xss
