// The program on a headless desktop with one of its dialogs in view: finding
// the dialog and its items through the window list, clicking them, reading
// the message boxes the program shows from PM_LOG, and waiting for states.
#pragma once

#include <functional>
#include <string>

#include "window_list.h"
#include "zelk_fixture.h"

namespace zelktest {

class DialogTest : public ZelkTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Polls until pred holds, for at most 30 s.
    static bool WaitFor(const std::function<bool()>& pred);
    static pmtest::WindowList List();
    // The shown dialog (a frame on the desktop) of that id, else 0.
    static HWND Dialog(USHORT idDlg);
    // Waits until the dialog is up with the focus inside it; 0 if it never is.
    HWND WaitDialog(USHORT idDlg);
    // Waits until no dialog of that id shows and the frame is enabled again.
    bool WaitClosed(USHORT idDlg);
    static HWND Focus() { return WinQueryFocus(HWND_DESKTOP); }

    // A press and release of the button in the middle of the window (or at
    // dx, dy from its lower-left corner), on the screen.
    void ClickOn(HWND hwnd, int button = 1);
    void ClickAt(HWND hwnd, int dx, int dy, int button = 1);
    static POINTL ScreenPoint(HWND hwnd, int dx, int dy);

    // Types into the focused field over whatever is selected there.
    void Type(const char* text) {
        Host().Type(text);
        Idle();
    }
    static std::string Text(HWND hwnd);

    // What PM_LOG has recorded since the test began.
    std::string Log() const;
    // How often the log holds `line` as a whole line.
    int Logged(const std::string& line) const;
    // Waits until the log holds `line` n times.
    bool WaitLogged(const std::string& line, int n = 1);
    // Waits until a message box is up (the focus in one of its buttons).
    bool WaitBox();

  private:
    std::string log_;
};

} // namespace zelktest
