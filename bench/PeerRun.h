// What the side-by-side benchmark programs share: each benchmark is repeated, with the
// repetitions of all benchmarks run in random order so that our code and its peer see
// the same conditions, and the summary compares median CPU times (CPU time, so that
// other work on a shared machine tilts a comparison less).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tavbench {

// Initialises Google Benchmark with those defaults; options given on the command line
// come later and win. False when an option is not recognised.
inline bool InitializePeerRun(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=7";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleave, aggregatesOnly});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

// The console output as usual, with the median CPU time of each benchmark kept.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[r.run_name.str()] = r.GetAdjustedCPUTime();
    }

    // 0 when the benchmark did not run.
    double Median(const std::string& name) const
    {
        auto it = medians_.find(name);
        return it == medians_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace tavbench
