#pragma once

#include <QString>
#include <utility>

namespace zelvora {

// Outcome of an operation that can fail: the core returns it, the windows show the message.
class [[nodiscard]] Status {
public:
    static Status ok() { return Status(); }
    static Status fail(QString message) { return Status(std::move(message)); }

    bool isOk() const { return !m_failed; }
    explicit operator bool() const { return !m_failed; }
    const QString& message() const { return m_message; }

private:
    Status() = default;
    explicit Status(QString message) : m_failed(true), m_message(std::move(message)) {}

    bool m_failed = false;
    QString m_message;
};

} // namespace zelvora
