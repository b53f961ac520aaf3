// Runs the fuzz target over saved inputs (files, or every file under the given folders), so the
// seed corpus is checked by every ordinary build, without libFuzzer.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

QStringList inputFiles(const char* arg)
{
    const QString path = QString::fromLocal8Bit(arg);
    if (!QFileInfo(path).isDir())
        return {path};
    QStringList files;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s ARQUIVO_OU_PASTA...\n", argv[0]);
        return 2;
    }
    int passed = 0;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const QString& name : inputFiles(argv[i])) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "não foi possível ler %s\n", qPrintable(name));
                ++failed;
                continue;
            }
            const QByteArray bytes = file.readAll();
            // The target aborts on a fault; returning at all means the input passed.
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   std::size_t(bytes.size()));
            ++passed;
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    if (passed + failed == 0) {
        std::fprintf(stderr, "nenhuma entrada encontrada\n");
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
