#pragma once

#include <QUrl>

namespace zelvora::links {

// The tutorial videos the main window's buttons open in the browser.
inline QUrl howItWorksVideo() { return QUrl(QStringLiteral("https://www.zelvora.com.br/videos/como-funciona")); }
inline QUrl corelVideo() { return QUrl(QStringLiteral("https://www.zelvora.com.br/videos/cartela-no-corel")); }
inline QUrl apurixVideo() { return QUrl(QStringLiteral("https://www.zelvora.com.br/videos/apurix")); }

} // namespace zelvora::links
