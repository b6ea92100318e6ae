// Icon 10: a little trail of tubes, each drawn over the last and nearer.
#include "resources/resources.h"

namespace {

// There must be 32 strings of 32 characters each, to match the size given in iconZelk. A comma
// left out between two strings would silently join them into one row. A blank is not among the
// letters of "kbcgyr", so it names no colour.
const char* const apszIconRows[] = {
    "                                ", "                                ",
    "                                ", "                       kkkkkk   ",
    "                    kkkrrrrrrk  ", "                  kkkkrrrrrrrrk ",
    "                 kkkykrrrrrrrrk ", "               kkkkyykrrrrrrrrk ",
    "              kkkykyykrrrrrrrrk ", "             kkgkykyykrrrrrrrrk ",
    "            kkkgkykkykrrrrrrrrk ", "           kkgkgkyykyykrrrrrrk  ",
    "           kggkggkyykkykkkkkk   ", "         kkkggkkggkkkkkkk       ",
    "         kckkggkkkkk            ", "         kcckkggkk              ",
    "       kkkccckkkk               ", "       kckkccck                 ",
    "      kccckkkk                  ", "       kccck                    ",
    "     kkkkckk                    ", "    kbbbkkk                     ",
    "    kbbbk                       ", "    kkbbk                       ",
    "  kkkkkk                        ", "  kbbk                          ",
    "  kbbk                          ", "  kkkk                          ",
    "                                ", "                                ",
    "                                ", "                                ",
};

// Runs parallel to the letters "kbcgyr" in iconZelk: k is entry 0, black, and r is entry 5, red.
// No count is stored, so a new colour needs its letter and its entry at the same place in both.
const LONG alIconColors[] = {CLR_BLACK, CLR_BLUE, CLR_CYAN, CLR_GREEN, CLR_YELLOW, CLR_RED};

} // namespace

const ICONDATA iconZelk = {32, 32, apszIconRows, "kbcgyr", alIconColors};
