// Drawing into a window beneath save-bits windows (menus, dialogs). Their
// saved pels would bring back the picture as it was when they appeared, so
// what a primitive reaches under them must no longer come back from there:
// the window beneath is painted there instead when they go.
//
// To know what the primitive reaches, it draws there too, on the screen
// under the lock, and the screen's pels there are put back at once; the
// host never sees them, as it reads the screen under the same lock.
#pragma once

#include "platform/win/system.h"

namespace pm::win {

class DrawBeneath {
  public:
    // Lock held. The clip to draw into w with: `clip` and what save-bits
    // windows above w hide of it, while their saved pels there are true.
    // `clip` itself when they hide nothing. parentClip: w draws with its
    // parent's clipping.
    const gpi::Region* Begin(System& sys, Window* w, bool parentClip, const gpi::Region* clip);
    // Lock held, after the primitive, which touched `touched` (screen
    // coordinates): puts the hidden pels back and spoils the saved bits
    // there.
    void End(System& sys, const Rect& touched);

  private:
    HWND hwnd_ = 0;
    gpi::Region hidden_; // screen coordinates
    gpi::Region clip_;
    Rect keptAt_;
    PixelBuffer kept_;
};

} // namespace pm::win
