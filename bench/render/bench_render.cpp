// One frame of 30 bodies drawn by DrawBodies on a 1200 x 1200 surface, for the
// size factors 2 and 4, with and without Plaid and with and without Memory
// Pig, beside cairo drawing the same figures and beside the floor: the same
// frame's pel stores recorded once and replayed as plain fills and copies
// (floor.h). Then the frame as the program draws it, through a window onto
// the screen with the SDL host's dirty tracking (program_frame.h).
//
// The world: the defaults with 30 tubes and all five shapes, the clock fixed
// at second 1, then C_WARMUP_STEPS gravity steps so the bodies have left the
// starting cluster (+/- 256 units) as in a running program: after 200 steps
// 29 of the 30 are in view, spread over about -730 .. 440 by -260 .. 750, and
// none has escaped. Every iteration draws that same frame again (no step in
// between), so every iteration does the same work.
//
// Pels a frame writes: each visible figure is drawn alone, once on a surface
// cleared to black and once on one cleared to white; a pel counts when either
// run changed it (a figure paints every pel it covers, whatever was there).
// Summed over the figures this counts overdraw and leaves out what the surface
// clips. Memory Pig copies each figure's box on top; those pels are not counted.
//
// The cairo peer gets the figures ready made: the device box of ProjectBody,
// the polygons' vertices as the real DrawShape computed them, the colours and
// an 8 x 8 repeating surface for each body's Plaid pattern. Per frame it only
// fills and outlines (antialias off, even-odd fill, 1-pel black line) and, for
// Memory Pig, copies each box from a second image surface. The summary shows
// how near its picture comes to ours: its pel counts and the pels in which the
// two frames differ.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/render/floor.h"
#include "bench/render/program_frame.h"
#include "bench/render/summary.h"
#include "bench/world.h"
#include "core/bodies.h"
#include "core/gravity.h"
#include "core/pattern.h"
#include "core/settings.h"
#include "platform/gpi/colors.h"
#include "platform/gpi/patterns.h"
#include "render/drawbodies.h"
#include "render/shapes.h"
#include "render/surfaces.h"
#include "tools/pmzelk-core/picture.h"

namespace {

constexpr int CX = 1200;
constexpr int CY = 1200;
constexpr int C_WARMUP_STEPS = 200;

// The world after the warm-up, put back before every case.
BODY abodyStart[C_BODIES_MAX];
SHORT cBodiesStart = 0;

bool StartWorld() {
    StartBenchWorld(C_BODIES_MAX);
    for (int i = 0; i < C_WARMUP_STEPS; i++) {
        GravityStep();
        if (fEscaped) {
            std::fprintf(stderr, "bench_render: a body escaped in warm-up step %d\n", i + 1);
            return false;
        }
    }
    std::copy(aBodies, aBodies + C_BODIES_MAX, abodyStart);
    cBodiesStart = cBodies;
    return true;
}

struct CASE {
    SHORT idSize; // IDM_REGULAR: factor 2, IDM_HUNKIN: factor 4
    bool fPlaid;
    bool fMemPig;
};
const CASE aCases[] = {
    {IDM_REGULAR, false, false}, {IDM_REGULAR, true, false}, {IDM_REGULAR, false, true},
    {IDM_REGULAR, true, true},   {IDM_HUNKIN, false, false}, {IDM_HUNKIN, true, false},
    {IDM_HUNKIN, false, true},   {IDM_HUNKIN, true, true},
};

int SizeFactorOf(const CASE& c) {
    return c.idSize - IDM_SMALL + 1;
}

std::string NameOf(const CASE& c) {
    return "size:" + std::to_string(SizeFactorOf(c)) + "/plaid:" + std::to_string(c.fPlaid) +
           "/mempig:" + std::to_string(c.fMemPig);
}

void SetCase(const CASE& c) {
    std::copy(abodyStart, abodyStart + C_BODIES_MAX, aBodies);
    cBodies = cBodiesStart;
    SETTINGS.idSize = c.idSize;
    ApplySize();
    SETTINGS.fPlaid = c.fPlaid ? 1 : 0;
}

// ---- the figures as cairo gets them ----

struct FIGURE {
    USHORT idShape;
    pm::Point ptLL, ptUR; // device pels, y upward, both included
    std::vector<pm::Point> aptVertices;
    std::uint32_t rgbFore, rgbBack;
    LONG lPattern;
};

// One unit per pel: the page is as large as the surface.
static_assert(CX == 1200 && CY == 1200);
pm::Point DeviceOf(const POINTL& ptl) {
    return {ptl.x + 600, ptl.y + 600};
}

std::vector<FIGURE> FiguresOf(const CASE& c) {
    SetCase(c);
    std::vector<FIGURE> afig;
    std::string strError;
    if (!OpenPicture(CX, CY, false, strError)) {
        std::fprintf(stderr, "bench_render: %s\n", strError.c_str());
        return afig;
    }
    for (SHORT i = 0; i < cBodies; i++) {
        const BODY& body = aBodies[i];
        PROJECTION p = ProjectBody(&body);
        if (!p.fVisible) {
            continue;
        }
        FIGURE fig{};
        fig.idShape = body.idShape;
        fig.ptLL = DeviceOf(p.aptl[0]);
        fig.ptUR = DeviceOf(p.aptl[1]);
        fig.lPattern = body.lPattern;
        pm::gpi::ResolveColor(body.lColor, pm::gpi::ColorRole::Foreground, fig.rgbFore);
        pm::gpi::ResolveColor(body.lBackColor, pm::gpi::ColorRole::Background, fig.rgbBack);
        // The real vertex arithmetic: draw it once and keep what it left.
        DrawShape(hpsClient, p.aptl, body.idShape, p.lSize);
        int cVertices = body.idShape == ID_STAR      ? 11
                        : body.idShape == ID_HEXAGON ? 7
                        : body.idShape == ID_OCTAGON ? 9
                                                     : 0;
        for (int k = 0; k < cVertices; k++) {
            fig.aptVertices.push_back(DeviceOf(aptlShape[k]));
        }
        afig.push_back(fig);
    }
    ClosePicture();
    return afig;
}

double CairoX(int x) {
    return x + 0.5;
}
// Cairo's rows run top-down.
double CairoY(int y) {
    return CY - 1 - y + 0.5;
}

// The body's fill: the pattern in its two colours when Plaid is on (our
// patterns are aligned to device (0, 0) at the bottom), else its background
// colour, as PATSYM_NOSHADE shows.
cairo_pattern_t* CreateFill(const FIGURE& fig, bool fPlaid) {
    auto Channel = [](std::uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; };
    const pm::gpi::PatternBits* pbits = fPlaid ? pm::gpi::FindPattern(fig.lPattern) : nullptr;
    if (!pbits) {
        return cairo_pattern_create_rgb(Channel(fig.rgbBack, 16), Channel(fig.rgbBack, 8),
                                        Channel(fig.rgbBack, 0));
    }
    cairo_surface_t* psurf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
    cairo_surface_flush(psurf);
    unsigned char* pbData = cairo_image_surface_get_data(psurf);
    const int cbStride = cairo_image_surface_get_stride(psurf);
    for (int t = 0; t < 8; t++) {
        const std::uint8_t bRow = pbits->rows[((CY - 1 - t) % 8 + 8) % 8];
        auto* prow = reinterpret_cast<std::uint32_t*>(pbData + t * cbStride);
        for (int x = 0; x < 8; x++) {
            prow[x] = (bRow & (0x80 >> x)) ? fig.rgbFore : fig.rgbBack;
        }
    }
    cairo_surface_mark_dirty(psurf);
    cairo_pattern_t* ppat = cairo_pattern_create_for_surface(psurf);
    cairo_surface_destroy(psurf);
    cairo_pattern_set_extend(ppat, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(ppat, CAIRO_FILTER_NEAREST);
    return ppat;
}

class CairoPicture {
  public:
    CairoPicture(const std::vector<FIGURE>& afig, bool fPlaid, bool fMemPig)
        : afig_(afig), fMemPig_(fMemPig) {
        psurfClient_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, CX, CY);
        pcrClient_ = cairo_create(psurfClient_);
        cairo_set_operator(pcrClient_, CAIRO_OPERATOR_SOURCE);
        if (fMemPig) {
            psurfMem_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, CX, CY);
            pcrMem_ = cairo_create(psurfMem_);
        }
        cairo_t* pcr = Target();
        cairo_set_antialias(pcr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(pcr, 1.0);
        cairo_set_fill_rule(pcr, CAIRO_FILL_RULE_EVEN_ODD);
        ppatBlack_ = cairo_pattern_create_rgb(0, 0, 0);
        for (const FIGURE& fig : afig_) {
            appatFill_.push_back(CreateFill(fig, fPlaid));
        }
    }
    ~CairoPicture() {
        for (cairo_pattern_t* ppat : appatFill_) {
            cairo_pattern_destroy(ppat);
        }
        cairo_pattern_destroy(ppatBlack_);
        if (pcrMem_) {
            cairo_destroy(pcrMem_);
            cairo_surface_destroy(psurfMem_);
        }
        cairo_destroy(pcrClient_);
        cairo_surface_destroy(psurfClient_);
    }
    CairoPicture(const CairoPicture&) = delete;
    CairoPicture& operator=(const CairoPicture&) = delete;

    void Clear(std::uint32_t rgb) {
        for (cairo_surface_t* psurf : {psurfClient_, psurfMem_}) {
            if (!psurf) {
                continue;
            }
            cairo_surface_flush(psurf);
            unsigned char* pbData = cairo_image_surface_get_data(psurf);
            const int cbStride = cairo_image_surface_get_stride(psurf);
            for (int r = 0; r < CY; r++) {
                auto* prow = reinterpret_cast<std::uint32_t*>(pbData + r * cbStride);
                std::fill(prow, prow + CX, rgb);
            }
            cairo_surface_mark_dirty(psurf);
        }
    }

    void DrawFrame() {
        for (size_t i = 0; i < afig_.size(); i++) {
            DrawFigure(i);
        }
    }

    void DrawFigure(size_t i) {
        const FIGURE& fig = afig_[i];
        cairo_t* pcr = Target();
        const int x0 = fig.ptLL.x, y0 = fig.ptLL.y, x1 = fig.ptUR.x, y1 = fig.ptUR.y;
        switch (fig.idShape) {
            case ID_ELLIPSE:
                cairo_save(pcr);
                cairo_translate(pcr, (CairoX(x0) + CairoX(x1)) / 2, (CairoY(y0) + CairoY(y1)) / 2);
                cairo_scale(pcr, (x1 - x0) / 2.0, (y1 - y0) / 2.0);
                cairo_arc(pcr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(pcr);
                break;
            case ID_RECTANGLE:
                cairo_rectangle(pcr, CairoX(x0), CairoY(y1), x1 - x0, y1 - y0);
                break;
            default:
                for (const pm::Point& pt : fig.aptVertices) {
                    cairo_line_to(pcr, CairoX(pt.x), CairoY(pt.y));
                }
                cairo_close_path(pcr);
                break;
        }
        cairo_set_source(pcr, appatFill_[i]);
        cairo_fill_preserve(pcr);
        cairo_set_source(pcr, ppatBlack_);
        cairo_stroke(pcr);
        if (fMemPig_) {
            cairo_set_source_surface(pcrClient_, psurfMem_, 0, 0);
            cairo_rectangle(pcrClient_, x0, CY - 1 - y1, x1 - x0 + 1, y1 - y0 + 1);
            cairo_fill(pcrClient_);
        }
    }

    // The client's pel at device (x, y), y upward.
    std::uint32_t PelAt(int x, int y) {
        cairo_surface_flush(psurfClient_);
        const unsigned char* pbData = cairo_image_surface_get_data(psurfClient_);
        const int cbStride = cairo_image_surface_get_stride(psurfClient_);
        return reinterpret_cast<const std::uint32_t*>(pbData + (CY - 1 - y) * cbStride)[x] &
               0x00FFFFFFu;
    }

  private:
    cairo_t* Target() { return fMemPig_ ? pcrMem_ : pcrClient_; }

    const std::vector<FIGURE>& afig_;
    bool fMemPig_;
    cairo_surface_t* psurfClient_ = nullptr;
    cairo_t* pcrClient_ = nullptr;
    cairo_surface_t* psurfMem_ = nullptr;
    cairo_t* pcrMem_ = nullptr;
    cairo_pattern_t* ppatBlack_ = nullptr;
    std::vector<cairo_pattern_t*> appatFill_;
};

// ---- counting pels ----

// Pels that differ from `rgb`, with the pel reader pelAt(x, y).
template <class PelAt>
std::vector<bool> ChangedFrom(std::uint32_t rgb, PelAt pelAt) {
    std::vector<bool> af(static_cast<size_t>(CX) * CY);
    for (int y = 0; y < CY; y++) {
        for (int x = 0; x < CX; x++) {
            af[static_cast<size_t>(y) * CX + x] = (pelAt(x, y) & 0x00FFFFFFu) != rgb;
        }
    }
    return af;
}

long CountEither(const std::vector<bool>& afA, const std::vector<bool>& afB) {
    long c = 0;
    for (size_t i = 0; i < afA.size(); i++) {
        c += (afA[i] || afB[i]) ? 1 : 0;
    }
    return c;
}

struct PELCOUNT {
    long cWritten = 0;                 // summed over the figures drawn alone
    long cDistinct = 0;                // covered by the whole frame
    std::vector<std::uint32_t> aFrame; // the frame on lBackColor, bottom row first
};

// Our pels, through the real DrawFrame (one body at a time for the sum).
PELCOUNT CountOurPels(const CASE& c) {
    SetCase(c);
    PELCOUNT count;
    std::string strError;
    if (!OpenPicture(CX, CY, false, strError)) {
        return count;
    }
    const pm::PixelBuffer& pels = PicturePels();
    auto pelAt = [&pels](int x, int y) { return pels.At(x, y); };
    RECTL rAll{0, 0, CX, CY};
    // first < 0: the whole frame.
    auto Changed = [&](SHORT iFirst, LONG lClear) {
        WinFillRect(hpsClient, &rAll, lClear);
        const std::uint32_t rgb = pels.At(0, 0);
        if (iFirst < 0) {
            DrawFrame(aBodies);
        } else {
            const SHORT cSaved = cBodies;
            cBodies = 1;
            DrawFrame(&aBodies[iFirst]);
            cBodies = cSaved;
        }
        return ChangedFrom(rgb, pelAt);
    };
    for (SHORT i = 0; i < cBodies; i++) {
        count.cWritten += CountEither(Changed(i, CLR_BLACK), Changed(i, CLR_WHITE));
    }
    count.cDistinct = CountEither(Changed(-1, CLR_BLACK), Changed(-1, CLR_WHITE));
    ClearPicture();
    DrawFrame(aBodies);
    for (int y = 0; y < CY; y++) {
        for (int x = 0; x < CX; x++) {
            count.aFrame.push_back(pels.At(x, y) & 0x00FFFFFFu);
        }
    }
    ClosePicture();
    return count;
}

PELCOUNT CountCairoPels(const std::vector<FIGURE>& afig, bool fPlaid) {
    PELCOUNT count;
    CairoPicture pic(afig, fPlaid, false);
    auto pelAt = [&pic](int x, int y) { return pic.PelAt(x, y); };
    auto Changed = [&](long iFigure, std::uint32_t rgb) {
        pic.Clear(rgb);
        if (iFigure < 0) {
            pic.DrawFrame();
        } else {
            pic.DrawFigure(static_cast<size_t>(iFigure));
        }
        return ChangedFrom(rgb, pelAt);
    };
    for (long i = 0; i < static_cast<long>(afig.size()); i++) {
        count.cWritten += CountEither(Changed(i, 0), Changed(i, 0x00FFFFFF));
    }
    count.cDistinct = CountEither(Changed(-1, 0), Changed(-1, 0x00FFFFFF));
    std::uint32_t rgbBack = 0;
    pm::gpi::ResolveColor(lBackColor, pm::gpi::ColorRole::Background, rgbBack);
    pic.Clear(rgbBack);
    pic.DrawFrame();
    for (int y = 0; y < CY; y++) {
        for (int x = 0; x < CX; x++) {
            count.aFrame.push_back(pic.PelAt(x, y));
        }
    }
    return count;
}

// ---- the benchmarks ----

struct CASEDATA {
    CASE c;
    std::vector<FIGURE> afig;
    PELCOUNT ours, cairo;
    bool fCounted = false; // the pels are counted once, only for the cases that run
};

void CountPels(CASEDATA* pdata) {
    if (!pdata->fCounted) {
        pdata->ours = CountOurPels(pdata->c);
        pdata->cairo = CountCairoPels(pdata->afig, pdata->c.fPlaid);
        pdata->fCounted = true;
    }
}

void BM_Frame(benchmark::State& state, CASEDATA* pdata) {
    CountPels(pdata);
    SetCase(pdata->c);
    std::string strError;
    if (!OpenPicture(CX, CY, pdata->c.fMemPig, strError)) {
        state.SkipWithError(strError.c_str());
        return;
    }
    for (auto _ : state) {
        DrawBodies(aBodies);
        benchmark::ClobberMemory();
    }
    g_cDrawBodies += static_cast<long>(state.iterations());
    ClosePicture();
    state.SetItemsProcessed(state.iterations() * static_cast<long>(pdata->afig.size()));
    state.counters["pels"] = static_cast<double>(pdata->ours.cWritten);
}

void BM_CairoFrame(benchmark::State& state, CASEDATA* pdata) {
    CountPels(pdata);
    CairoPicture pic(pdata->afig, pdata->c.fPlaid, pdata->c.fMemPig);
    std::uint32_t rgbBack = 0;
    pm::gpi::ResolveColor(lBackColor, pm::gpi::ColorRole::Background, rgbBack);
    pic.Clear(rgbBack);
    for (auto _ : state) {
        pic.DrawFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(pdata->afig.size()));
    state.counters["pels"] = static_cast<double>(pdata->cairo.cWritten);
}

// The floor: the stores of one DrawBodies frame replayed as plain fills and
// copies.
void BM_Floor(benchmark::State& state, const CASEDATA* pdata) {
    SetCase(pdata->c);
    std::string strError;
    if (!OpenPicture(CX, CY, pdata->c.fMemPig, strError)) {
        state.SkipWithError(strError.c_str());
        return;
    }
    StoreFloor floor;
    floor.Record([] { DrawBodies(aBodies); });
    for (auto _ : state) {
        floor.Replay();
        benchmark::ClobberMemory();
    }
    ClosePicture();
    state.counters["pels"] = static_cast<double>(floor.Pels());
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!StartWorld()) {
        return 1;
    }

    std::vector<CASEDATA> acase;
    acase.reserve(std::size(aCases));
    for (const CASE& c : aCases) {
        acase.push_back({c, FiguresOf(c), {}, {}});
    }
    for (CASEDATA& data : acase) {
        const std::string strName = NameOf(data.c);
        benchmark::RegisterBenchmark(("BM_Frame/" + strName).c_str(), BM_Frame, &data)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_CairoFrame/" + strName).c_str(), BM_CairoFrame, &data)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Floor/" + strName).c_str(), BM_Floor, &data)
            ->Unit(benchmark::kMicrosecond);
    }

    if (!RegisterProgramFrames()) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%d bodies after %d steps on %d x %d pels; times are per frame\n", cBodiesStart,
                C_WARMUP_STEPS, CX, CY);
    std::printf("%-24s %4s %9s %9s %9s %7s %9s %7s %9s %9s %9s\n", "case", "figs", "ours us",
                "Mfig/s", "cairo us", "ours/ca", "floor us", "ours/fl", "pels", "distinct",
                "Mpel/s");
    for (const CASEDATA& data : acase) {
        const std::string strName = NameOf(data.c);
        const double sOurs = reporter.Seconds("BM_Frame/" + strName);
        const double sCairo = reporter.Seconds("BM_CairoFrame/" + strName);
        const double sFloor = reporter.Seconds("BM_Floor/" + strName);
        if (sOurs <= 0) {
            continue;
        }
        const double cFigs = static_cast<double>(data.afig.size());
        const double cPels = static_cast<double>(data.ours.cWritten);
        std::printf("%-24s %4zu %9.1f %9.3f", strName.c_str(), data.afig.size(), sOurs * 1e6,
                    cFigs / sOurs / 1e6);
        if (sCairo > 0) {
            std::printf(" %9.1f %7.2f", sCairo * 1e6, sOurs / sCairo);
        } else {
            std::printf(" %9s %7s", "-", "-");
        }
        if (sFloor > 0) {
            std::printf(" %9.1f %7.2f", sFloor * 1e6, sOurs / sFloor);
        } else {
            std::printf(" %9s %7s", "-", "-");
        }
        std::printf(" %9ld %9ld %9.0f\n", data.ours.cWritten, data.ours.cDistinct,
                    cPels / sOurs / 1e6);
    }
    // How near the peer's picture comes to ours: its pel counts and the pels
    // of the whole frame in which the two differ.
    std::printf("\n%-24s %9s %9s %9s\n", "cairo's picture", "pels", "distinct", "differ");
    for (const CASEDATA& data : acase) {
        if (!data.fCounted) {
            continue;
        }
        long cDiffer = 0;
        for (size_t i = 0; i < data.ours.aFrame.size() && i < data.cairo.aFrame.size(); i++) {
            cDiffer += data.ours.aFrame[i] != data.cairo.aFrame[i] ? 1 : 0;
        }
        std::printf("%-24s %9ld %9ld %9ld\n", NameOf(data.c).c_str(), data.cairo.cWritten,
                    data.cairo.cDistinct, cDiffer);
    }
    PrintProgramSummary(reporter);
    return 0;
}
