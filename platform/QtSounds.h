#pragma once

#include "Services.h"

#include <map>
#include <memory>

class QSoundEffect;

namespace zelvora {

// Plays the wave files of the working folder. Each file is loaded once and kept, so a sound
// repeated during a draw does not read the disk again; starting one sound stops the other.
class QtSounds : public Sounds {
public:
    QtSounds();
    ~QtSounds() override;

    void play(const QString& fileName) override;

    // Full path of the sound started last, empty while none was started.
    QString current() const { return m_current; }

private:
    QSoundEffect& effectFor(const QString& path);

    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
    QString m_current;
};

} // namespace zelvora
