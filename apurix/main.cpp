#include "QtServices.h"
#include "ApurixWindow.h"
#include "WorkingFolderLock.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Qt's own buttons (Yes, No) speak Portuguese like the program.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QApplication::setApplicationName(QStringLiteral("Zelvora Apurix"));

    // Apurix prints no reports: the preview is never asked for.
    struct NoReports : zelvora::ReportViewer {
        void preview(zelvora::report::Report&) override {}
    };
    zelvora::QtServices services(
        [](zelvora::Dialogs&) { return std::make_unique<NoReports>(); });
    zelvora::WorkingFolderLock folderLock;
    if (!folderLock.acquire(services.services().dialogs))
        return 1;
    zelvora::TFormApurix form(services.services());
    QObject::connect(&form, &zelvora::TFormApurix::closed, &app, &QApplication::quit);
    form.show();
    return app.exec();
}
