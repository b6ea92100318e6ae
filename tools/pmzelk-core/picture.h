// The picture that `pmzelk-core --render` draws: a client surface of W × H
// pels set up as the program sets up its client window's presentation space,
// and in Memory Pig Mode a memory surface of the same size into which the
// frames go, copied box by box to the client surface.
#pragma once

#include <string>

#include "platform/base/pixels.h"

// Sets hpsClient (and, when mempig, hpsMem and SETTINGS.fMemPig) up and fills
// both with lBackColor. False with a message when a surface cannot be made.
bool OpenPicture(int cx, int cy, bool fMemPig, std::string& strError);
// What New Pattern does to the picture: both surfaces back to lBackColor.
void ClearPicture();
// The client surface's pels (for tests and the PNG).
const pm::PixelBuffer& PicturePels();
bool WritePicture(const std::string& strPath);
void ClosePicture();
