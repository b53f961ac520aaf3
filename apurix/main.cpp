#include "ApurixCaption.h"
#include "ApurixWindow.h"
#include "PreviewViewer.h"
#include "QtServices.h"
#include "QtTranslations.h"
#include "WorkingFolder.h"
#include "WorkingFolderLock.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Qt's own buttons (Yes, No), menus and dialogs speak Portuguese like the program.
    const auto qtTexts = zelvora::installQtTranslations();
    QApplication::setApplicationName(QStringLiteral("Zelvora Apurix"));
    // The desktop matches the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zelvora.Apurix"));

    // The draw certificate is previewed, printed and saved as PDF like Emissar's sheets.
    zelvora::QtServices services([](zelvora::Dialogs& dialogs) {
        return std::make_unique<zelvora::report::PreviewViewer>(dialogs);
    });
    // The working folder is named on the command line (`apurix [FOLDER]`), else ~/rifa.
    const zelvora::FolderArguments where =
        zelvora::splitFolderArgument(QApplication::arguments().mid(1));
    if (zelvora::Status s = zelvora::enterWorkingFolder(where.folder); !s) {
        services.services().dialogs.warn(zelvora::apurixCaption(), s.message());
        return 1;
    }
    zelvora::WorkingFolderLock folderLock;
    if (!folderLock.acquire(services.services().dialogs))
        return 1;
    zelvora::ApurixWindow window(services.services());
    QObject::connect(&window, &zelvora::ApurixWindow::closed, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
