#pragma once

#include <QLockFile>

#include <memory>

namespace zelvora {

// Emissar runs once per user: the first start holds a lock in the user's runtime folder until
// it ends (a lock left by a crashed run is taken over).
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    bool isFirst() const { return m_first; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_first = false;
};

} // namespace zelvora
