// The draw: the list of every number of every card taking part, a number drawn by the system
// with its digit animation or typed in by hand, and the card that holds it.
#include "ApurixWindow.h"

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
    if (drawRunning())
        return;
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
    if (!modelParameters())
        return enableActions();
    for (int i = 2; i < 5; ++i) { // hundreds and up only where the numbers have those digits
        PanelS[size_t(i)]->setVisible(wlargura > i);
        EditS[size_t(i)]->setVisible(wlargura > i);
    }
    const bool wsoval = CBSortear->isChecked() && RBSoVal->isChecked();
    ValidationMarks marks;
    if (!validationMarks(wsoval, marks))
        return enableActions();

    (void)TableLista.close(); // unchanged since it was written: nothing to write
    if (fileExistsAnyCase(TableLista.fileName()) && !removeFileAnyCase(TableLista.fileName())) {
        m_services.dialogs.warn(apurixCaption(), QStringLiteral("Não foi possível apagar o arquivo %1.")
                                                     .arg(TableLista.fileName()));
        return enableActions();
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
    TableData list = buildDrawList(mixingRowsOf(TableCart.data()), wquantmodelo, wcolunas, marks,
                                   wsoval, progress);
    ProgressBar->hide();
    Status built = TableLista.createDataset(std::move(list));
    if (built)
        built = TableLista.close();
    if (built)
        built = TableLista.open();
    if (!built) {
        m_services.dialogs.warn(apurixCaption(), built.message());
        return enableActions();
    }
    PanelSorteio->show();
}

// The validations that mark the cards of the draw: those the window holds, else ValRifa.cds.
// Without them a draw among validated cards cannot be made; the others go on unmarked.
bool TFormApurix::validationMarks(bool onlyValidated, ValidationMarks& marks)
{
    if (TableVal.isOpen()) {
        if (!fileExistsAnyCase(TableVal.fileName())) {
            const Status rewritten = writeValidations();
            m_services.dialogs.warn(
                apurixCaption(),
                QStringLiteral("O arquivo %1 não está na pasta. O sorteio usa as %2 validações "
                               "que o programa tem na memória. %3")
                    .arg(TableVal.fileName())
                    .arg(TableVal.recordCount())
                    .arg(rewritten ? QStringLiteral("O arquivo foi gravado de novo.")
                                   : QStringLiteral("Não foi possível gravá-lo de novo: ") +
                                         rewritten.message()));
        }
    } else if (fileExistsAnyCase(TableVal.fileName())) {
        if (const Status opened = openValidations(); !opened) {
            if (onlyValidated)
                return fileProblem(opened);
            m_services.dialogs.warn(apurixCaption(),
                                    opened.message() +
                                        QStringLiteral("\nO arquivo foi mantido como está. As marcas "
                                                       "de validação não estão disponíveis: as "
                                                       "cartelas aparecem sem a marca \"v\" e sem "
                                                       "lote."));
        }
    }
    // With no table open (no file yet, or one that cannot be read) no card is marked.
    if (TableVal.isOpen())
        marks = ValidationMarks(TableVal.data(), wquantmodelo);
    return true;
}

void TFormApurix::ButtonGSClick()
{
    if (drawRunning())
        return;
    ButtonGS->setEnabled(false);
    clearResult(); // the last winner does not stay on screen while the digits spin
    const int wquantc = TableLista.isOpen() ? TableLista.recordCount() : 0;
    if (wquantc == 0) {
        m_services.dialogs.inform(QStringLiteral("Valide cartelas"),
                                  QStringLiteral("Não há cartelas para sortear."));
        return;
    }
    m_drawRunning = true;
    TableLista.setRecNo(m_services.random.between(1, wquantc));
    const QString number = formatNumber(TableLista.intValue(u"Numero"), wlargura);
    for (int i = 0; i < 5; ++i)
        s[size_t(i)] = i < wlargura && i < number.size() ? QString(number[number.size() - 1 - i])
                                                         : QString();
    MostraS();
    for (int i = 0; i < 5; ++i)
        EditS[size_t(i)]->setText(s[size_t(i)]);
    ButtonProcuraClick();
    m_drawRunning = false;
    ButtonGS->setEnabled(true);
    if (PanelSorteio->isHidden())
        enableActions(); // left during the animation: the actions come back now
    if (m_closePending) {
        m_closePending = false;
        close();
    }
}

void TFormApurix::clearResult()
{
    PanelSorteada->hide();
    for (QLabel* result : {LabelCartela, LabelV, LabelTexto, LabelLoteLan})
        result->clear();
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

// The digits of the visible boxes, ten-thousands first; blank boxes on the left are skipped.
// Nothing when a box holds anything but digits, a box is blank after a digit (1, blank, 5 is
// no number), or none holds one.
std::optional<int> TFormApurix::typedNumber()
{
    QString text;
    bool blankAfterDigit = false;
    for (int i = 4; i >= 0; --i) {
        if (i >= 2 && EditS[size_t(i)]->isHidden())
            continue;
        const QString box = EditS[size_t(i)]->text().trimmed();
        blankAfterDigit = blankAfterDigit || (box.isEmpty() && !text.isEmpty());
        text += box;
    }
    const bool digitsOnly = !blankAfterDigit &&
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
    if (drawRunning())
        return; // the draw gives the actions back when it ends
    enableActions();
}

// The draw options and the actions, shut while the draw panel was open.
void TFormApurix::enableActions()
{
    PanelSortear->setEnabled(true);
    PanelAcoes->setEnabled(true);
}

} // namespace zelvora
