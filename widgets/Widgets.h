#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

namespace zelvora {

// Controls placed at fixed positions, named so tests and screen readers find them.
QFrame* makePanel(QWidget* parent, const char* name, QRect box);
void setUpPanel(QFrame* panel, const char* name, QRect box); // a panel of a class of its own
QLabel* makeLabel(QWidget* parent, const QString& text, QRect box, const char* name = nullptr);
QLabel* makeHeading(QWidget* parent, const QString& text, QRect box, const char* name = nullptr);
QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& accessibleName, QRect box);

// The picture a window shows until the organiser puts a logo of their own in the folder: the
// name on a blue gradient, with a line under it.
QPixmap brandPicture(QSize size, const QString& subtitle);

// A picture file, or a null pixmap when it is missing, is no picture, or is a JPEG cut short
// (a copy that did not finish): the decoder would fill what is missing with grey, and the
// caller is better off keeping its own picture.
QPixmap loadWholePicture(const QString& path);

// A button of any kind whose accessible name is its caption.
template <class Button>
Button* makeButton(QWidget* parent, const char* name, const QString& caption, QRect box)
{
    auto* button = new Button(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption.trimmed());
    button->setGeometry(box);
    return button;
}

} // namespace zelvora
