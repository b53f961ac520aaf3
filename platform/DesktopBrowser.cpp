#include "DesktopBrowser.h"

#include <QDesktopServices>

namespace zelvora {

void DesktopBrowser::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

} // namespace zelvora
