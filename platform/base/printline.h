// Lines for the user on standard error. Every line the platform prints starts
// with the program's name ("pmzelk: PM_SCREEN must be ..."), so that a user who
// started it from a terminal or a session log knows who is speaking.
#pragma once

namespace pm {

// The name the process was started under, without its directory.
const char* ProgramName();

// Prints "NAME: " and the formatted text as one line (the newline is added)
// with one write, so that lines of two threads never run into each other.
void PrintLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace pm
