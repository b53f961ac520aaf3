#pragma once

#include <QString>

namespace zelvora {

// What a file was being used for when the system refused: the same refusal reads differently.
enum class FileAccess { Read, Write };

// What the operating system said, in the user's language: the system's own texts, and Qt's
// (errorString(), strerror), are English ("No space left on device"), and the windows speak
// Portuguese. Every message that gives the system's reason takes it from here.
QString systemErrorText(int error, FileAccess access);

} // namespace zelvora
