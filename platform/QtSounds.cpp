#include "QtSounds.h"

#include "FileNames.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace zelvora {

QtSounds::QtSounds() = default;
QtSounds::~QtSounds() = default;

void QtSounds::play(const QString& fileName)
{
    // Names in the folder are matched without regard to case, as for every other file.
    const QFileInfo file(resolveFileName(fileName));
    if (!file.isFile())
        return; // an organiser may delete the sounds: the program just stays quiet
    const QString path = file.absoluteFilePath();
    if (!m_current.isEmpty() && m_current != path)
        m_effects.at(m_current)->stop();
    m_current = path;
    effectFor(path).play();
}

QSoundEffect& QtSounds::effectFor(const QString& path)
{
    auto& effect = m_effects[path];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(path));
    }
    return *effect;
}

} // namespace zelvora
