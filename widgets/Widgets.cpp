#include "Widgets.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace zelvora {

QFrame* makePanel(QWidget* parent, const char* name, QRect box)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(box);
    return panel;
}

QLabel* makeLabel(QWidget* parent, const QString& text, QRect box, const char* name)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(box);
    return label;
}

QLabel* makeHeading(QWidget* parent, const QString& text, QRect box, const char* name)
{
    QLabel* label = makeLabel(parent, text, box, name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& accessibleName, QRect box)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessibleName);
    edit->setGeometry(box);
    return edit;
}

} // namespace zelvora
