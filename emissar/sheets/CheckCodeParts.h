#pragma once

#include <QByteArray>
#include <QString>

namespace zelvora {

class Dataset;
struct RaffleModel;

namespace report {
struct Band;
}

// What a card sheet prints to prove each card came from this run: the raffle key's check code
// of the card at the table's current row, on the card and the stub, and the QR code holding it.
class CheckCodeParts {
public:
    // Codes for the cards of `model` from now on; `qrCodes` adds the QR codes.
    void start(QByteArray key, const RaffleModel& model, bool qrCodes);
    void stop();
    bool printing() const { return m_model != nullptr; }

    // Fills the parts of `card` (a sheet's band) for the row `cards` stands on.
    void show(report::Band& card, const Dataset& cards) const;

private:
    QByteArray m_key;
    const RaffleModel* m_model = nullptr;
    bool m_qrCodes = false;
};

} // namespace zelvora
