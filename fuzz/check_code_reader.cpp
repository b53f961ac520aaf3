// What a hand scanner or a user types into the code boxes: any text either reads as a code or a
// card's QR code that gives back the same text when written again, or reads as nothing.

#include "Catalogue.h"
#include "CheckCode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelvora;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<QString> code = typedCheckCode(text)) {
        // Printed form: four, a hyphen, four, each of the alphabet; it reads as itself.
        if (code->size() != 9 || code->at(4) != u'-' || typedCheckCode(*code) != code)
            std::abort();
    }
    if (const std::optional<ScannedCard> scanned = readCheckCodePayload(text)) {
        if (scanned->card < 1)
            std::abort();
        for (const RaffleModel& model : allModels()) {
            if (modelShortName(model) != scanned->model)
                continue;
            const QString payload = checkCodePayload(model, scanned->card, scanned->code);
            const std::optional<ScannedCard> again = readCheckCodePayload(payload);
            if (!again || again->card != scanned->card || again->code != scanned->code ||
                again->model != scanned->model)
                std::abort();
        }
    }
    return 0;
}
