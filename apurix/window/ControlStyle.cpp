/*
 * Helpers that set a widget's background and text colours and its font size and weight. They also
 * build result labels that show plain text, can be selected with the mouse, and carry an
 * accessible description.
 */
#include "ControlStyle.h"

#include "Widgets.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace zelvora {

// An invalid QColor leaves that palette role unchanged. Auto-fill is turned on only with a
// background colour, since without it the Window colour is not painted.
void setColors(QWidget* w, const QColor& window, const QColor& text)
{
    QPalette palette = w->palette();
    if (window.isValid()) {
        palette.setColor(QPalette::Window, window);
        w->setAutoFillBackground(true);
    }
    if (text.isValid())
        palette.setColor(QPalette::WindowText, text);
    w->setPalette(palette);
}

void setFontOf(QWidget* w, int points, bool bold)
{
    QFont font = w->font();
    font.setPointSize(points);
    font.setBold(bold);
    w->setFont(font);
}

QLabel* makeResult(QWidget* parent, const char* name, const QString& meaning, QRect box)
{
    QLabel* label = makeLabel(parent, QString(), box, name);
    label->setTextFormat(Qt::PlainText); // stored texts are shown as they are, never as markup
    label->setAccessibleDescription(meaning);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace zelvora
