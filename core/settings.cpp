/*
 * Holds the settings record, its stored form as a byte block, and the values worked out from it:
 * shape table, colour table, time step and size factor. Changing the record does not change those
 * values. After a load or an edit, ClampSettings comes first, then ShapesFromMask, InitColorTable,
 * ApplySpeed and ApplySize carry the record over to them.
 */
#include "core/settings.h"

SETTINGSBLOCK SETTINGS;
SHAPEENTRY aShapes[C_SHAPES];
LONG alColorTable[C_COLORS];
Shared<LONG> lBackColor;
// Starts at the Medium step, so a speed that ApplySpeed does not know still leaves a usable one.
Shared<LONG> lTimeStep{2};
Shared<SHORT> usSizeFactor{2};

void SetDefaultSettings() {
    SETTINGS.idSpeed = IDM_MEDIUM;
    SETTINGS.idSize = IDM_REGULAR;
    SETTINGS.cColorCycle = 3;
    SETTINGS.lBackgroundColor = CLR_BLACK;
    SETTINGS.usRestartTime = 90;
    SETTINGS.cMinTubes = 2;
    SETTINGS.cMaxTubes = 6;
    // Equal bounds make a range of 1, so every body gets mass 100, though the random draw is still
    // used up.
    SETTINGS.usMinMass = 100;
    SETTINGS.usMaxMass = 100;
    SETTINGS.fsActiveShapes = 1 << (ID_OCTAGON - ID_ELLIPSE);
    SETTINGS.sReserved1 = 1;
    SETTINGS.fAutoRestart = 1;
    SETTINGS.fPlaid = 0;
    SETTINGS.fFriction = 0;
    SETTINGS.fVariableColor = 0;
    SETTINGS.sReserved2 = 0;
    SETTINGS.fPaused = 0;
    SETTINGS.sReserved3 = 1;
    SETTINGS.fBackground = 0;
    SETTINGS.fMemPig = 0;
    SETTINGS.fRestartWithNewShapes = 1;
}

// The block's fields in order: 16-bit words except the background colour at
// offset 6, the only 32-bit one. The in-memory record has padding before it, so
// the block is never a copy of the record.

static void PutWord(BYTE* pb, ULONG ul, int cb) {
    // Lowest byte first on any machine: 0x1234 is stored as 34 12.
    for (int i = 0; i < cb; i++) {
        pb[i] = static_cast<BYTE>(ul >> (8 * i));
    }
}

static ULONG GetWord(const BYTE* pb, int cb) {
    ULONG ul = 0;
    for (int i = 0; i < cb; i++) {
        ul |= static_cast<ULONG>(pb[i]) << (8 * i);
    }
    return ul;
}

static void PutShort(BYTE* pb, SHORT s) {
    PutWord(pb, static_cast<USHORT>(s), 2);
}
// The two bytes are read back as a signed word, so FF FF gives −1.
static SHORT GetShort(const BYTE* pb) {
    return static_cast<SHORT>(GetWord(pb, 2));
}

// The offsets are the stored format and must match SettingsFromBlock one for one. Twenty words and
// one 32-bit colour make 44 bytes.
void SettingsToBlock(BYTE abBlock[CB_SETTINGS]) {
    PutShort(abBlock + 0, SETTINGS.idSpeed);
    PutShort(abBlock + 2, SETTINGS.idSize);
    PutShort(abBlock + 4, SETTINGS.cColorCycle);
    PutWord(abBlock + 6, static_cast<ULONG>(SETTINGS.lBackgroundColor.Load()), 4);
    PutShort(abBlock + 10, SETTINGS.usRestartTime);
    PutShort(abBlock + 12, SETTINGS.cMinTubes);
    PutShort(abBlock + 14, SETTINGS.cMaxTubes);
    PutShort(abBlock + 16, SETTINGS.usMinMass);
    PutShort(abBlock + 18, SETTINGS.usMaxMass);
    PutWord(abBlock + 20, SETTINGS.fsActiveShapes, 2);
    PutShort(abBlock + 22, SETTINGS.sReserved1);
    PutShort(abBlock + 24, SETTINGS.fAutoRestart);
    PutShort(abBlock + 26, SETTINGS.fPlaid);
    PutShort(abBlock + 28, SETTINGS.fFriction);
    PutShort(abBlock + 30, SETTINGS.fVariableColor);
    PutShort(abBlock + 32, SETTINGS.sReserved2);
    PutShort(abBlock + 34, SETTINGS.fPaused);
    PutShort(abBlock + 36, SETTINGS.sReserved3);
    PutShort(abBlock + 38, SETTINGS.fBackground);
    PutShort(abBlock + 40, SETTINGS.fMemPig);
    PutShort(abBlock + 42, SETTINGS.fRestartWithNewShapes);
}

// Takes the values as they are, with no range check, and leaves the tables, the step and the size
// factor alone.
void SettingsFromBlock(const BYTE abBlock[CB_SETTINGS]) {
    SETTINGS.idSpeed = GetShort(abBlock + 0);
    SETTINGS.idSize = GetShort(abBlock + 2);
    SETTINGS.cColorCycle = GetShort(abBlock + 4);
    SETTINGS.lBackgroundColor = static_cast<LONG>(GetWord(abBlock + 6, 4));
    SETTINGS.usRestartTime = GetShort(abBlock + 10);
    SETTINGS.cMinTubes = GetShort(abBlock + 12);
    SETTINGS.cMaxTubes = GetShort(abBlock + 14);
    SETTINGS.usMinMass = GetShort(abBlock + 16);
    SETTINGS.usMaxMass = GetShort(abBlock + 18);
    SETTINGS.fsActiveShapes = static_cast<USHORT>(GetWord(abBlock + 20, 2));
    SETTINGS.sReserved1 = GetShort(abBlock + 22);
    SETTINGS.fAutoRestart = GetShort(abBlock + 24);
    SETTINGS.fPlaid = GetShort(abBlock + 26);
    SETTINGS.fFriction = GetShort(abBlock + 28);
    SETTINGS.fVariableColor = GetShort(abBlock + 30);
    SETTINGS.sReserved2 = GetShort(abBlock + 32);
    SETTINGS.fPaused = GetShort(abBlock + 34);
    SETTINGS.sReserved3 = GetShort(abBlock + 36);
    SETTINGS.fBackground = GetShort(abBlock + 38);
    SETTINGS.fMemPig = GetShort(abBlock + 40);
    SETTINGS.fRestartWithNewShapes = GetShort(abBlock + 42);
}

static SHORT ClampShort(SHORT s, SHORT sLow, SHORT sHigh) {
    return s < sLow ? sLow : s > sHigh ? sHigh : s;
}

void ClampSettings() {
    // The minimum is clamped first because it is the lower bound for the maximum: 40 and 5 become
    // 30 and 30.
    SETTINGS.cMinTubes = ClampShort(SETTINGS.cMinTubes, C_BODIES_MIN, C_BODIES_MAX);
    SETTINGS.cMaxTubes = ClampShort(SETTINGS.cMaxTubes, SETTINGS.cMinTubes, C_BODIES_MAX);
    // Masses are divisors; the upper bound is the word's own.
    SETTINGS.usMinMass = ClampShort(SETTINGS.usMinMass, 1, INT16_MAX);
    SETTINGS.usMaxMass = ClampShort(SETTINGS.usMaxMass, SETTINGS.usMinMass, INT16_MAX);
    // Bits outside the five shapes do not count as a choice; without a real one the octagon is
    // switched on, so a pattern has a shape to draw.
    if ((SETTINGS.fsActiveShapes & FS_ALLSHAPES) == 0) {
        SETTINGS.fsActiveShapes = SETTINGS.fsActiveShapes | (1 << (ID_OCTAGON - ID_ELLIPSE));
    }
}

// Entry k must hold ID_ELLIPSE + k, since ShapesFromMask ties entry k to bit k of the mask.
void InitShapeTable() {
    for (int k = 0; k < C_SHAPES; k++) {
        aShapes[k].idShape = static_cast<USHORT>(ID_ELLIPSE + k);
    }
}

void ShapesFromMask() {
    for (int k = 0; k < C_SHAPES; k++) {
        // Keeps the bit itself, not 1: entry 2 gets 4 when active. Test it for nonzero only.
        aShapes[k].fActive = static_cast<USHORT>(SETTINGS.fsActiveShapes & (1 << k));
    }
}

// The reverse of ShapesFromMask. It replaces the whole mask, and with no shape active leaves 0,
// which ClampSettings then mends.
void MaskFromShapes() {
    USHORT fs = 0;
    for (const SHAPEENTRY& shape : aShapes) {
        // An id outside the table (the table not built yet) has no bit.
        if (shape.fActive && shape.idShape >= ID_ELLIPSE && shape.idShape <= ID_OCTAGON) {
            fs |= static_cast<USHORT>(1 << (shape.idShape - ID_ELLIPSE));
        }
    }
    SETTINGS.fsActiveShapes = fs;
}

// Each entry is its own index except 0, 7 and 8, which are set after the loop so that it cannot
// overwrite them. The background colour is taken over here too, so the settings must be filled in
// first.
void InitColorTable() {
    for (int i = 1; i < C_COLORS; i++) {
        alColorTable[i] = i;
    }
    alColorTable[0] = CLR_WHITE;
    alColorTable[7] = CLR_BLACK;
    alColorTable[8] = CLR_RED;
    lBackColor = SETTINGS.lBackgroundColor;
}

// IntegrateBodies multiplies by the step twice, for velocity and for position. From velocity 10
// and acceleration 3, step 6 gives velocity 28 and moves the body 168.
void ApplySpeed() {
    switch (SETTINGS.idSpeed) {
        case IDM_SLOW:
            lTimeStep = 1;
            break;
        case IDM_MEDIUM:
            lTimeStep = 2;
            break;
        case IDM_FAST:
            lTimeStep = 4;
            break;
        case IDM_TURBO:
            lTimeStep = 6;
            break;
        default: // only a stored block brings another value; keep the step
            break;
    }
}

void ApplySize() {
    // Read once, so the range test and the sum see the same value.
    SHORT idSize = SETTINGS.idSize;
    if (idSize >= IDM_SMALL && idSize <= IDM_HUNKIN) {
        // Counts up from 1 at IDM_SMALL, which relies on the size ids being consecutive. An id
        // outside the range keeps the old factor.
        usSizeFactor = static_cast<SHORT>(idSize - IDM_SMALL + 1);
    }
}
