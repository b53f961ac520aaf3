#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace zelvora {

// Runs `handler` whenever the focus leaves `widget`: the "exit" of a box, which fires on leaving
// it and not on every key as editingFinished would on Return.
void whenFocusLeaves(QWidget* widget, std::function<void()> handler);

} // namespace zelvora
