#pragma once

#include <QTextEdit>

namespace zelvora {

// The rich-text control, with its formatting rectangle settable from the window.
class CardTextBox : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

    void setSideMargins(int pixels)
    {
        const QMargins margins(pixels, 0, pixels, 0);
        if (viewportMargins() != margins)
            setViewportMargins(margins);
    }
};

} // namespace zelvora
