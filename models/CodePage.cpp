/*
 * Converts between Qt strings and Windows code page 1252 bytes through iconv, with a shortcut that
 * skips the converter when the text is plain ASCII. A per-thread Converter runs iconv over the
 * whole input and grows its output buffer when it fills. It hands each sequence iconv refuses to a
 * callback, which writes a replacement and steps past it. fromUtf8OrCp1252 decodes strictly as
 * UTF-8 first and falls back to the code page reader.
 */
#include "CodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

#include <QList>
#include <QStringDecoder>

namespace zelvora {
namespace {

// ASCII bytes mean the same in UTF-8, Latin-1 and code page 1252, so text that passes these checks
// can be copied byte for byte with no converter.
bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// One converter per direction and thread, opened once: iconv_open is slow next to a short text.
class Converter {
public:
    // iconv_open returns (iconv_t)-1 when it cannot open, so valid() and the destructor test for
    // that value; a failed converter is never used or closed.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts `in`; on a sequence the target cannot hold, calls onBad(input, left, out) which
    // consumes the bad input and writes a replacement.
    template <typename OnBad> QByteArray run(QByteArrayView in, qsizetype outFactor, OnBad onBad)
    {
        // Sizes the buffer at outFactor bytes per input byte plus slack: 1 from UTF-8 to the code
        // page, since each character becomes one byte, and 3 the other way, since one code page
        // byte may need three UTF-8 bytes.
        QByteArray out(in.size() * outFactor + 8, Qt::Uninitialized);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = size_t(in.size());
        char* dst = out.data();
        size_t dstLeft = size_t(out.size());
        // Resets the conversion state, because the same converter is reused by every call on this
        // thread.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (srcLeft > 0) {
            // A result other than -1 means all input was consumed; -1 means iconv stopped early
            // and errno says why.
            if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
                break;
            // Output full: doubles the buffer and recomputes dst from the written length, because
            // the resize may move the data.
            if (errno == E2BIG) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = size_t(out.size() - used);
                continue;
            }
            // Any other stop is a refused or cut-off sequence; at least four free bytes are
            // ensured before onBad writes its replacement.
            if (dstLeft < 4) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() + 16);
                dst = out.data() + used;
                dstLeft = size_t(out.size() - used);
            }
            onBad(src, srcLeft, dst, dstLeft);
        }
        out.resize(dst - out.data());
        return out;
    }

private:
    iconv_t m_cd;
};

// Length of a UTF-8 sequence from its lead byte: 0xC3 gives 2 and 0xE4 gives 3; a stray
// continuation byte (below 0xC0) counts as 1, so each skip advances.
int utf8SequenceLength(unsigned char lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

} // namespace

QByteArray toCp1252(QStringView text)
{
    if (isAscii(text)) {
        QByteArray out(text.size(), Qt::Uninitialized);
        std::transform(text.begin(), text.end(), out.begin(),
                       [](QChar c) { return char(c.unicode()); });
        return out;
    }
    // Opened on the first non-ASCII text this thread converts.
    thread_local Converter conv("CP1252", "UTF-8");
    const QByteArray utf8 = text.toUtf8();
    if (!conv.valid())
        return QByteArray(utf8.size(), '?');
    return conv.run(utf8, 1, [](char*& src, size_t& left, char*& dst, size_t& dstLeft) {
        // Skips the whole refused character, clipped to the bytes left: U+4E2D (E4 B8 AD) becomes
        // one '?', not three.
        const size_t skip = std::min<size_t>(left, utf8SequenceLength(uchar(*src)));
        // value(0) gives 0 when nothing decodes, which is not an unassigned byte, so the output is
        // '?'.
        const uint cp = QString::fromUtf8(src, qsizetype(skip)).toUcs4().value(0);
        // The unassigned bytes of the code page come back as themselves.
        const bool unassigned = cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D;
        *dst++ = unassigned ? char(cp) : '?';
        --dstLeft;
        src += skip;
        left -= skip;
    });
}

QString fromCp1252(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    thread_local Converter conv("UTF-8", "CP1252");
    // Without a converter, Latin-1 is used, which matches code page 1252 everywhere except bytes
    // 0x80 to 0x9F.
    if (!conv.valid())
        return QString::fromLatin1(bytes);
    const QByteArray utf8 =
        conv.run(bytes, 3, [](char*& src, size_t& left, char*& dst, size_t& dstLeft) {
            // An unassigned byte: keep it as the code point of the same value (U+0081 ...).
            const QByteArray one = QString(QChar(uchar(*src))).toUtf8();
            // Byte 0x81 becomes U+0081, whose UTF-8 form C2 81 uses two of the four bytes run
            // keeps free.
            std::copy(one.begin(), one.end(), dst);
            dst += one.size();
            dstLeft -= size_t(one.size());
            ++src;
            --left;
        });
    return QString::fromUtf8(utf8);
}

QString fromUtf8OrCp1252(QByteArrayView bytes)
{
    constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
    // The mark is dropped before the ASCII test, so a marked file of plain ASCII still takes the
    // shortcut.
    if (bytes.startsWith(byteOrderMark))
        bytes = bytes.sliced(byteOrderMark.size());
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // Stateless decoding over the whole input makes hasError report any invalid sequence, so a
    // file that is not valid UTF-8 throughout is read entirely as code page 1252.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? fromCp1252(bytes) : text;
}

} // namespace zelvora
