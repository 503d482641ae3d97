// A console reporter that also keeps, per benchmark name, the real time per iteration and the
// counters of its last run, so that a benchmark's main can print its ratio line.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RunCollector : public benchmark::ConsoleReporter {
public:
    // Plain text, so that the ratio lines printed after the table start their own lines.
    RunCollector() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            time[run.benchmark_name()] = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters)
                counters[run.benchmark_name()][name] = double(counter);
        }
        ConsoleReporter::ReportRuns(runs);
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
