#pragma once

#include <QByteArray>
#include <QByteArrayView>

struct evp_md_ctx_st;

namespace zelvora {

// SHA-256 in steps, through OpenSSL: the validated list of a large raffle is hashed at every
// entry, and OpenSSL's hash is several times faster than Qt's own.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(QByteArrayView bytes);
    // The hash of everything added, as 64 lower-case hex digits; the hasher starts again.
    QByteArray hex();
    // The same, and the hasher goes on from where it was.
    QByteArray hexSoFar() const;

    static QByteArray hexOf(QByteArrayView bytes);

private:
    evp_md_ctx_st* m_context;
};

} // namespace zelvora
