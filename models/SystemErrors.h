#pragma once

#include <QString>

namespace zelvora {

// What the operating system said, in the user's language: the system's own texts are English
// ("No space left on device"), and the windows speak Portuguese.
QString systemErrorText(int error);

} // namespace zelvora
