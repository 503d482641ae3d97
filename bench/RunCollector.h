// SPDX-License-Identifier: MIT
// A console reporter that also keeps, per benchmark name, the real time per iteration and the
// counters of its last run, so that a benchmark's main can print its ratio lines from the runs
// it has just printed.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RunCollector : public benchmark::ConsoleReporter {
public:
    // Plain text, so that the ratio lines printed after the table start their own lines.
    RunCollector() : ConsoleReporter(OO_Tabular) {}

    // A benchmark's figures are those of its run, or with repetitions
    // (--benchmark_repetitions=N) the median of its runs, which a busy machine moves least.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && (run.run_type != Run::RT_Iteration || run.iterations <= 0))
                continue;
            const std::string name = run.run_name.str();
            time[name] = run.GetAdjustedRealTime();
            for (const auto& [counter, value] : run.counters)
                counters[name][counter] = double(value);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Runs the benchmarks the command line selects, reporting to this collector.
    void RunBenchmarks(int& argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks(this);
        benchmark::Shutdown();
    }

    // Prints "RATIO name value": the peer's time over ours, how many times faster ours is.
    // Nothing when either benchmark did not run.
    void PrintTimeRatio(const char* name, const std::string& peer, const std::string& ours) const
    {
        PrintRatio(name, Time(peer), Time(ours));
    }
    // The same for a counter where less is better (bytes): the peer's over ours.
    void PrintCounterRatio(const char* name, const std::string& peer, const std::string& ours,
                           const std::string& counter) const
    {
        PrintRatio(name, Counter(peer, counter), Counter(ours, counter));
    }
    static void PrintRatio(const char* name, double peer, double ours)
    {
        if (peer > 0 && ours > 0)
            std::printf("RATIO %s %.2f\n", name, peer / ours);
    }

    // The real time per iteration of a benchmark, 0 when it did not run.
    double Time(const std::string& benchmark) const
    {
        const auto found = time.find(benchmark);
        return found == time.end() ? 0 : found->second;
    }

    // The counter `name` of the benchmark `benchmark`, 0 when it has none.
    double Counter(const std::string& benchmark, const std::string& name) const
    {
        const auto runs = counters.find(benchmark);
        if (runs == counters.end())
            return 0;
        const auto counter = runs->second.find(name);
        return counter == runs->second.end() ? 0 : counter->second;
    }

    std::map<std::string, double> time;
    std::map<std::string, std::map<std::string, double>> counters;
};
