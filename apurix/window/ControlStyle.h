#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace zelvora {

// Colours and fonts of Apurix's controls, its panels, and the labels that show a result.

void setColors(QWidget* w, const QColor& window, const QColor& text);
void setFontOf(QWidget* w, int points, bool bold);

// A label whose text is a result: screen readers read the text, and the description says
// what it is.
QLabel* makeResult(QWidget* parent, const char* name, const QString& meaning, QRect box);

} // namespace zelvora
