#pragma once

#include "BatchJob.h"

#include <QTextStream>

namespace zelvora {

// Exit codes of `emissar --pdf`.
namespace batchExit {
constexpr int written = 0;
constexpr int fileFault = 1; // a file could not be read or written; nothing was replaced
constexpr int badArguments = 2;
} // namespace batchExit

// Runs the job in its working folder, moving into it: the folder is read as Emissar's windows
// read it at their start, and the job's card sheet issued as they issue it, straight to the
// PDF, without any window. Notices and faults go to `messages`, with the progress when
// `showProgress`, and a summary at the end. Returns the exit code.
int runBatchJob(const BatchJob& job, QTextStream& messages, bool showProgress);

// From now on an interrupt (Ctrl+C, a kill asking politely, a closed terminal) stops the PDF
// at the next page, leaving no file behind; once the run has cleaned up, call
// endInterruptedRun(), which ends the program by the same signal when one came.
void catchInterrupts();
void endInterruptedRun();

} // namespace zelvora
