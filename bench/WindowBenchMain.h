#pragma once

#include "BenchMain.h"

#include <QApplication>

// main() of a benchmark program that measures windows: an application object on the offscreen
// platform (unless another is asked for), then the benchmarks in a folder of their own.
inline int runWindowBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarksInTempFolder(argc, argv);
}
