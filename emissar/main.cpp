#include "BatchJob.h"
#include "BatchRun.h"
#include "Emissar.h"
#include "Fonts.h"
#include "MainWindow.h"
#include "Notices.h"
#include "PreviewViewer.h"
#include "PrintableText.h"
#include "QtServices.h"
#include "QtTranslations.h"
#include "SingleInstance.h"
#include "WorkingFolder.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

const QString instanceName = QStringLiteral("zelvora-emissar");

QStringList commandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// `emissar --pdf ...`: the card sheets to a PDF without a window, for scripts.
int runBatch(int argc, char* argv[], const QStringList& arguments)
{
    QTextStream out(stdout), messages(stderr);
    const zelvora::BatchArguments read = zelvora::readBatchArguments(arguments);
    if (read.help) {
        out << zelvora::batchHelpText();
        return zelvora::batchExit::written;
    }
    if (!read.job) {
        messages << QStringLiteral("emissar: ") << zelvora::printableText(read.mistake) << '\n';
        return zelvora::batchExit::badArguments;
    }
    // Two Emissars of one user would rewrite the same tables under each other.
    zelvora::SingleInstance instance(instanceName);
    if (!instance.isFirst()) {
        messages << QStringLiteral("emissar: o Emissar já está aberto (uma janela ou outro "
                                   "--pdf). Tente de novo quando ele terminar.\n");
        return zelvora::batchExit::fileFault;
    }
    // No window is made: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Zelvora"));
    zelvora::report::installFontSubstitutions();
    zelvora::catchInterrupts();
    const int exitCode = zelvora::runBatchJob(*read.job, messages, isatty(STDERR_FILENO) == 1);
    zelvora::endInterruptedRun();
    return exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    const QStringList arguments = commandLine(argc, argv);
    if (zelvora::asksForBatch(arguments))
        return runBatch(argc, argv, arguments);

    zelvora::SingleInstance instance(instanceName);
    if (!instance.isFirst())
        return 0; // a second start ends silently, before any window exists
    QApplication app(argc, argv);
    // Qt's own dialogs (files, colours, fonts, printing) speak Portuguese like the program.
    const auto qtTexts = zelvora::installQtTranslations();
    QApplication::setApplicationName(QStringLiteral("Zelvora"));
    // The desktop matches the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zelvora.Emissar"));
    zelvora::report::installFontSubstitutions();

    zelvora::QtServices services([](zelvora::Dialogs& dialogs) {
        return std::make_unique<zelvora::report::PreviewViewer>(dialogs);
    });
    const zelvora::FolderArguments where =
        zelvora::splitFolderArgument(QApplication::arguments().mid(1));
    if (zelvora::Status s = zelvora::enterWorkingFolder(where.folder); !s) {
        services.services().dialogs.warn(zelvora::emissarCaption(), s.message());
        return 1;
    }
    zelvora::Emissar emissar(services.services(), where.rest);
    if (!emissar.mainWindow->isReady())
        return 1; // the user was told why
    QObject::connect(emissar.mainWindow.get(), &zelvora::MainWindow::closed, &app,
                     &QApplication::quit);
    emissar.mainWindow->show();
    return app.exec();
}
