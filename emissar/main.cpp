#include "Emissar.h"
#include "Fonts.h"
#include "MainWindow.h"
#include "PreviewViewer.h"
#include "QtServices.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    zelvora::SingleInstance instance(QStringLiteral("zelvora-emissar"));
    if (!instance.isFirst())
        return 0; // a second start ends silently, before any window exists
    QApplication app(argc, argv);
    // Qt's own dialogs (files, colours, fonts, printing) speak Portuguese like the program.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QApplication::setApplicationName(QStringLiteral("Zelvora"));
    zelvora::report::installFontSubstitutions();

    zelvora::QtServices services([](zelvora::Dialogs& dialogs) {
        return std::make_unique<zelvora::report::PreviewViewer>(dialogs);
    });
    zelvora::Emissar emissar(services.services(), QApplication::arguments().mid(1));
    QObject::connect(emissar.mainWindow.get(), &zelvora::MainWindow::closed, &app,
                     &QApplication::quit);
    emissar.mainWindow->show();
    return app.exec();
}
