/*
 * Checks the settings record from its stored bytes to the values the simulation uses. Bytes pass
 * through SettingsFromBlock and SettingsToBlock, ClampSettings brings the record within its
 * limits, and further functions derive the shape, colour, speed and size globals from it. The
 * tests write straight into SETTINGS and aShapes, and the fixture puts the defaults back before
 * each one. A derived global follows a change in SETTINGS only once its function is called, so the
 * tests make those calls themselves.
 */
#include "core/settings.h"

#include "core/gravity.h"
#include "tests/core/world_fixture.h"

#include <array>
#include <vector>

namespace {

using Block = std::array<BYTE, CB_SETTINGS>;

Block ToBlock() {
    Block ab{};
    SettingsToBlock(ab.data());
    return ab;
}

// The block as the profile stores it, written out byte by byte.
Block LittleEndian(std::initializer_list<std::pair<int, ULONG>> aWords) {
    Block ab{};
    int ib = 0;
    for (auto [cb, ul] : aWords) {
        for (int i = 0; i < cb; i++) {
            // The lowest byte goes first whatever the host's byte order: 90, or 0x5A, with a width
            // of 2 becomes 5A 00.
            ab[ib++] = BYTE(ul >> (8 * i));
        }
    }
    EXPECT_EQ(ib, CB_SETTINGS);
    return ab;
}

using SettingsTest = WorldTest;

TEST_F(SettingsTest, DefaultsAreAMediumRegularBlackWorldOfOctagons) {
    EXPECT_EQ(SETTINGS.idSpeed, IDM_MEDIUM);
    EXPECT_EQ(SETTINGS.idSize, IDM_REGULAR);
    EXPECT_EQ(lTimeStep, 2);
    EXPECT_EQ(usSizeFactor, 2);
    EXPECT_EQ(SETTINGS.cColorCycle, 3);
    EXPECT_EQ(SETTINGS.lBackgroundColor, CLR_BLACK);
    EXPECT_EQ(lBackColor, CLR_BLACK);
    EXPECT_EQ(SETTINGS.usRestartTime, 90);
    EXPECT_EQ(SETTINGS.cMinTubes, 2);
    EXPECT_EQ(SETTINGS.cMaxTubes, 6);
    EXPECT_EQ(SETTINGS.usMinMass, 100);
    EXPECT_EQ(SETTINGS.usMaxMass, 100);
    EXPECT_EQ(SETTINGS.fsActiveShapes, 16);
    EXPECT_EQ(SETTINGS.fAutoRestart, 1);
    EXPECT_EQ(SETTINGS.fPlaid, 0);
    EXPECT_EQ(SETTINGS.fFriction, 0);
    EXPECT_EQ(SETTINGS.fVariableColor, 0);
    EXPECT_EQ(SETTINGS.fPaused, 0);
    EXPECT_EQ(SETTINGS.fBackground, 0);
    EXPECT_EQ(SETTINGS.fMemPig, 0);
    EXPECT_EQ(SETTINGS.fRestartWithNewShapes, 1);
}

TEST_F(SettingsTest, DefaultBlockHasEveryFieldAtItsOffset) {
    // Each pair is a width and a value, in stored order: twenty fields of 2 bytes and the colour
    // of 4 make 44. The offsets follow from the widths, so the colour starts at 2 + 2 + 2 = 6.
    Block abExpected =
        LittleEndian({{2, 32},  {2, 41},  {2, 3},  {4, ULONG(-1)}, {2, 90}, {2, 2}, {2, 6},
                      {2, 100}, {2, 100}, {2, 16}, {2, 1},         {2, 1},  {2, 0}, {2, 0},
                      {2, 0},   {2, 0},   {2, 0},  {2, 1},         {2, 0},  {2, 0}, {2, 1}});
    EXPECT_EQ(ToBlock(), abExpected);
}

TEST_F(SettingsTest, BlockIsLittleEndianWithTheColourAtSix) {
    SETTINGS.lBackgroundColor = 0x12345678;
    SETTINGS.cColorCycle = -2; // 0xFFFE
    SETTINGS.fsActiveShapes = 0xABCD;
    Block ab = ToBlock();
    EXPECT_EQ((std::vector<BYTE>(ab.begin() + 4, ab.begin() + 10)),
              (std::vector<BYTE>{0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(ab[20], 0xCD);
    EXPECT_EQ(ab[21], 0xAB);
}

TEST_F(SettingsTest, AnyBlockRoundTripsUnchangedReservedWordsIncluded) {
    Block ab;
    for (int i = 0; i < CB_SETTINGS; i++) {
        ab[i] = BYTE(0x9D * i + 0x31); // no two words alike, high bits set
    }
    SettingsFromBlock(ab.data());
    EXPECT_EQ(ToBlock(), ab);

    // Reserved words read back as stored, not as their defaults.
    EXPECT_EQ(SETTINGS.sReserved1, SHORT(ab[22] | ab[23] << 8));
    EXPECT_EQ(SETTINGS.sReserved2, SHORT(ab[32] | ab[33] << 8));
    // The cast matters when the high bit is set: bytes 0x45 and 0xE2 make 0xE245, which as a SHORT
    // is -7611, like the signed field.
    EXPECT_EQ(SETTINGS.sReserved3, SHORT(ab[36] | ab[37] << 8));
}

// Entry k takes the value of bit k itself rather than 1: the low five bits of 0xFFE5 are 00101, so
// entry 0 gets 1, entry 2 gets 4 and the others 0.
TEST_F(SettingsTest, ShapeMaskToTable) {
    struct {
        USHORT fs;
        std::array<USHORT, 5> afActive;
    } aCases[] = {
        {16, {0, 0, 0, 0, 16}},
        {31, {1, 2, 4, 8, 16}},
        {0xFFE5, {1, 0, 4, 0, 0}}, // bits 5 to 15 are ignored
    };
    for (const auto& c : aCases) {
        SETTINGS.fsActiveShapes = c.fs;
        ShapesFromMask();
        for (int k = 0; k < C_SHAPES; k++) {
            EXPECT_EQ(aShapes[k].fActive, c.afActive[k]) << "mask " << c.fs << " entry " << k;
            EXPECT_EQ(aShapes[k].idShape, ID_ELLIPSE + k);
        }
    }
}

TEST_F(SettingsTest, TableToMaskDropsHighBitsAndTakesAnyNonzeroFlag) {
    SETTINGS.fsActiveShapes = 0xFFE5;
    ShapesFromMask();
    MaskFromShapes();
    EXPECT_EQ(SETTINGS.fsActiveShapes, 0x05);

    aShapes[3].fActive = 7; // the dialog may store any nonzero value
    // The bit comes from the entry's position, not from the flag: 7 in entry 3 adds 0x08, and 0x05
    // becomes 0x0D.
    MaskFromShapes();
    EXPECT_EQ(SETTINGS.fsActiveShapes, 0x0D);
}

TEST_F(SettingsTest, InitShapeTableLeavesFlagsAlone) {
    aShapes[2].fActive = 99;
    aShapes[2].idShape = 0;
    InitShapeTable();
    EXPECT_EQ(aShapes[2].idShape, ID_STAR);
    EXPECT_EQ(aShapes[2].fActive, 99);
}

TEST_F(SettingsTest, ColourTable) {
    SETTINGS.lBackgroundColor = 13;
    InitColorTable();
    // Entry i holds i except at 0, 7 and 8, which hold -2, -1 and 2. The background of 13 shows up
    // in lBackColor, not in the table.
    const LONG alExpected[C_COLORS] = {-2, 1, 2, 3, 4, 5, 6, -1, 2, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < C_COLORS; i++) {
        EXPECT_EQ(alColorTable[i], alExpected[i]) << "entry " << i;
    }
    EXPECT_EQ(lBackColor, 13);
}

TEST_F(SettingsTest, SpeedAndSizeIgnoreValuesOutsideTheirLists) {
    struct {
        SHORT id;
        LONG lBefore, lAfter;
    } aSpeeds[] = {{31, 2, 1}, {32, 6, 2}, {33, 2, 4}, {34, 2, 6}, {40, 4, 4}, {30, 1, 1}};
    // In the rows with a known id the value before differs from the one after, so a call that did
    // nothing would fail; the last two rows expect it untouched.
    for (auto c : aSpeeds) {
        lTimeStep = c.lBefore;
        SETTINGS.idSpeed = c.id;
        ApplySpeed();
        EXPECT_EQ(lTimeStep, c.lAfter) << "speed " << c.id;
    }
    struct {
        SHORT id;
        SHORT sBefore, sAfter;
    } aSizes[] = {{40, 2, 1}, {41, 4, 2}, {42, 2, 3}, {43, 2, 4}, {32, 3, 3}, {44, 1, 1}};
    for (auto c : aSizes) {
        usSizeFactor = c.sBefore;
        SETTINGS.idSize = c.id;
        ApplySize();
        EXPECT_EQ(usSizeFactor, c.sAfter) << "size " << c.id;
    }
}

struct HostileCase {
    SHORT cMin, cMax, usMin, usMax;
    USHORT fs;
    SHORT cMinAfter, cMaxAfter, usMinAfter, usMaxAfter;
    USHORT fsAfter;
};

// The minimum wins over the maximum: 10 and 5 become 10 and 10, not 5 and 5. A mask with none of
// its low five bits set gains 16, as in 0xFFE0 | 0x10 = 0xFFF0.
const HostileCase aHostile[] = {
    // counts: too many, min above max, below 2, negative, both beyond 30
    {2, 99, 100, 100, 16, 2, 30, 100, 100, 16},
    {10, 5, 100, 100, 16, 10, 10, 100, 100, 16},
    {0, 1, 100, 100, 16, 2, 2, 100, 100, 16},
    {-32768, -1, 100, 100, 16, 2, 2, 100, 100, 16},
    {31, 32767, 100, 100, 16, 30, 30, 100, 100, 16},
    // masses: zero, negative, min above max
    {2, 6, 0, 0, 16, 2, 6, 1, 1, 16},
    {2, 6, -5, -100, 16, 2, 6, 1, 1, 16},
    {2, 6, 500, 10, 16, 2, 6, 500, 500, 16},
    {2, 6, 1, 32767, 16, 2, 6, 1, 32767, 16},
    // no active shape: the octagon, high bits kept
    {2, 6, 100, 100, 0, 2, 6, 100, 100, 16},
    {2, 6, 100, 100, 0xFFE0, 2, 6, 100, 100, 0xFFF0},
};

TEST_F(SettingsTest, HostileBlocksAreBroughtWithinTheInvariants) {
    for (const HostileCase& c : aHostile) {
        SETTINGS.cMinTubes = c.cMin;
        SETTINGS.cMaxTubes = c.cMax;
        SETTINGS.usMinMass = c.usMin;
        SETTINGS.usMaxMass = c.usMax;
        SETTINGS.fsActiveShapes = c.fs;
        ClampSettings();
        EXPECT_EQ(SETTINGS.cMinTubes, c.cMinAfter) << c.cMin << ".." << c.cMax;
        EXPECT_EQ(SETTINGS.cMaxTubes, c.cMaxAfter) << c.cMin << ".." << c.cMax;
        EXPECT_EQ(SETTINGS.usMinMass, c.usMinAfter) << c.usMin << ".." << c.usMax;
        EXPECT_EQ(SETTINGS.usMaxMass, c.usMaxAfter) << c.usMin << ".." << c.usMax;
        EXPECT_EQ(SETTINGS.fsActiveShapes, c.fsAfter) << "shapes " << c.fs;
    }
}

TEST_F(SettingsTest, ClampedHostileBlocksMakeAndStepPatternsSafely) {
    for (const HostileCase& c : aHostile) {
        SETTINGS.cMinTubes = c.cMin;
        SETTINGS.cMaxTubes = c.cMax;
        SETTINGS.usMinMass = c.usMin;
        SETTINGS.usMaxMass = c.usMax;
        SETTINGS.fsActiveShapes = c.fs;
        ClampSettings();
        // The shape table must be rebuilt after the clamp, or it would still hold the shapes from
        // before it.
        Derive();
        // The loop variable is the clock the fixture hands out through pfnCalendarTime, so each
        // round sees a different time; the next SetUp puts it back to 1.
        for (ulTestTime = 0; ulTestTime < 200; ulTestTime++) {
            NewPattern();
            ASSERT_GE(cBodies, c.cMinAfter);
            ASSERT_LE(cBodies, c.cMaxAfter);
            for (int i = 0; i < cBodies; i++) {
                ASSERT_GE(aBodies[i].lMass, c.usMinAfter);
                ASSERT_LE(aBodies[i].lMass, c.usMaxAfter);
                // The distance of the id from ID_ELLIPSE is the bit number in the mask, so with 16
                // only an id four above it passes.
                ASSERT_TRUE(c.fsAfter & (1 << (aBodies[i].idShape - ID_ELLIPSE)));
            }
            GravityStep();
        }
    }
}

TEST_F(SettingsTest, ClampCarriesWhatIsNotAnInvariant) {
    SETTINGS.idSpeed = 99;
    SETTINGS.idSize = -4;
    SETTINGS.cColorCycle = -7;
    SETTINGS.sReserved1 = -1;
    SETTINGS.sReserved2 = 12345;
    SETTINGS.sReserved3 = 0;
    SETTINGS.fPlaid = 5;
    // Bit 0 keeps one shape active, so the clamp has no cause to add the octagon, and the ignored
    // bits 13 and 15 must survive.
    SETTINGS.fsActiveShapes = 0xA001;
    Block abBefore = ToBlock();
    ClampSettings();
    EXPECT_EQ(ToBlock(), abBefore);
}

} // namespace
