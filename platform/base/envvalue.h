// Values from the environment, each kind read by one strict parser. An unset
// or empty variable is "not given"; a value that is given must be exactly
// what its kind allows: no blanks around it, no sign, no leading zeros, no
// other base. A bad value comes back as one line for the user naming the
// variable, the value (escaped) and what is accepted; whoever reads the
// variable at start refuses to start with it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace pm {

enum class EnvRead { Unset, Ok, Bad };

// The parsers on a text, for the readers below and for tests.
// Decimal digits only, no leading zero except "0" itself, from lo to hi.
bool ParseEnvNumber(std::string_view text, unsigned long long lo, unsigned long long hi,
                    unsigned long long& out);
// "WxH", each part as ParseEnvNumber from lo to hi.
bool ParseEnvSize(std::string_view text, int lo, int hi, int& w, int& h);
// A file name: no blank at either end, no control character, at most 4095
// bytes.
bool ParseEnvPath(std::string_view text);

// The text with every byte outside printable ASCII (and the backslash and
// the double quote) as \xNN, for a message that echoes what it was given.
std::string EscapeForMessage(std::string_view text);

// The readers: on Bad, `error` holds the line to print.
EnvRead EnvNumber(const char* name, unsigned long long lo, unsigned long long hi,
                  unsigned long long& out, std::string& error);
EnvRead EnvSize(const char* name, int lo, int hi, int& w, int& h, std::string& error);
// One of `names`, as it stands (case matters).
EnvRead EnvName(const char* name, std::initializer_list<std::string_view> names, std::string& out,
                std::string& error);
EnvRead EnvPath(const char* name, std::string& out, std::string& error);

} // namespace pm
