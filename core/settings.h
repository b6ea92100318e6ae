// The user's settings and the values derived from them.
//
// SETTINGS is the one record of every choice that survives from run to run.
// Outside the program it is a 44-byte little-endian block (the user profile
// stores it verbatim); SettingsToBlock and SettingsFromBlock convert field by
// field. In memory the record is naturally aligned, every field one atomic word
// (core/shared.h), because the paint thread reads some of them while the main
// thread writes them; the 44-byte layout exists only in the serialised block.
#pragma once

#include "core/shared.h"
#include "core/types.h"

// Speed and size are kept as the ids of their menu commands.
inline constexpr SHORT IDM_SLOW = 31;
inline constexpr SHORT IDM_MEDIUM = 32;
inline constexpr SHORT IDM_FAST = 33;
inline constexpr SHORT IDM_TURBO = 34;
inline constexpr SHORT IDM_SMALL = 40;
inline constexpr SHORT IDM_REGULAR = 41;
inline constexpr SHORT IDM_LARGE = 42;
inline constexpr SHORT IDM_HUNKIN = 43;

// Shape ids; bit (id − ID_ELLIPSE) of fsActiveShapes marks a shape active.
inline constexpr USHORT ID_ELLIPSE = 50;
inline constexpr USHORT ID_RECTANGLE = 51;
inline constexpr USHORT ID_STAR = 52;
inline constexpr USHORT ID_HEXAGON = 53;
inline constexpr USHORT ID_OCTAGON = 54;
inline constexpr int C_SHAPES = 5;
inline constexpr USHORT FS_ALLSHAPES = 0x001F;

// The colour indexes (CLR_*) are the platform's, from core/types.h.
inline constexpr int C_COLORS = 16;

inline constexpr SHORT C_BODIES_MIN = 2;
inline constexpr SHORT C_BODIES_MAX = 30;

struct SETTINGSBLOCK {
    Shared<SHORT> idSpeed;         // IDM_SLOW .. IDM_TURBO
    Shared<SHORT> idSize;          // IDM_SMALL .. IDM_HUNKIN
    Shared<SHORT> cColorCycle;     // frames between recolourings; <= 0 means every frame
    Shared<LONG> lBackgroundColor; // a value of alColorTable
    Shared<SHORT> usRestartTime;   // AutoRestart delay, seconds
    Shared<SHORT> cMinTubes;       // 2 .. cMaxTubes
    Shared<SHORT> cMaxTubes;       // cMinTubes .. 30
    Shared<SHORT> usMinMass;       // 1 .. usMaxMass (10 .. 500 from the dialog)
    Shared<SHORT> usMaxMass;       // usMinMass .. 500
    Shared<USHORT> fsActiveShapes; // bits 0 to 4; bits 5 to 15 are carried, never read
    Shared<SHORT> sReserved1;      // offset 22, 1 by default, kept as read
    Shared<SHORT> fAutoRestart;
    Shared<SHORT> fPlaid;
    Shared<SHORT> fFriction;
    Shared<SHORT> fVariableColor;
    Shared<SHORT> sReserved2; // offset 32, 0 by default, kept as read
    Shared<SHORT> fPaused;
    Shared<SHORT> sReserved3; // offset 36, 1 by default, kept as read
    Shared<SHORT> fBackground;
    Shared<SHORT> fMemPig;
    Shared<SHORT> fRestartWithNewShapes;
};

// Size of the serialised block.
inline constexpr int CB_SETTINGS = 44;

extern SETTINGSBLOCK SETTINGS;

// One entry per shape id, entry k for id 50 + k; any nonzero fActive counts.
struct SHAPEENTRY {
    USHORT idShape;
    USHORT fActive;
};
extern SHAPEENTRY aShapes[C_SHAPES];

extern LONG alColorTable[C_COLORS]; // the 16 colours offered, built once
extern Shared<LONG> lBackColor;     // the window background, = SETTINGS.lBackgroundColor
extern Shared<LONG> lTimeStep;      // integration step; 2 until ApplySpeed
extern Shared<SHORT> usSizeFactor;  // figure size factor; 2 until ApplySize

void SetDefaultSettings();
void SettingsToBlock(BYTE abBlock[CB_SETTINGS]);
void SettingsFromBlock(const BYTE abBlock[CB_SETTINGS]);

// Brings a record that came from outside (a stored block, a half-finished
// edit) back within what the simulation relies on: 2 <= cMinTubes <= cMaxTubes
// <= 30, 1 <= usMinMass <= usMaxMass, at least one of bits 0 to 4 of
// fsActiveShapes (else the octagon alone). Nothing else is touched: an unknown
// speed or size is ignored by ApplySpeed/ApplySize, a colour cycle <= 0
// recolours every frame, and the reserved words, the flags and bits 5 to 15 of
// the shape mask are carried as they are.
void ClampSettings();

void InitShapeTable();
void ShapesFromMask();
void MaskFromShapes();
void InitColorTable();
void ApplySpeed();
void ApplySize();
