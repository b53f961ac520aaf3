// Check codes at the validation: a code typed with a card or scanned from its QR code is checked
// under the folder's key before the card is recorded, a wrong one is refused and recorded, and
// the draw certificate tells whether the drawn card's code was checked.
#include "ApurixFixture.h"

#include <QCheckBox>

#include "AtomicFile.h"
#include "CardNumbers.h"
#include "Catalogue.h"
#include "CheckCode.h"
#include "DrawCertificate.h"
#include "DrawPanel.h"
#include "JournalVerification.h"
#include "RaffleKey.h"

#include <sys/stat.h>

using namespace zelvora;

// The cards the journal holds as validated with their check code checked.
static std::set<int> checkedCards(const zelvora::JournalState& state)
{
    std::set<int> cards;
    for (const auto& [card, mac] : state.codeMacs)
        cards.insert(card);
    return cards;
}

namespace {

const QString codeCaption = QStringLiteral("Código de verificação");

QString codeRefused(const QString& code, int card)
{
    return QStringLiteral("O código %1 não confere com a cartela %2. A cartela não foi validada: "
                          "confira o código impresso na cartela e no canhoto.")
        .arg(code)
        .arg(card);
}

enum class Order { Mixed, Ascending };

class CheckCodeTest : public ApurixTest {
protected:
    static const RaffleModel& model() { return *modelByControlName(u"RB2005"); }

    static QByteArray knownKey()
    {
        QByteArray key;
        for (int i = 0; i < raffleKeyBytes; ++i)
            key.append(char(0xa0 + i));
        return key;
    }
    static void writeKey(const QByteArray& key = knownKey(),
                         QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
    {
        writeFile(raffleKeyFileName(), key);
        QFile::setPermissions(raffleKeyFileName(), permissions);
    }

    // The code Emissar prints on the card of the 200-card model, its numbers in either order.
    static QString printedCode(int card, Order order = Order::Mixed)
    {
        std::vector<int> numbers = ascendingNumbers(card, 200, 5);
        if (order == Order::Mixed) {
            Dataset cart(QStringLiteral("Cart1000.cds"));
            (void)cart.setIndexFieldNames(QStringLiteral("Cartela"));
            EXPECT_TRUE(cart.open() && cart.locate(u"Cartela", card));
            numbers = mixedNumbers(cart, 5).value_or(std::vector<int>{});
        }
        return checkCode(knownKey(), model(), card, numbersLine(numbers, 3));
    }

    // Apurix with the 200-card model chosen and the validation panel open.
    void openValidation()
    {
        copyFixture("Cart1000.cds");
        start();
        chooseModel("RB2005");
        click(apurixControl::validationButton);
        ASSERT_TRUE(shown(apurixControl::validationPanel));
        type(apurixControl::batchBox, "3");
        type(apurixControl::entryBox, "7");
    }

    // Types the card and the code, and presses Enter in `enterIn`.
    void validateWithCode(int card, const QString& code,
                          const char* enterIn = apurixControl::codeBox)
    {
        type(apurixControl::cardBox, QString::number(card));
        type(apurixControl::codeBox, code);
        pressEnter(enterIn);
    }
    // A hand scanner types the QR code's text and Enter into the box.
    void scan(const QString& payload, const char* into = apurixControl::cardBox)
    {
        type(into, payload);
        pressEnter(into);
    }

    static std::vector<int> cardsOnDisk()
    {
        std::vector<int> cards;
        for (const QVariantMap& row : TableRows(QStringLiteral("ValRifa.cds")).rows)
            cards.push_back(row["Cartela"].toInt());
        return cards;
    }
    QString selected(const char* box) { return control<QLineEdit>(box)->selectedText(); }
};

} // namespace

TEST_F(CheckCodeTest, TheCardsRightCodeValidatesItHoweverItIsTyped)
{
    writeKey();
    openValidation();
    struct Case {
        int card;
        Order printedIn;
        const char* enterIn;
        QString (*typed)(const QString& code);
    };
    const Case cases[] = {
        {57, Order::Mixed, apurixControl::codeBox, [](const QString& code) { return code; }},
        {58, Order::Mixed, apurixControl::cardBox,
         [](const QString& code) { return code.toLower().remove(QLatin1Char('-')); }},
        {59, Order::Mixed, apurixControl::codeBox,
         [](const QString& code) {
             return QStringLiteral("  %1 %2 ").arg(code.left(4), code.mid(5));
         }},
        // Emissar prints ascending numbers too, and the code binds them as printed.
        {60, Order::Ascending, apurixControl::codeBox,
         [](const QString& code) { return code.toLower(); }},
    };
    int entry = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        const QString code = printedCode(c.card, c.printedIn);
        ASSERT_NE(code, printedCode(c.card,
                                    c.printedIn == Order::Mixed ? Order::Ascending : Order::Mixed));
        validateWithCode(c.card, c.typed(code), c.enterIn);
        EXPECT_EQ(cardsOnDisk().back(), c.card);
        const QVariantMap record = TableRows(QStringLiteral("ValRifa.cds")).rows.back();
        EXPECT_EQ(record["Lote"].toInt(), 3);
        EXPECT_EQ(record["Lan"].toInt(), entry++);
        EXPECT_EQ(text(apurixControl::cardBox), QString());
        EXPECT_EQ(text(apurixControl::codeBox), QString());
        EXPECT_EQ(label(apurixControl::lastValidated), QString::number(c.card));
        EXPECT_EQ(fake.sounds().played().last(), QStringLiteral("beep.wav"));
        EXPECT_EQ(events().last(), QStringLiteral("validation"));
        EXPECT_EQ(lastData().value("code_checked").toString(), QString::number(c.card));
        // The line proves the code to whoever holds the key, and never holds it.
        EXPECT_EQ(lastData().value("code_mac").toString().toLatin1(),
                  checkCodeMac(knownKey(), code));
        EXPECT_FALSE(bytesOf(journalFile).contains(code.toLatin1()));
    }
    EXPECT_EQ(text(apurixControl::entryBox), QString::number(entry));
    EXPECT_TRUE(fake.dialogs().prompts().empty());

    // Without a code the card is validated as ever, and its line says nothing of codes.
    validateWithCode(61, QStringLiteral("   "), apurixControl::cardBox);
    EXPECT_EQ(cardsOnDisk().back(), 61);
    EXPECT_FALSE(lastData().contains("code_checked"));
    EXPECT_EQ(checkedCards(form->tables.journal.state()), (std::set<int>{57, 58, 59, 60}));
}

// "Exigir o código na validação", declared in the journal: a card typed without its code is
// refused, one with it validated; the choice comes back at the next start.
TEST_F(CheckCodeTest, ACodeRequiredRefusesCardsTypedWithoutIt)
{
    writeKey();
    openValidation();
    click(apurixControl::codeRequiredChoice);
    EXPECT_EQ(events().last(), QStringLiteral("code_requirement"));
    EXPECT_TRUE(lastData().value("required").toBool());
    for (const char* entry : {"57", "30-32"}) {
        SCOPED_TRACE(entry);
        fake.dialogs().expectInformContaining(codeCaption,
                                              QStringLiteral("exige o código de verificação"));
        validate(QString::fromLatin1(entry));
        fake.dialogs().verify();
        EXPECT_TRUE(cardsOnDisk().empty());
        EXPECT_EQ(events().last(), QStringLiteral("code_requirement"));
    }
    validateWithCode(57, printedCode(57));
    EXPECT_EQ(cardsOnDisk(), std::vector<int>{57});

    click(apurixControl::leaveValidationButton);
    form.reset();
    start();
    click(apurixControl::validationButton);
    EXPECT_TRUE(control<QCheckBox>(apurixControl::codeRequiredChoice)->isChecked());
    click(apurixControl::codeRequiredChoice); // not required any more: recorded too
    EXPECT_FALSE(lastData().value("required").toBool());
    validate("58");
    EXPECT_EQ(cardsOnDisk(), (std::vector<int>{57, 58}));
}

TEST_F(CheckCodeTest, AWrongCodeIsRefusedRecordedAndNothingIsValidated)
{
    writeKey();
    openValidation();
    QString changed = printedCode(57);
    changed[0] = changed[0] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    struct Case {
        QString typed;
        QString message;
        QString reason;
    };
    const Case cases[] = {
        {printedCode(58), codeRefused(printedCode(58), 57), QStringLiteral("não confere com ela")},
        {changed.toLower(), codeRefused(changed, 57), QStringLiteral("não confere com ela")},
        {QStringLiteral("57"),
         QStringLiteral("\"57\" não é um código de verificação da cartela 57: um código tem 8 "
                        "letras e algarismos, como K7QM-2XAP. A cartela não foi validada: confira "
                        "o código impresso na cartela e no canhoto."),
         QStringLiteral("não tem a forma de um código de verificação")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        fake.dialogs().expectInform(codeCaption, c.message);
        validateWithCode(57, c.typed);
        fake.dialogs().verify();
        EXPECT_TRUE(cardsOnDisk().empty());
        EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("0"));
        EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("7"));
        EXPECT_TRUE(fake.sounds().played().isEmpty());
        // What was typed stays, selected, so that the next card typed or scanned replaces it.
        EXPECT_EQ(selected(apurixControl::cardBox), QStringLiteral("57"));
        EXPECT_EQ(selected(apurixControl::codeBox), c.typed);
        EXPECT_EQ(events().last(), QStringLiteral("validation_refused"));
        const QJsonObject refused = lastData();
        EXPECT_EQ(refused.value("card").toInt(), 57);
        EXPECT_EQ(refused.value("code").toString(), c.typed);
        EXPECT_EQ(refused.value("reason").toString(), c.reason);
    }
    EXPECT_EQ(events().count(QStringLiteral("validation_refused")), 3);

    // A refusal the journal cannot take is said so; the card is refused all the same.
    const QByteArray journal = bytesOf(journalFile);
    {
        ScopedWriteFault fault(WriteStep::Sync);
        fake.dialogs().expectWarn(apurix,
                                  QStringLiteral("A recusa da cartela 58 não ficou registrada."));
        fake.dialogs().expectInform(codeCaption, codeRefused(printedCode(57), 58));
        validateWithCode(58, printedCode(57));
    }
    fake.dialogs().verify();
    EXPECT_EQ(bytesOf(journalFile), journal);
    EXPECT_TRUE(cardsOnDisk().empty());

    // The refusal is the journal's notice, and the folder still verifies.
    ASSERT_FALSE(form->tables.journal.state().notices.empty());
    EXPECT_EQ(form->tables.journal.state().notices.back().text,
              QStringLiteral("A cartela 57 foi recusada na validação: o código digitado (57) não "
                             "tem a forma de um código de verificação."));
    validateWithCode(57, printedCode(57));
    EXPECT_EQ(cardsOnDisk(), std::vector<int>{57});
    click(apurixControl::leaveValidationButton);
    const FolderVerification v = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(v.result, FolderVerification::Holds) << v.report.join('\n').toStdString();
    EXPECT_TRUE(v.report.join('\n').contains(
        QStringLiteral("código digitado (%1) não confere").arg(printedCode(58))));
}

TEST_F(CheckCodeTest, AScannedQrCodeFillsCardAndCodeAndIsChecked)
{
    writeKey();
    openValidation();
    // Card 57's QR code, read into the card box: card and code checked, the card validated.
    scan(checkCodePayload(model(), 57, printedCode(57)));
    EXPECT_EQ(cardsOnDisk(), std::vector<int>{57});
    EXPECT_EQ(lastData().value("code_checked").toString(), QStringLiteral("57"));
    EXPECT_EQ(text(apurixControl::cardBox), QString());
    EXPECT_EQ(text(apurixControl::codeBox), QString());
    EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("8"));

    // Read into the code box, in the small letters of a scanner on another keyboard layout.
    scan(checkCodePayload(model(), 58, printedCode(58)).toLower(), apurixControl::codeBox);
    EXPECT_EQ(cardsOnDisk(), (std::vector<int>{57, 58}));

    // A forged card's QR code: its card and code stay in their boxes for the organiser to see.
    QString forged = printedCode(59);
    forged[8] = forged[8] == QLatin1Char('Z') ? QLatin1Char('Y') : QLatin1Char('Z');
    fake.dialogs().expectInform(codeCaption, codeRefused(forged, 59));
    scan(checkCodePayload(model(), 59, forged));
    fake.dialogs().verify();
    EXPECT_EQ(text(apurixControl::cardBox), QStringLiteral("59"));
    EXPECT_EQ(text(apurixControl::codeBox), forged);
    EXPECT_EQ(cardsOnDisk(), (std::vector<int>{57, 58}));
    EXPECT_EQ(events().last(), QStringLiteral("validation_refused"));

    // A card of another model: nothing validated, nothing recorded.
    const qsizetype lineCount = events().size();
    const QString otherModel =
        checkCodePayload(*modelByControlName(u"RB20005"), 60, QStringLiteral("K7QM-2XAP"));
    fake.dialogs().expectInform(codeCaption,
                                QStringLiteral("O QR code lido é da cartela 60 do modelo 2000x5, e "
                                               "esta rifa é do modelo 200x5. Nada foi validado."));
    scan(otherModel);
    fake.dialogs().verify();
    EXPECT_EQ(cardsOnDisk(), (std::vector<int>{57, 58}));
    EXPECT_EQ(events().size(), lineCount);
    EXPECT_EQ(selected(apurixControl::cardBox), otherModel);
}

TEST_F(CheckCodeTest, ACodeIsCheckedForOneCardWithTheFoldersKey)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> key; // nothing: no key file
        QString atOpening;             // a warning when the panel opens
        QString entry;
        ScriptedDialogs::Kind kind;
        QString message; // contained in what the entry shows
    };
    const Case cases[] = {
        {"group",
         knownKey(),
         {},
         QStringLiteral("30-47"),
         ScriptedDialogs::Kind::Inform,
         QStringLiteral("Um código de verificação é de uma cartela só, e \"30-47\" é um grupo de "
                        "cartelas. Digite a cartela do código, ou apague o código para validar o "
                        "grupo. Nada foi validado.")},
        {"no key",
         std::nullopt,
         {},
         QStringLiteral("57"),
         ScriptedDialogs::Kind::Inform,
         QStringLiteral("Não há chave da rifa (Chave.key) nesta pasta (")},
        {"damaged key", knownKey().left(31),
         QStringLiteral("A chave da rifa (Chave.key) não pode ser usada: o arquivo tem 31 bytes"),
         QStringLiteral("57"), ScriptedDialogs::Kind::Warn,
         QStringLiteral("não pode ser usada: o arquivo tem 31 bytes, e uma chave tem 32.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.key)
            writeKey(*c.key);
        if (!c.atOpening.isEmpty())
            fake.dialogs().expectWarn(apurix, c.atOpening);
        openValidation();
        fake.dialogs().verify();
        const qsizetype lineCount = events().size();
        if (c.kind == ScriptedDialogs::Kind::Warn)
            fake.dialogs().expectWarn(codeCaption, c.message);
        else
            fake.dialogs().expectInformContaining(codeCaption, c.message);
        type(apurixControl::cardBox, c.entry);
        type(apurixControl::codeBox, printedCode(57));
        pressEnter(apurixControl::cardBox);
        fake.dialogs().verify();
        EXPECT_TRUE(cardsOnDisk().empty());
        EXPECT_EQ(events().size(), lineCount);
        EXPECT_EQ(text(apurixControl::cardBox), c.entry);

        // Codes are optional: without one the entry is made as ever.
        type(apurixControl::codeBox, QString());
        pressEnter(apurixControl::cardBox);
        EXPECT_FALSE(cardsOnDisk().empty());
        EXPECT_TRUE(form->tables.journal.state().codeMacs.empty());
        form.reset();
        for (const char* file : {"Modelo.cds", "ValRifa.cds", "Cart1000.cds", "Chave.key"})
            QFile::remove(QString::fromLatin1(file));
        removeJournalEverywhere();
    }
}

TEST_F(CheckCodeTest, AKeyOthersCouldReadIsMadeTheOwnersAlone)
{
    writeKey(knownKey(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    fake.dialogs().expectInform(apurix,
                                QStringLiteral("A chave da rifa (Chave.key) podia ser lida por "
                                               "outros usuários deste computador; agora só o dono "
                                               "do arquivo pode lê-la. Se outras pessoas usam este "
                                               "computador, quem a copiou pode fazer códigos de "
                                               "verificação."));
    openValidation();
    fake.dialogs().verify();
    struct stat info {};
    ASSERT_EQ(::stat("Chave.key", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    validateWithCode(57, printedCode(57));
    EXPECT_EQ(cardsOnDisk(), std::vector<int>{57});

    // Told once: opened again, the key is the owner's already.
    click(apurixControl::leaveValidationButton);
    click(apurixControl::validationButton);
    EXPECT_EQ(fake.dialogs().prompts().size(), 1u);
}

TEST_F(CheckCodeTest, AValidatedCardTypedWithItsCodeCanBeTakenOut)
{
    writeKey();
    openValidation();
    validateWithCode(57, printedCode(57));
    fake.dialogs().expectYesNo(
        QStringLiteral("Exclusão de cartela"),
        QStringLiteral("Cartela já validada no lote 3 lançamento 7. Exclui da validação?"), true);
    validateWithCode(57, printedCode(57));
    fake.dialogs().verify();
    EXPECT_TRUE(cardsOnDisk().empty());
    EXPECT_EQ(text(apurixControl::cardBox), QString());
    EXPECT_EQ(text(apurixControl::codeBox), QString());
    EXPECT_EQ(lastData().value("taken_out").toString(), QStringLiteral("57"));
    EXPECT_TRUE(form->tables.journal.state().codeMacs.empty());

    // A card above the model's limit is named as ever, the code unchecked and kept.
    fake.dialogs().expectInform(QStringLiteral("Cartela acima do limite"),
                                QStringLiteral("Só pode validar cartela até o limite do modelo."));
    validateWithCode(201, printedCode(57));
    fake.dialogs().verify();
    EXPECT_EQ(text(apurixControl::codeBox), printedCode(57));
    EXPECT_EQ(events().last(), QStringLiteral("validation"));
}

TEST_F(CheckCodeTest, TheCertificateSaysWhetherTheDrawnCardsCodeWasChecked)
{
    writeKey();
    openValidation();
    validateWithCode(57, printedCode(57));
    validateWithCode(58, QString());
    click(apurixControl::leaveValidationButton);
    click(apurixControl::systemDrawChoice);
    click(apurixControl::allCardsButton);
    restart(); // what the certificate says comes from the journal
    click(apurixControl::drawButton);
    ASSERT_TRUE(shown(apurixControl::drawPanel));
    struct Case {
        int card;
        bool checked;
        QString says;
    };
    const Case cases[] = {
        {57, true, QStringLiteral("Código de verificação: conferido na validação")},
        {58, false, QStringLiteral("Código de verificação: não conferido (validada sem o código)")},
        {59, false, QStringLiteral("Código de verificação: não conferido (cartela não validada)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        fake.random().queue({(c.card - 1) * 5 + 1}); // the card's first row in the draw list
        click(apurixControl::drawNumberButton);
        ASSERT_EQ(label(apurixControl::drawnCard), QString::number(c.card));
        EXPECT_EQ(events().last(), QStringLiteral("system_draw"));
        EXPECT_EQ(lastData().value("code_checked").toBool(), c.checked);
        click(apurixControl::certificateButton);
        DrawCertificate* certificate = form->drawPanel->certificate();
        ASSERT_NE(certificate, nullptr);
        EXPECT_TRUE(certificate->text.toPlainText().contains(c.says))
            << certificate->text.toPlainText().toStdString();
    }
}
