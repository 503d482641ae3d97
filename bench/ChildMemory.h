// SPDX-License-Identifier: MIT
// Memory measured in a child process of its own, so that neither side of a benchmark counts
// the other's allocations or peak resident size.
#pragma once

#include "platform/QtRuntime_p.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct ChildMemory {
    double heap = 0;    // heap bytes that the work's result holds, per unit
    double peakRss = 0; // growth of the peak resident size during the work, bytes per unit
};

// The heap's bytes in use, the large blocks it maps on their own (an image's pixels) included.
inline std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Measure() run in a forked child, its result (a plain struct) brought back through a pipe.
// A value-initialised Result when the child fails.
template <typename Result, typename Measure> Result RunInChild(Measure measure)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return {};
    }
    if (child == 0) {
        close(ends[0]);
        platform::EnsureQtApplication();
        const Result m = measure();
        const ssize_t written = write(ends[1], &m, sizeof m);
        _exit(written == ssize_t(sizeof m) ? 0 : 1);
    }
    close(ends[1]);
    Result m;
    if (read(ends[0], &m, sizeof m) != ssize_t(sizeof m))
        m = {};
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return m;
}

// In a forked child: Warm() (fonts, first allocations), then Work(), whose result is kept while
// the heap is read. Both figures are divided by Units. Zeros when the child fails.
template <typename Warm, typename Work> ChildMemory MeasureInChild(Warm warm, Work work, int units)
{
    return RunInChild<ChildMemory>([&] {
        warm();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long baseRss = usage.ru_maxrss;
        const std::size_t before = HeapInUse();
        ChildMemory m;
        auto kept = work();
        m.heap = (double(HeapInUse()) - double(before)) / units;
        getrusage(RUSAGE_SELF, &usage);
        m.peakRss = double(usage.ru_maxrss - baseRss) * 1024.0 / units;
        benchmark::DoNotOptimize(kept);
        return m;
    });
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline double StatusBytes(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double bytes = 0;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            bytes = std::atof(line + length + 1) * 1024.0;
    std::fclose(status);
    return bytes;
}

// Starts the peak resident size (VmHWM) again from the present size.
inline void ResetPeakRss()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

struct JobMemory {
    double peakRss = 0;   // growth of the peak resident size over the whole job, bytes per unit
    double printPeak = 0; // how far printing took the resident size above the held document, bytes
};

// A print job in a forked child: Warm() (fonts, first allocations), then Record(), whose
// result (the document the job prints) is held while Print(document) prints it. Zeros when the
// child fails.
template <typename Warm, typename Record, typename Print>
JobMemory MeasureJobInChild(Warm warm, Record record, Print print, int units)
{
    return RunInChild<JobMemory>([&] {
        warm();
        ResetPeakRss();
        const double base = StatusBytes("VmRSS");
        JobMemory m;
        auto document = record();
        const double recordPeak = StatusBytes("VmHWM");
        const double held = StatusBytes("VmRSS");
        ResetPeakRss();
        print(document);
        const double printPeak = StatusBytes("VmHWM");
        m.peakRss = (std::max(recordPeak, printPeak) - base) / units;
        m.printPeak = printPeak - held;
        benchmark::DoNotOptimize(document);
        return m;
    });
}
