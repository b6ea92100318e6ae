// A frame as the program draws it: up to 30 figures (filled, patterned,
// outlined ellipses, rectangles and stars) on a 1024 x 768 surface with the
// centred 1200 x 1200 page, optionally each copied from the memory bitmap to
// a second surface, as in the off-screen copy mode.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/gpi/gpi.h"
#include "render/surfaces.h"

namespace {

constexpr int CX = 1024;
constexpr int CY = 768;

// A memory surface of the screen's size made and set up as the program makes
// its Memory Pig surface (render/surfaces.h), its page viewport on the
// whole bitmap.
struct Surface {
    Surface() : hps(CreateMemorySurface(0, CX, CY)) {
        SetUpSurface(hps);
        RECTL vp{0, 0, CX, CY};
        GpiSetPageViewport(hps, &vp);
    }
    ~Surface() { DestroyMemorySurface(hps); }
    HPS hps;
};

// DrawBody hands a Body to GpiSetAttrs as an area bundle, so lColor and lBackColor must stay the
// first two fields, in this order.
struct Body {
    LONG lColor;
    LONG lBackColor;
    LONG lPattern;
    int shape; // 0 ellipse, 1 rectangle, 2 star
    POINTL at;
    LONG size;
};

// The fixed seed gives the same figures for the same arguments, so runs stay comparable. Sizes go
// from 10 to maxSize + 9: 10 to 149 for 140.
std::vector<Body> Bodies(int count, LONG maxSize) {
    std::mt19937 rng(1);
    const LONG patterns[] = {PATSYM_DIAG1, PATSYM_DIAG2, PATSYM_DIAG3,   PATSYM_DIAG4,
                             PATSYM_HORIZ, PATSYM_VERT,  PATSYM_HALFTONE};
    std::vector<Body> v;
    for (int i = 0; i < count; ++i) {
        // The remainder becomes signed before 500 is subtracted; unsigned arithmetic would wrap
        // for positions below zero.
        v.push_back({static_cast<LONG>(rng() % 16),
                     static_cast<LONG>(rng() % 16),
                     patterns[rng() % 7],
                     static_cast<int>(rng() % 3),
                     {static_cast<LONG>(rng() % 1000) - 500, static_cast<LONG>(rng() % 1000) - 500},
                     static_cast<LONG>(10 + rng() % maxSize)});
    }
    return v;
}

void DrawBody(HPS hps, const Body& b) {
    GpiSetPattern(hps, b.lPattern);
    GpiSetAttrs(hps, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR, 0, const_cast<Body*>(&b));
    const LONG x = b.at.x, y = b.at.y, s = b.size, a = s / 10;
    POINTL ll{x, y}, ur{x + s, y + s};
    if (b.shape < 2) {
        GpiMove(hps, &ll);
        // Rounding axes as long as the box itself turn it into an ellipse; a zero axis keeps the
        // corners square.
        GpiBox(hps, DRO_OUTLINEFILL, &ur, s, b.shape == 0 ? s : 0);
        return;
    }
    // Tips and inner corners alternate, and the last point repeats the first to close the outline.
    // With s = 140, a is 14 and star[1] lies at (x + 42, y + 84).
    POINTL star[11] = {{x + s / 5, y + s},     {x + 3 * a, y + 6 * a}, {x, y + 4 * a},
                       {x + 4 * a, y + 4 * a}, {x + s / 2, y},         {x + 6 * a, y + 4 * a},
                       {x + s, y + 4 * a},     {x + 7 * a, y + 6 * a}, {x + 8 * a, y + s},
                       {x + s / 2, y + 7 * a}, {x + s / 5, y + s}};
    GpiMove(hps, &star[0]);
    GpiBeginPath(hps, 1);
    GpiPolyLine(hps, 11, star);
    GpiEndPath(hps);
    GpiFillPath(hps, 1, FPATH_ALTERNATE);
    GpiPolyLine(hps, 11, star);
}

void CopyBox(HPS to, HPS from, const Body& b) {
    POINTL box[3] = {{b.at.x, b.at.y}, {b.at.x + b.size, b.at.y + b.size}, {0, 0}};
    GpiConvert(from, CVTC_WORLD, CVTC_DEVICE, 2, box);
    // The converted corner is still part of the figure, but GpiBitBlt leaves out the right column
    // and top row of its target, so both grow by one pel.
    box[1].x += 1;
    box[1].y += 1;
    box[2] = box[0];
    GpiBitBlt(to, from, 3, box, ROP_SRCCOPY, BBO_IGNORE);
}

// Arguments: number of figures, largest size in world units (140 world
// units is about 120 pels across on this surface).
void BM_Frame(benchmark::State& state) {
    Surface s;
    const auto bodies = Bodies(static_cast<int>(state.range(0)), state.range(1));
    for (auto _ : state) {
        for (const Body& b : bodies) {
            DrawBody(s.hps, b);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(bodies.size()));
}
BENCHMARK(BM_Frame)->Args({30, 70})->Args({30, 140})->Args({30, 280})->Unit(
    benchmark::kMicrosecond);

void BM_FrameWithCopies(benchmark::State& state) {
    Surface mem, window;
    const auto bodies = Bodies(static_cast<int>(state.range(0)), state.range(1));
    // Each figure is copied before the next is drawn, so its box also carries what earlier figures
    // left beneath it in mem.
    for (auto _ : state) {
        for (const Body& b : bodies) {
            DrawBody(mem.hps, b);
            CopyBox(window.hps, mem.hps, b);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(bodies.size()));
}
BENCHMARK(BM_FrameWithCopies)->Args({30, 140})->Unit(benchmark::kMicrosecond);

void BM_ClearScreen(benchmark::State& state) {
    Surface s;
    // Right and top are exclusive, so this covers the whole bitmap.
    RECTL all{0, 0, CX, CY};
    for (auto _ : state) {
        WinFillRect(s.hps, &all, CLR_BLUE);
    }
    state.SetBytesProcessed(state.iterations() * CX * CY * 4);
}
BENCHMARK(BM_ClearScreen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
