#pragma once

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>

// Peak resident memory of the process since it started or since the last resetPeakMemory(), in
// MB.
inline double peakMemoryMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

inline void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs the registered benchmarks in a new empty working folder, as the programs run in the
// organiser's folder. Benchmarks of windows and pages create their application object first.
inline int runBenchmarksInTempFolder(int argc, char** argv)
{
    QTemporaryDir folder, state;
    if (!folder.isValid() || !state.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    // What Apurix keeps of each journal goes to a state folder of the run's own.
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
