#pragma once

#include <QString>
#include <utility>

namespace zelvora {

// Outcome of an operation that can fail: the core returns it, the windows show the message.
class [[nodiscard]] Status {
public:
    static Status ok() { return Status(); }
    static Status fail(QString message) { return Status(std::move(message)); }
    // A file read whole whose content is damaged, as opposed to one that could not be read at
    // all (no permission, a disk error, a folder in its place): only such a file may be set
    // aside and replaced, since the other may be whole and needed.
    static Status damaged(QString message)
    {
        Status s(std::move(message));
        s.m_damaged = true;
        return s;
    }

    bool isOk() const { return !m_failed; }
    explicit operator bool() const { return !m_failed; }
    const QString& message() const { return m_message; }
    bool isDamage() const { return m_damaged; }

private:
    Status() = default;
    explicit Status(QString message) : m_failed(true), m_message(std::move(message)) {}

    bool m_failed = false;
    bool m_damaged = false;
    QString m_message;
};

} // namespace zelvora
