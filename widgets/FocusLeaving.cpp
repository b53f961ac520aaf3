/*
 * Attaches an event filter, parented to the widget and so deleted with it, that calls the handler
 * on each FocusOut. The filter never consumes the event.
 */
#include "FocusLeaving.h"

#include <QEvent>
#include <QWidget>

namespace zelvora {

namespace {

class FocusLeaveFilter : public QObject {
public:
    FocusLeaveFilter(QWidget* widget, std::function<void()> handler)
        : QObject(widget), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_handler();
        // Returning false lets the widget still process its own focus-out.
        return false;
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void whenFocusLeaves(QWidget* widget, std::function<void()> handler)
{
    new FocusLeaveFilter(widget, std::move(handler));
}

} // namespace zelvora
