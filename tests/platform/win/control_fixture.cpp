/*
 * Puts one control through a user's input and reads back what its owner was told. SetUp starts a
 * headless host on the screen of the running system, which the base fixture must have started
 * first. The input helpers turn window points into screen points, hand them to the host and pump,
 * so the effects can be checked when they return.
 */
#include "control_fixture.h"

#include "platform/win/system.h"

namespace wintest {

void ControlFixture::SetUp() {
    WinFixture::SetUp();
    host = pm::host::StartHeadless(pm::win::Current()->screen);
    owner = Make(HWND_DESKTOP, 10, 10, 300, 220, CLR_PALEGRAY);
    Pump();
    ClearLog();
}

// The host goes first, because it works on the screen of the system that the base fixture then
// takes down.
void ControlFixture::TearDown() {
    host->Stop();
    host.reset();
    WinFixture::TearDown();
}

HWND ControlFixture::MakeControl(PCSZ cls, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                                 PCSZ text) {
    const HWND h = WinCreateWindow(owner, cls, text, style | WS_VISIBLE, x, y, cx, cy, owner,
                                   HWND_TOP, 7, nullptr, nullptr);
    EXPECT_NE(h, 0u);
    Pump();
    ClearLog();
    return h;
}

void ControlFixture::Keys(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        std::string error;
        EXPECT_TRUE(host->Key(name, &error)) << name << ": " << error;
        Pump();
    }
}

void ControlFixture::Type(const std::string& text) {
    EXPECT_TRUE(host->Type(text));
    Pump();
}

POINTL ControlFixture::OnScreen(HWND hwnd, LONG x, LONG y) {
    POINTL p{x, y};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    return p;
}

void ControlFixture::ClickAt(HWND hwnd, LONG x, LONG y) {
    const POINTL p = OnScreen(hwnd, x, y);
    host->Click(1, p.x, p.y);
    Pump();
}

void ControlFixture::Wheel(HWND hwnd, LONG x, LONG y, int notches) {
    const POINTL p = OnScreen(hwnd, x, y);
    host->Move(p.x, p.y);
    host->Wheel(notches);
    Pump();
}

std::string ControlFixture::Text(HWND hwnd) {
    char buffer[512];
    WinQueryWindowText(hwnd, sizeof buffer, buffer);
    return buffer;
}

// With mp1 0x00040007 a WM_CONTROL yields 4, the upper half. ClearLog drops every recorded
// message, so a second call for another message finds nothing.
std::vector<USHORT> ControlFixture::Notes(ULONG msg) {
    std::vector<USHORT> out;
    for (const Record& r : Log(owner, msg)) {
        out.push_back(static_cast<USHORT>(msg == WM_CONTROL ? r.mp1 >> 16 : r.mp2 >> 16));
    }
    ClearLog();
    return out;
}

} // namespace wintest
