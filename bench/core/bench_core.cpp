// The gravity step and the new pattern, and how close the 30-body step comes
// to the machine's own limit: a step of 30 bodies performs 435 pairs × 6 =
// 2610 32-bit divisions, so 2610 independent divisions on their own bound it.
#include "bench/world.h"
#include "core/bodies.h"
#include "core/gravity.h"
#include "core/pattern.h"
#include "core/settings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

void StartWorld(SHORT cTubes) {
    StartBenchWorld(cTubes);
}

void BM_GravityStep(benchmark::State& state) {
    StartWorld(SHORT(state.range(0)));
    for (auto _ : state) {
        GravityStep();
        // As the paint thread does; escapes are rare against the steps.
        if (fEscaped) {
            ulBenchTime++;
            NewPattern();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GravityStep)->Arg(2)->Arg(6)->Arg(30);

void BM_NewPattern(benchmark::State& state) {
    StartWorld(SHORT(state.range(0)));
    for (auto _ : state) {
        ulBenchTime++;
        NewPattern();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NewPattern)->Arg(3)->Arg(30);

// Operands of the step's own magnitudes: products of a strength and a distance
// over squared distances. They sit in memory the compiler must assume changed,
// and no quotient feeds another division; x86 has no vector integer division.
void BM_Divisions2610(benchmark::State& state) {
    constexpr int C_DIVISIONS = 2610;
    std::mt19937 gen(1);
    std::uniform_int_distribution<LONG> numerator(-40000000, 40000000);
    std::uniform_int_distribution<LONG> divisor(10, 400000);
    std::vector<LONG> alNum(C_DIVISIONS), alDen(C_DIVISIONS);
    for (int i = 0; i < C_DIVISIONS; i++) {
        alNum[i] = numerator(gen);
        alDen[i] = divisor(gen);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(alNum.data());
        benchmark::DoNotOptimize(alDen.data());
        benchmark::ClobberMemory();
        LONG lSum = 0;
        for (int i = 0; i < C_DIVISIONS; i++) {
            lSum += alNum[i] / alDen[i];
        }
        benchmark::DoNotOptimize(lSum);
    }
    state.SetItemsProcessed(state.iterations() * C_DIVISIONS);
}
BENCHMARK(BM_Divisions2610);

// Keeps the time per iteration of every benchmark for the summary line: the
// median when the runs are repeated, else the one run.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> mapNs;
    std::map<std::string, double> mapMedianNs;

    void ReportRuns(const std::vector<Run>& aRuns) override {
        for (const Run& run : aRuns) {
            if (run.time_unit != benchmark::kNanosecond) {
                continue;
            }
            if (run.run_type == Run::RT_Iteration) {
                mapNs[run.run_name.str()] = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "median") {
                mapMedianNs[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(aRuns);
    }

    double Ns(const std::string& strName) const {
        for (const auto* pmap : {&mapMedianNs, &mapNs}) {
            if (auto it = pmap->find(strName); it != pmap->end()) {
                return it->second;
            }
        }
        return 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double nsStep = reporter.Ns("BM_GravityStep/30");
    double nsLimit = reporter.Ns("BM_Divisions2610");
    if (nsStep > 0 && nsLimit > 0) {
        std::printf("30-body step %.0f ns, 2610 divisions %.0f ns: the step reaches %.0f%% of the "
                    "integer-division throughput\n",
                    nsStep, nsLimit, 100.0 * nsLimit / nsStep);
    }
    return 0;
}
