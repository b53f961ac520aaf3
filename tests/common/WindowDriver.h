#pragma once

#include "QtPrintTo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

// The control of `window` named `name` (its objectName); a test failure, and nothing, when the
// window has none, so a renamed control shows as such rather than as a crash far away.
template <class W> W* findControl(const QWidget& window, const QString& name)
{
    W* w = window.findChild<W*>(name);
    if (!w)
        ADD_FAILURE() << "no control named " << name.toStdString() << " in "
                      << window.objectName().toStdString();
    return w;
}

// The focus leaves `control`, as when the user tabs out of it.
inline void focusLeaves(QWidget* control)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(control, &out);
}

// Drives a window as its user does, reaching each control by its name: types into boxes,
// clicks, tabs out of a box, presses keys. A fixture derives from it and says which window.
class WindowDriver {
public:
    virtual ~WindowDriver() = default;

protected:
    virtual QWidget& drivenWindow() = 0;

    template <class W> W* control(const QString& name)
    {
        return findControl<W>(drivenWindow(), name);
    }
    QLineEdit* edit(const QString& name) { return control<QLineEdit>(name); }
    QString text(const QString& name) { return edit(name)->text(); }
    QString label(const QString& name) { return control<QLabel>(name)->text(); }
    void type(const QString& name, const QString& text) { edit(name)->setText(text); }
    void click(const QString& name) { control<QAbstractButton>(name)->click(); }
    // Visible within the window, whether or not the window itself is shown.
    bool shown(const QString& name) { return control<QWidget>(name)->isVisibleTo(&drivenWindow()); }
    bool enabled(const QString& name) { return control<QWidget>(name)->isEnabled(); }
    void leave(const QString& name) { focusLeaves(control<QWidget>(name)); }
    // A key pressed while the control has the focus; `text` is what the key types, if anything.
    void pressKey(const QString& name, Qt::Key key,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(control<QWidget>(name), &press);
    }
    void pressEnter(const QString& name)
    {
        pressKey(name, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    }
};
