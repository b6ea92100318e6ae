// A console reporter that also keeps the real time per iteration of every
// benchmark, in seconds (the median when runs are repeated), so that the
// summary tables can print ratios of benchmarks measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& aRuns) override {
        for (const Run& run : aRuns) {
            const double s =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration) {
                mapS_[run.run_name.str()] = s;
            } else if (run.aggregate_name == "median") {
                mapMedianS_[run.run_name.str()] = s;
            }
        }
        ConsoleReporter::ReportRuns(aRuns);
    }

    double Seconds(const std::string& strName) const {
        for (const auto* pmap : {&mapMedianS_, &mapS_}) {
            if (auto it = pmap->find(strName); it != pmap->end()) {
                return it->second;
            }
        }
        return 0;
    }

  private:
    std::map<std::string, double> mapS_;
    std::map<std::string, double> mapMedianS_;
};
