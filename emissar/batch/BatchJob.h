#pragma once

#include "Issuing.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace zelvora {

struct RaffleModel;

// One run of `emissar --pdf`: the card sheets of a model saved as a PDF without any window,
// with the choices the main window offers.
struct BatchJob {
    QString pdfFile; // absolute
    const RaffleModel* model = nullptr;
    NumberOrder order = NumberOrder::Ascending;
    int cardsPerSheet = 4;                    // 4, 5 or 6; 0 for the "4 a 28" sheet
    std::optional<std::pair<int, int>> cards; // first and last card; all when not given
    QString chosenCards;                      // a card list to reprint, as typed
    QString cardTextFile;                     // absolute; empty for the program's own text
    std::optional<QString> footer;
    bool stacked = false;
    bool checkCodes = false;
    bool qrCodes = false;
    bool federalRule = false;        // the draw rule declared in Apurix on every card
    bool withoutCalibration = false; // the printer's offsets left out even when meant for PDFs
    QString folder;                  // absolute
    bool folderNamed = false;        // given on the command line rather than the default
    bool newFolder = false;          // a named folder may be created: a new raffle
};

// What a command line asks for: a job, the help text, or a mistake to report (exit code 2).
struct BatchArguments {
    std::optional<BatchJob> job;
    bool help = false;
    QString mistake; // in Portuguese, naming the argument
};

// Whether the command line asks for the batch mode (or its help) rather than the window.
bool asksForBatch(const QStringList& arguments);

// Reads the arguments (without the program's name). Relative paths are taken from the current
// folder.
BatchArguments readBatchArguments(const QStringList& arguments);

QString batchHelpText();

} // namespace zelvora
