// Validation of the sold cards: one card at a time with its batch and entry numbers, or a group
// of consecutive cards, each recorded with its numbers in ValRifa.cds.
#include "ApurixWindow.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "FileNames.h"
#include "Validation.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace zelvora {

void TFormApurix::ButtonValClick()
{
    if (drawRunning())
        return;
    PanelAcoes->setEnabled(false);
    const auto stop = [this] { PanelAcoes->setEnabled(true); };
    if (!fileExistsAnyCase(TableVal.fileName()) && !TableVal.isOpen()) {
        Status created = TableVal.createDataset(validationFields());
        if (created)
            created = TableVal.close();
        if (!created) {
            m_services.dialogs.warn(apurixCaption(), created.message());
            return stop();
        }
    }
    if (!openValidationTable() || !modelParameters())
        return stop();
    PanelValida->show();
    LabelValidadas->setText(QString::number(TableVal.recordCount()));
    LabelUltval->clear();
    refreshGrid();
    EditVal->setFocus();
}

void TFormApurix::SaiEnterV()
{
    if (EditVal->text().isEmpty())
        return;
    const Entry entry = parseEntry(EditVal->text());
    if (entry.kind == Entry::Kind::Unclear) {
        // Read literally, "126-127-128" would validate 126 alone without a word.
        m_services.dialogs.inform(QStringLiteral("Cartela não validada"),
                                  QStringLiteral("Digite o número de uma cartela (ex. 57) ou a "
                                                 "cartela inicial e a final de um grupo, separadas "
                                                 "por um hífen (ex. 30-47). Nada foi validado."));
        return;
    }
    if (entry.kind == Entry::Kind::Nothing)
        return;
    int wultval = 0;
    bool changed = false;
    const EntryEnd end =
        validateCards(entry.cards.first, entry.cards.last, entry.cards.group, wultval, changed);
    // Every entry that recorded or took out a card reaches the disk before the next one.
    if (changed)
        flushValidations();
    if (end == EntryEnd::Finished) {
        LabelUltval->setText(QString::number(wultval));
        LabelValidadas->setText(QString::number(TableVal.recordCount()));
        EditVal->clear();
    }
}

TFormApurix::EntryEnd TFormApurix::validateCards(int first, int last, bool group, int& wultval,
                                                 bool& changed)
{
    // Within one entry the boxes only change after a single card, and cards of a group are
    // recorded without batch numbers: a batch and entry pair found free stays free.
    std::optional<std::pair<int, int>> freePair;
    for (int c = first; c <= last; ++c) {
        if (c > wquantmodelo) {
            m_services.dialogs.inform(QStringLiteral("Cartela acima do limite"),
                                      QStringLiteral("Só pode validar cartela até o limite do modelo."));
            return EntryEnd::Stopped;
        }
        if (TableVal.locate(u"Cartela", c)) {
            if (first != last) // "47-" names one card: it may be taken out like a card typed alone
                continue;
            askToExclude(changed);
            return EntryEnd::Stopped;
        }
        const int wlote = numberOrZero(EditLote->text());
        int wlan = numberOrZero(EditLan->text());
        if (wlote > 0 && freePair != std::pair(wlote, wlan)) {
            if (TableVal.locate(u"Lote", wlote, u"Lan", wlan)) {
                m_services.dialogs.inform(QStringLiteral("Exclusão de cartela"),
                                          QStringLiteral("Lote/Lançamento já existe. Cartela não validada."));
                return EntryEnd::Stopped;
            }
            freePair = std::pair(wlote, wlan);
        }
        if (!recordCard(c, group, wlote, wlan))
            return EntryEnd::Stopped;
        changed = true;
        wultval = c;
        if (wlan == 100) {
            flushValidations();
            TableVal.locate(u"Lote", wlote, u"Lan", 100);
        }
        if (!group && wlan >= 100) {
            m_services.sounds.play(QStringLiteral("cem.wav"));
            if (m_services.dialogs.askYesNo(QStringLiteral("Término de lote"),
                                            QStringLiteral("Lote já chegou a 100 cartelas. Inicia novo lote?"),
                                            true)) {
                EditLote->setText(QString::number(qint64(wlote) + 1)); // no overflow at the top
                wlan = 0;
            }
        }
        if (!group && wlote > 0)
            EditLan->setText(QString::number(qint64(wlan) + 1));
    }
    return EntryEnd::Finished;
}

bool TFormApurix::recordCard(int card, bool group, int wlote, int wlan)
{
    std::optional<std::vector<int>> numbers;
    if (TableCart.locate(u"Cartela", card))
        numbers = mixedNumbers(TableCart, wcolunas);
    if (!numbers) {
        m_services.dialogs.warn(apurixCaption(), QStringLiteral("O arquivo %1 não tem os números da cartela %2. "
                                                        "A cartela não foi validada.")
                                             .arg(TableCart.fileName())
                                             .arg(card));
        return false;
    }
    if (Status s = TableVal.append(); !s) {
        m_services.dialogs.warn(apurixCaption(), s.message());
        return false;
    }
    TableVal.setInt(u"Cartela", card);
    for (size_t j = 0; j < numbers->size(); ++j)
        TableVal.setString(QStringLiteral("N%1").arg(j + 1), formatNumber((*numbers)[j], wlargura));
    TableVal.setString(u"Texto", cardNumbersText(*numbers, wlargura));
    if (group) {
        TableVal.setInt(u"Lote", 0);
        TableVal.setInt(u"Lan", 0);
    } else {
        m_services.sounds.play(wlan >= 100 ? QStringLiteral("cem.wav") : QStringLiteral("beep.wav"));
        TableVal.setInt(u"Lote", wlote);
        TableVal.setInt(u"Lan", wlan);
    }
    if (!TableVal.post())
        return false;
    ++m_unsavedValidations;
    return true;
}

// The card typed alone is validated already: offer to take it out.
void TFormApurix::askToExclude(bool& changed)
{
    m_services.sounds.play(QStringLiteral("validada.wav"));
    QString lote = QStringLiteral("Indefinido");
    QString lan = lote;
    const QVariant storedLote = TableVal.value(u"Lote");
    const QVariant storedLan = TableVal.value(u"Lan");
    if (storedLote.isValid() && storedLan.isValid()) {
        lote = QString::number(storedLote.toInt());
        lan = QString::number(storedLan.toInt());
    }
    if (m_services.dialogs.askYesNo(
            QStringLiteral("Exclusão de cartela"),
            QStringLiteral("Cartela já validada no lote %1 lançamento %2. Exclui da validação?").arg(lote, lan),
            false)) {
        changed = bool(TableVal.deleteRecord());
        if (changed)
            ++m_unsavedValidations;
    }
    EditVal->clear();
}

Status TFormApurix::writeValidations()
{
    Status written = TableVal.flush();
    if (written)
        m_unsavedValidations = 0;
    return written;
}

void TFormApurix::flushValidations()
{
    if (Status s = writeValidations(); !s)
        m_services.dialogs.warn(apurixCaption(), s.message() +
                                             QStringLiteral("\nAs validações continuam na memória; "
                                                            "o programa tenta gravá-las de novo na próxima validação."));
    refreshGrid();
}

void TFormApurix::ButtonSaiValidaClick()
{
    flushValidations();
    PanelValida->hide();
    PanelAcoes->setEnabled(true);
}

} // namespace zelvora
