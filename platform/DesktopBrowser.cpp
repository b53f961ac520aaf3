/*
 * Hands the address to QDesktopServices, whose result says whether a program could be started for
 * it.
 */
#include "DesktopBrowser.h"

#include <QDesktopServices>

namespace zelvora {

bool DesktopBrowser::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace zelvora
