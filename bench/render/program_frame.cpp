/*
 * Times DrawBodies on a real window against a replay of the stores the same frame makes.
 * RegisterProgramFrames first makes two warmed-up worlds, then registers a program and a floor
 * benchmark for each case, both holding a pointer into g_data. Each run puts its world back with
 * SetCase, opens the screen, times its loop and closes the screen again. PrintProgramSummary comes
 * last and joins the reporter's times, looked up by name, with the counts the runs left in g_data.
 */
#include "bench/render/program_frame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/render/floor.h"
#include "bench/render/screen_frame.h"
#include "bench/world.h"
#include "core/bodies.h"
#include "core/gravity.h"
#include "core/settings.h"
#include "render/drawbodies.h"
#include "render/surfaces.h"

namespace {

constexpr int C_WARMUP_STEPS = 200;

// A world per tube count after the warm-up; a start second whose pattern
// loses a body in the warm-up is passed over for the next.
struct WORLD {
    BODY abody[C_BODIES_MAX];
    SHORT cBodies = 0;
};
std::map<SHORT, WORLD> g_worlds;

// StartBenchWorld puts the clock back to second 1, so the start second is set after it and
// NewPattern runs again to seed from that second. GravityStep only ever raises fEscaped, and
// NewPattern clears it, so a body lost in any step, the last included, rejects the second.
bool MakeWorld(SHORT cTubes) {
    for (ULONG ulStart = 1; ulStart < 50; ulStart++) {
        StartBenchWorld(cTubes);
        ulBenchTime = ulStart;
        NewPattern();
        bool fLost = false;
        for (int i = 0; i < C_WARMUP_STEPS && !fLost; i++) {
            GravityStep();
            fLost = fEscaped;
        }
        if (!fLost) {
            WORLD& w = g_worlds[cTubes];
            std::copy(aBodies, aBodies + C_BODIES_MAX, w.abody);
            w.cBodies = cBodies;
            return true;
        }
    }
    std::fprintf(stderr, "bench_render: no world of %d tubes keeps its bodies\n", cTubes);
    return false;
}

// One row of the table. Its fields also make up the benchmark's name, so two cases must differ in
// at least one of them.
struct PROGCASE {
    SHORT cTubes;
    USHORT idShape; // 0: the pattern's own mix of all five
    bool fPlaid;
    bool fMemPig;
    bool fHost; // the host takes the dirty region (SDL); else never (headless)
};

const char* ShapeName(USHORT idShape) {
    switch (idShape) {
        case ID_ELLIPSE:
            return "ellipse";
        case ID_RECTANGLE:
            return "rectangle";
        case ID_STAR:
            return "star";
        case ID_HEXAGON:
            return "hexagon";
        case ID_OCTAGON:
            return "octagon";
        default:
            return "mixed";
    }
}

// The name is the key that ties a registered benchmark to its summary row, so both sides build it
// here. The headless case gives "tubes:30/mixed/plaid:0/mempig:0/host:headless".
std::string NameOf(const PROGCASE& c) {
    return "tubes:" + std::to_string(c.cTubes) + "/" + ShapeName(c.idShape) +
           "/plaid:" + std::to_string(c.fPlaid) + "/mempig:" + std::to_string(c.fMemPig) +
           "/host:" + (c.fHost ? "sdl" : "headless");
}

// Restores the bodies from the saved world, so a case never sees shapes forced by an earlier one.
// The tube count must be one MakeWorld has saved: the map's [] would otherwise add an empty world.
// Memory Pig is left to screenframe::Open, which sets it once the bitmap exists.
void SetCase(const PROGCASE& c) {
    const WORLD& w = g_worlds[c.cTubes];
    std::copy(w.abody, w.abody + C_BODIES_MAX, aBodies);
    cBodies = w.cBodies;
    if (c.idShape != 0) {
        for (SHORT i = 0; i < cBodies; i++) {
            aBodies[i].idShape = c.idShape;
        }
    }
    SETTINGS.idSize = IDM_REGULAR;
    ApplySize();
    SETTINGS.fPlaid = c.fPlaid ? 1 : 0;
}

// The library may call a benchmark several times with growing iteration counts; each call
// overwrites these figures, so the last one stands.
struct PROGDATA {
    PROGCASE c;
    long cPels = 0; // stored per frame, as the floor recorded them
    long cRuns = 0;
    double takesPerS = 0;
    double pelsTakenPerTake = 0;
};
std::vector<PROGDATA> g_data;

void BM_Program(benchmark::State& state, PROGDATA* pdata) {
    SetCase(pdata->c);
    std::string strError;
    if (!screenframe::Open(pdata->c.fMemPig, pdata->c.fHost, strError)) {
        state.SkipWithError(strError.c_str());
        // Open can fail with part of its work done, so Close runs on this path too.
        screenframe::Close();
        return;
    }
    // The host's takes go on in real time beside the loop, so the rate needs the loop's whole wall
    // time, without the set-up: 30 takes in 0.5 s give 60.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        DrawBodies(aBodies);
        // Makes the compiler treat the stored pels as read, so it cannot drop or put off the
        // stores.
        benchmark::ClobberMemory();
    }
    // Adds up over all runs, trial runs included; the single frame recorded for the floor is not
    // counted.
    g_cDrawBodies += static_cast<long>(state.iterations());
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long cTakes = screenframe::Takes();
    pdata->takesPerS = s > 0 ? cTakes / s : 0;
    pdata->pelsTakenPerTake =
        cTakes > 0 ? static_cast<double>(screenframe::PelsTaken()) / cTakes : 0;
    state.counters["takes/s"] = pdata->takesPerS;
    screenframe::Close();
}

void BM_ProgramFloor(benchmark::State& state, PROGDATA* pdata) {
    SetCase(pdata->c);
    std::string strError;
    // The floor runs without the host thread whatever the case says, so no take competes with the
    // replay.
    if (!screenframe::Open(pdata->c.fMemPig, false, strError)) {
        state.SkipWithError(strError.c_str());
        screenframe::Close();
        return;
    }
    StoreFloor floor;
    // Recorded once, before the timed loop, so only the replay is measured.
    floor.Record([] { DrawBodies(aBodies); });
    pdata->cPels = floor.Pels();
    pdata->cRuns = floor.Runs();
    for (auto _ : state) {
        floor.Replay();
        benchmark::ClobberMemory();
    }
    state.counters["pels"] = static_cast<double>(floor.Pels());
    screenframe::Close();
}

} // namespace

bool RegisterProgramFrames() {
    if (!MakeWorld(6) || !MakeWorld(30)) {
        return false;
    }
    std::vector<PROGCASE> acase;
    const USHORT aidShape[] = {0, ID_ELLIPSE, ID_RECTANGLE, ID_STAR, ID_HEXAGON, ID_OCTAGON};
    for (SHORT cTubes : {SHORT(30), SHORT(6)}) {
        for (USHORT idShape : aidShape) {
            // Gives 24 cases for 30 tubes, 4 for 6 tubes and the headless one below: 29 in all,
            // each registered twice.
            if (cTubes == 6 && idShape != 0) {
                continue; // the one shape cases are told by 30 tubes
            }
            for (bool fMemPig : {false, true}) {
                for (bool fPlaid : {false, true}) {
                    acase.push_back({cTubes, idShape, fPlaid, fMemPig, true});
                }
            }
        }
    }
    acase.push_back({30, 0, false, false, false});
    g_data.reserve(acase.size());
    for (const PROGCASE& c : acase) {
        g_data.push_back({c});
    }
    // The benchmarks keep these addresses until they run, so g_data must not grow from here on.
    for (PROGDATA& data : g_data) {
        const std::string strName = NameOf(data.c);
        benchmark::RegisterBenchmark(("BM_Program/" + strName).c_str(), BM_Program, &data)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_ProgramFloor/" + strName).c_str(), BM_ProgramFloor, &data)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}

void PrintProgramSummary(const SummaryReporter& reporter) {
    std::printf("\nDrawBodies calls timed: %ld\n", g_cDrawBodies);
    std::printf("\nthe program's frame on a %d x %d screen; times are per frame\n", screenframe::CX,
                screenframe::CY);
    std::printf("%-52s %9s %9s %8s %9s %8s %8s\n", "case", "ours us", "floor us", "ours/fl", "pels",
                "runs", "takes/s");
    for (const PROGDATA& data : g_data) {
        const std::string strName = NameOf(data.c);
        const double sOurs = reporter.Seconds("BM_Program/" + strName);
        const double sFloor = reporter.Seconds("BM_ProgramFloor/" + strName);
        // Seconds gives 0 for a name without a result, such as a benchmark left out by a filter;
        // that row is skipped.
        if (sOurs <= 0) {
            continue;
        }
        std::printf("%-52s %9.1f %9.1f %8.2f %9ld %8ld %8.1f %10.0f\n", strName.c_str(),
                    sOurs * 1e6, sFloor * 1e6, sFloor > 0 ? sOurs / sFloor : 0.0, data.cPels,
                    data.cRuns, data.takesPerS, data.pelsTakenPerTake);
    }
}
