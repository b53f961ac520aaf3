// The draw: the list of every number of every card taking part, a number drawn by the system
// with its digit animation or typed in by hand, and the card that holds it.
#include "UnitApurix.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "DrawList.h"
#include "FileNames.h"
#include "UnitProc.h"
#include "Validation.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace zelvora {

void TFormApurix::ButtonSorClick()
{
    ButtonGS->setEnabled(true);
    PanelSortear->setEnabled(false);
    PanelAcoes->setEnabled(false);
    PanelSorteada->hide();
    LabelLoteLan->clear();
    const bool systemDraw = CBSortear->isChecked();
    PanelEle->setVisible(systemDraw);
    PanelMan->setVisible(!systemDraw);
    for (int i = 0; i < 5; ++i) {
        if (systemDraw)
            PanelS[size_t(i)]->clear();
        else
            EditS[size_t(i)]->clear();
    }
    const auto stop = [this] {
        PanelSortear->setEnabled(true);
        PanelAcoes->setEnabled(true);
    };
    if (!modelParameters())
        return stop();
    for (int i = 2; i < 5; ++i) { // hundreds and up only where the numbers have those digits
        PanelS[size_t(i)]->setVisible(wlargura > i);
        EditS[size_t(i)]->setVisible(wlargura > i);
    }
    const bool validations = fileExistsAnyCase(TableVal.fileName());
    if (validations && !openValidationTable())
        return stop();
    const bool wsoval = CBSortear->isChecked() && RBSoVal->isChecked();

    (void)TableLista.close(); // unchanged since it was written: nothing to write
    if (fileExistsAnyCase(TableLista.fileName()) && !removeFileAnyCase(TableLista.fileName())) {
        m_services.dialogs.warn(apurixCaption(), QStringLiteral("Não foi possível apagar o arquivo %1.")
                                                     .arg(TableLista.fileName()));
        return stop();
    }
    ProgressBar->setRange(1, std::max(wquantmodelo, 1));
    ProgressBar->reset();
    ProgressBar->show();
    // The bar moves a pixel at a time: setting it for cards that move no pixel would only
    // cost time.
    const int step = std::max(1, wquantmodelo / std::max(1, ProgressBar->width()));
    const auto progress = [&](int card) {
        if (card % step == 0 || card == wquantmodelo)
            ProgressBar->setValue(card);
    };
    TableData list = buildDrawList(mixingRowsOf(TableCart.data()), wquantmodelo, wcolunas,
                                   validations ? ValidationMarks(TableVal.data(), wquantmodelo)
                                               : ValidationMarks(),
                                   wsoval, progress);
    ProgressBar->hide();
    Status built = TableLista.createDataset(std::move(list));
    if (built)
        built = TableLista.close();
    if (built)
        built = TableLista.open();
    if (!built) {
        m_services.dialogs.warn(apurixCaption(), built.message());
        return stop();
    }
    PanelSorteio->show();
}

void TFormApurix::ButtonGSClick()
{
    ButtonGS->setEnabled(false);
    const int wquantc = TableLista.isOpen() ? TableLista.recordCount() : 0;
    if (wquantc == 0) {
        m_services.dialogs.inform(QStringLiteral("Valide cartelas"),
                                  QStringLiteral("Não há cartelas para sortear."));
        return;
    }
    TableLista.setRecNo(m_services.random.between(1, wquantc));
    const QString number = formatNumber(TableLista.intValue(u"Numero"), wlargura);
    for (int i = 0; i < 5; ++i)
        s[size_t(i)] = i < wlargura && i < number.size() ? QString(number[number.size() - 1 - i])
                                                         : QString();
    MostraS();
    for (int i = 0; i < 5; ++i)
        EditS[size_t(i)]->setText(s[size_t(i)]);
    ButtonProcuraClick();
    ButtonGS->setEnabled(true);
}

// The drawn digits appear from the units to the left.
void TFormApurix::MostraS()
{
    for (QLabel* panel : PanelS)
        panel->clear();
    MostraD(1);
    MostraD(2);
    for (int digit = 3; digit <= 5; ++digit)
        if (!s[size_t(digit - 1)].isEmpty())
            MostraD(digit);
}

void TFormApurix::MostraD(int Digito)
{
    auto* panel = findChild<QLabel*>(QStringLiteral("PanelS%1").arg(Digito));
    if (!panel)
        return;
    m_services.sounds.play(QStringLiteral("cem.wav"));
    for (int i = 0; i < 7; ++i) {
        Delay(m_services.waiter, 80);
        panel->setText(QString::number(m_services.random.between(0, 9)));
    }
    panel->setText(s[size_t(Digito - 1)]);
}

// The digits of the visible boxes, ten-thousands first; a blank box is skipped. Nothing when
// a box holds anything but digits, or none holds one.
std::optional<int> TFormApurix::typedNumber()
{
    QString text;
    for (int i = 4; i >= 0; --i)
        if (i < 2 || !EditS[size_t(i)]->isHidden())
            text += EditS[size_t(i)]->text().trimmed();
    const bool digitsOnly =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    if (!digitsOnly)
        return std::nullopt;
    bool fits = false;
    const int value = text.toInt(&fits);
    return fits ? value : -1; // too many digits for any card: found on none
}

void TFormApurix::ButtonProcuraClick()
{
    PanelSorteada->show();
    LabelCartela->setText(QStringLiteral("Fora"));
    LabelV->clear();
    LabelLoteLan->clear();
    LabelTexto->clear();
    const std::optional<int> typed = typedNumber();
    if (!typed) {
        m_services.dialogs.inform(QStringLiteral("Sorteio manual"),
                                  QStringLiteral("Digite o número sorteado com algarismos de 0 a 9, "
                                                 "um em cada casa."));
        return;
    }
    const int wnumero = *typed == 0 ? wmultiplo : *typed; // all zeros is stored as the space's size
    if (!TableLista.isOpen() || !TableLista.locate(u"Numero", wnumero))
        return;
    const int card = TableLista.intValue(u"Cartela");
    LabelCartela->setText(QString::number(card));
    LabelV->setText(TableLista.stringValue(u"Validada"));
    if (const int lote = TableLista.intValue(u"Lote"); lote > 0)
        LabelLoteLan->setText(QStringLiteral("Lote: %1   Lançamento: %2")
                                  .arg(lote)
                                  .arg(TableLista.intValue(u"Lan")));
    if (TableCart.isOpen() && TableCart.locate(u"Cartela", card))
        if (const auto numbers = mixedNumbers(TableCart, wcolunas))
            LabelTexto->setText(cardNumbersText(*numbers, wlargura));
}

void TFormApurix::digitBoxLeft(int digit)
{
    QLineEdit* box = EditS[size_t(digit - 1)];
    box->setText(box->text().trimmed().left(1));
}

void TFormApurix::ButtonSaiGirarClick()
{
    PanelSorteio->hide();
    PanelSortear->setEnabled(true);
    PanelAcoes->setEnabled(true);
}

} // namespace zelvora
