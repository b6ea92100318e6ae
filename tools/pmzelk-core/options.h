// The command line of pmzelk-core.
#pragma once

#include "core/types.h"

#include <cstdint>
#include <optional>
#include <string>

struct CoreOptions {
    ULONG ulSeed = 1; // the clock stands still at this second
    std::int64_t cFrames = 100;
    std::int64_t cEvery = 1;          // print every K-th frame (and every escape)
    std::string strSettingsFile;      // a 44-byte stored block instead of the defaults
    const BYTE* pbSettings = nullptr; // or such a block in memory, when not null

    // Amendments of the settings; unset ones keep the block's value.
    std::optional<SHORT> cMinTubes, cMaxTubes;
    std::optional<SHORT> usMinMass, usMaxMass;
    std::optional<USHORT> fsActiveShapes;
    std::optional<LONG> lBackgroundColor;
    std::optional<SHORT> idSpeed, idSize;
    std::optional<SHORT> fFriction, fVariableColor;
    std::optional<SHORT> cColorCycle;

    // --render: draw every frame into a picture of cx × cy pels, saved as PNG.
    std::string strRenderFile;
    int cxRender = 600;
    int cyRender = 600;
    std::optional<SHORT> fPlaid, fMemPig;

    bool fHelp = false;
};

// Fills opts from argv[1..]. On a bad option returns false with a one-line
// message (without the program name) in strError.
bool ParseOptions(int argc, const char* const argv[], CoreOptions& opts, std::string& strError);

// Writes the given amendments into SETTINGS. Fails, with a message, when they
// leave a maximum tube count or mass below its minimum.
bool AmendSettings(const CoreOptions& opts, std::string& strError);

extern const char szUsage[];
