#pragma once

#include "Services.h"

namespace zelvora {

// Opens addresses in the user's browser (or mail program, for mailto:).
class DesktopBrowser : public Browser {
public:
    bool openUrl(const QUrl& url) override;
};

} // namespace zelvora
