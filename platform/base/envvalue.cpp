/*
 * Each reader fetches a variable through Given, hands the text to the matching parser and, when
 * that refuses, builds its message with BadLine. The caller's output is written only after the
 * whole value has passed, so on Unset or Bad a default placed there beforehand survives. The error
 * string is likewise touched only on Bad. No state is kept between calls; each one reads the
 * environment afresh.
 */
#include "platform/base/envvalue.h"

#include <cstdio>
#include <cstdlib>

namespace pm {

namespace {

constexpr std::size_t kMaxPath = 4095;

// The value of the variable, or nothing when it is unset or empty.
bool Given(const char* name, std::string_view& value) {
    // The view points into the environment's own storage, so it must be used before the variable
    // is changed; readers that return text copy it into a std::string.
    const char* v = std::getenv(name);
    if (!v || !*v) {
        return false;
    }
    value = v;
    return true;
}

std::string BadLine(const char* name, std::string_view value, const std::string& accepted) {
    return std::string(name) + "=\"" + EscapeForMessage(value) + "\" is not accepted: " + accepted;
}

} // namespace

bool ParseEnvNumber(std::string_view text, unsigned long long lo, unsigned long long hi,
                    unsigned long long& out) {
    // Twenty digits is the length of the largest 64-bit value. The size test before the zero test
    // lets "0" through while "007" fails.
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text.front() == '0')) {
        return false;
    }
    unsigned long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tests before multiplying, since unsigned overflow would wrap silently into the range.
        // With v at 1844674407370955161, a next digit of 5 gives exactly the maximum and passes,
        // while 6 is refused.
        if (v > (~0ull - digit) / 10) {
            return false; // beyond any range we could be asked for
        }
        v = v * 10 + digit;
    }
    if (v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

bool ParseEnvSize(std::string_view text, int lo, int hi, int& w, int& h) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    unsigned long long cw = 0, ch = 0;
    // The bounds must not be negative: a negative lo would become a huge unsigned number and
    // refuse every size.
    const auto ulo = static_cast<unsigned long long>(lo), uhi = static_cast<unsigned long long>(hi);
    // Splitting at the first x is enough: in "1024x768x2" the second part is "768x2", which fails
    // as a number, and a missing side fails as empty text.
    if (!ParseEnvNumber(text.substr(0, x), ulo, uhi, cw) ||
        !ParseEnvNumber(text.substr(x + 1), ulo, uhi, ch)) {
        return false;
    }
    w = static_cast<int>(cw);
    h = static_cast<int>(ch);
    return true;
}

bool ParseEnvPath(std::string_view text) {
    if (text.empty() || text.size() > kMaxPath || text.front() == ' ' || text.back() == ' ') {
        return false;
    }
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; the cast lets UTF-8 names pass.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

std::string EscapeForMessage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Escaping the backslash too keeps a literal \x0a in the value distinct from an escaped
        // newline.
        if (u < 0x20 || u > 0x7e || c == '\\' || c == '"') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

EnvRead EnvNumber(const char* name, unsigned long long lo, unsigned long long hi,
                  unsigned long long& out, std::string& error) {
    std::string_view v;
    if (!Given(name, v)) {
        return EnvRead::Unset;
    }
    if (!ParseEnvNumber(v, lo, hi, out)) {
        error = BadLine(name, v,
                        "use a whole number from " + std::to_string(lo) + " to " +
                            std::to_string(hi) + " in decimal digits");
        return EnvRead::Bad;
    }
    return EnvRead::Ok;
}

EnvRead EnvSize(const char* name, int lo, int hi, int& w, int& h, std::string& error) {
    std::string_view v;
    if (!Given(name, v)) {
        return EnvRead::Unset;
    }
    if (!ParseEnvSize(v, lo, hi, w, h)) {
        error = BadLine(name, v,
                        "use WIDTHxHEIGHT, each from " + std::to_string(lo) + " to " +
                            std::to_string(hi) + ", for instance 1024x768");
        return EnvRead::Bad;
    }
    return EnvRead::Ok;
}

EnvRead EnvName(const char* name, std::initializer_list<std::string_view> names, std::string& out,
                std::string& error) {
    std::string_view v;
    if (!Given(name, v)) {
        return EnvRead::Unset;
    }
    for (std::string_view n : names) {
        if (v == n) {
            out = std::string(v);
            return EnvRead::Ok;
        }
    }
    std::string list;
    std::size_t i = 0;
    for (std::string_view n : names) {
        // Three names read "a, b or c"; a single name gets no separator.
        list += i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ");
        list += n;
        ++i;
    }
    error = BadLine(name, v, "use " + list);
    return EnvRead::Bad;
}

EnvRead EnvPath(const char* name, std::string& out, std::string& error) {
    std::string_view v;
    if (!Given(name, v)) {
        return EnvRead::Unset;
    }
    if (!ParseEnvPath(v)) {
        error = BadLine(name, v,
                        "use a file name of at most " + std::to_string(kMaxPath) +
                            " bytes, without blanks at its ends or control characters");
        return EnvRead::Bad;
    }
    out = std::string(v);
    return EnvRead::Ok;
}

} // namespace pm
