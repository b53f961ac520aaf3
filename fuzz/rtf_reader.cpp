// Any byte string must either be refused cleanly or read; what was read must write, read back
// and write again to the same bytes.

#include "Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// QTextDocument's fonts need an application object; the fuzzer has no display.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelvora;
    ensureApplication();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    document.setPlainText(QStringLiteral("anterior"));
    const Status s = readRtf(bytes, document);
    if (!s) {
        if (s.message().isEmpty() || document.toPlainText() != QStringLiteral("anterior"))
            std::abort();
        return 0;
    }
    // The first write may lose what RTF cannot say through us (styles, pictures, nesting
    // depth); from then on reading and writing must be exact.
    const QByteArray written = writeRtf(document);
    QTextDocument again;
    if (!readRtf(written, again) || writeRtf(again) != written)
        std::abort();
    return 0;
}
