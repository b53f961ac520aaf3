// Any byte string must either fail to read cleanly or read, write and read back the same.

#include "CdsFormat.h"
#include "TableData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelvora;
    TableData table;
    const Status s =
        readCds(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), table);
    if (!s) {
        if (s.message().isEmpty() || table.fieldCount() != 0 || table.rowCount() != 0)
            std::abort();
        return 0;
    }
    const QByteArray written = writeCds(table);
    TableData again;
    if (!readCds(written, again) || !again.sameContent(table) || writeCds(again) != written)
        std::abort();
    return 0;
}
