// The program's client window as the program draws on it: a window of the
// window system covering a 1024 x 768 screen with the program's own client
// surfaces (CreateClientPS: hpsClient and, optionally, the Memory Pig bitmap
// of the screen's size as hpsMem), and, as the SDL host does, a host
// thread that takes the screen's dirty region and copies those pels to its
// staging picture 60 times a second. Without the host thread the dirty
// region is never taken, as with the headless host.
#pragma once

#include <string>

namespace screenframe {

constexpr int CX = 1024;
constexpr int CY = 768;

// Sets hpsClient (and hpsMem, SETTINGS.fMemPig) up, both filled with
// lBackColor. False with a message when the window system cannot start.
bool Open(bool fMemPig, bool fHostTakes, std::string& strError);
void Close();
// How many times the host thread took the dirty region, and the pels it
// copied to its staging picture.
long Takes();
long PelsTaken();

} // namespace screenframe
