#pragma once

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

// Runs the registered benchmarks in a new empty working folder, as the programs run in the
// organiser's folder. Benchmarks of windows and pages create their application object first.
inline int runBenchmarksInTempFolder(int argc, char** argv)
{
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
