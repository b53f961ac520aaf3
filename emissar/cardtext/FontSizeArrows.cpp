/*
 * Two small arrow buttons, up above down, stacked with no margins or gap. Each one emits stepped
 * with +1 or -1 when clicked, and the editor decides what a step changes.
 */
#include "FontSizeArrows.h"

#include "EmissarControls.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace zelvora {

FontSizeArrows::FontSizeArrows(QWidget* parent) : QWidget(parent)
{
    setObjectName(emissarControl::fontSizeArrows);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto arrow = [this, layout](const char* name, Qt::ArrowType type, int step,
                                      const QString& accessible) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(type);
        // With auto-repeat, a held arrow keeps clicking, so holding it steps the size again and
        // again.
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        b->setAccessibleName(accessible);
        b->setToolTip(QStringLiteral("Tamanho da fonte"));
        connect(b, &QToolButton::clicked, this, [this, step] { emit stepped(step); });
        layout->addWidget(b);
        return b;
    };
    up = arrow(emissarControl::fontSizeUp, Qt::UpArrow, 1,
               QStringLiteral("Aumentar o tamanho da fonte"));
    down = arrow(emissarControl::fontSizeDown, Qt::DownArrow, -1,
                 QStringLiteral("Diminuir o tamanho da fonte"));
}

} // namespace zelvora
