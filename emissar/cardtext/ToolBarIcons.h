#pragma once

#include <QIcon>

namespace zelvora {

// Tool bar pictures drawn at run time, so the program carries no image files for them.
QIcon textStyleIcon(const QString& letter, int style); // style: 0 bold, 1 italic, 2 underline
QIcon textColourIcon(const QColor& colour);            // an "A" over a bar of the colour
QIcon alignmentIcon(Qt::Alignment alignment);
QIcon bulletsIcon();
QIcon printIcon();

} // namespace zelvora
