#pragma once

#include <QByteArray>

namespace zelvora {

// A list of the raffle reduced to its size and its SHA-256 (64 hex digits), as the journal,
// the certificate and the check from the command line give it.
struct ListDigest {
    int count = 0;
    QByteArray hash;

    friend bool operator==(const ListDigest&, const ListDigest&) = default;
};

} // namespace zelvora
