// Apurix's window: start-up, the model chosen for the raffle, its draw options, the reset and
// the exit; and what validation and draw share (the model's parameters, the tables' files).
#include "ApurixWindow.h"

#include "AtomicFile.h"
#include "CardNumbers.h"
#include "Catalogue.h"
#include "CdsFormat.h"
#include "FileNames.h"
#include "MixingTable.h"
#include "Validation.h"
#include "ValidationGrid.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <initializer_list>

namespace zelvora {

namespace {

struct RequiredField {
    QStringView name;
    FieldType type;
};

// A table file that opened but lacks what the program reads is as unusable as a damaged one.
Status requireFields(const Dataset& table, std::initializer_list<RequiredField> fields)
{
    for (const RequiredField& f : fields) {
        const int col = table.fieldIndex(f.name);
        if (col < 0 || table.data().field(col).type != f.type)
            return Status::fail(QStringLiteral("O arquivo %1 não tem o campo %2 como o programa o grava.")
                                    .arg(table.fileName(), f.name.toString()));
    }
    return Status::ok();
}

Status openWithFields(Dataset& table, std::initializer_list<RequiredField> fields)
{
    if (table.isOpen())
        return Status::ok();
    Status status = table.open();
    if (status)
        status = requireFields(table, fields);
    if (!status)
        (void)table.close(); // unchanged: nothing is written
    return status;
}

} // namespace

TFormApurix::TFormApurix(Services services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("FormApurix"));
    setWindowTitle(QStringLiteral("Zelvora - Módulo de Validação e Sorteio - Versão 1.01"));
    buildControls();
    // Closed tables take any index name; it is checked against the fields when they open.
    for (Dataset* table : {&TableVal, &TableCart, &TableLista})
        (void)table->setIndexFieldNames(QStringLiteral("Cartela"));
    connectHandlers();
    FormCreate();
}

// Tables the window could not write stay as the user left them (saveBeforeLeaving).
TFormApurix::~TFormApurix() { (void)closeTables(); }

// ---------------------------------------------------------------- set-up

void TFormApurix::FormCreate()
{
    m_settingUp = true;
    PanelTipos->move(13, 225);
    PanelValida->move(200, 234);
    PanelSorteio->move(31, 246);
    PanelEle->move(400, PanelEle->y());
    PanelMan->move(400, PanelMan->y());

    showNoModel();
    PanelValida->hide();
    if (fileExistsAnyCase(TableMod.fileName())) {
        CBSortear->show();
        PanelTipos->hide();
        PanelAcoes->show();
        PanelModelo->show();
        if (openModelTable()) {
            TableMod.first();
            LabelMod->setText(TableMod.stringValue(u"Modelo"));
            if (TableMod.boolValue(u"Sortear")) {
                RBTodas->show();
                RBSoVal->show();
                CBSortear->setChecked(true);
                (TableMod.boolValue(u"SoVal") ? RBSoVal : RBTodas)->setChecked(true);
                if (fileExistsAnyCase(TableVal.fileName()))
                    openValidationTable();
            }
        }
    }
    if (const QPixmap logo = loadWholePicture(resolveFileName(QStringLiteral("logotipo.jpg")));
        !logo.isNull())
        Image1->setPixmap(logo);
    m_settingUp = false;
}

void TFormApurix::showNoModel()
{
    LabelMod->clear();
    PanelTipos->show();
    PanelAcoes->hide();
    PanelModelo->hide();
    CBSortear->setChecked(false);
    RBSoVal->setChecked(true);
    RBTodas->hide();
    RBSoVal->hide();
    CBSortear->hide();
}

// Modelo.cds with the fields the window reads. A file that cannot be read may be set aside so
// the model is chosen again; the validations stay as they are.
bool TFormApurix::openModelTable()
{
    const Status opened = openWithFields(
        TableMod, {{u"Modelo", FieldType::String}, {u"QuantModelo", FieldType::Integer},
                   {u"Sortear", FieldType::Boolean}, {u"SoVal", FieldType::Boolean}});
    if (!opened)
        offerModelChoiceAgain(opened);
    return bool(opened);
}

void TFormApurix::offerModelChoiceAgain(const Status& problem)
{
    if (!m_services.dialogs.askYesNo(
            apurixCaption(),
            problem.message() +
                QStringLiteral("\n\nAs validações (%1) não são afetadas. Deseja escolher o modelo "
                               "da rifa de novo? O arquivo %2 será guardado com outro nome, e o "
                               "modelo escolhido deve ser o mesmo com que as cartelas foram "
                               "validadas.")
                    .arg(TableVal.fileName(), TableMod.fileName()),
            false))
        return;
    QString keptAs;
    if (Status s = setAsideAsBackup(TableMod.fileName(), QDateTime::currentDateTime(), &keptAs); !s) {
        m_services.dialogs.warn(apurixCaption(), s.message());
        return;
    }
    m_services.dialogs.inform(apurixCaption(),
                              QStringLiteral("O arquivo danificado foi guardado como %1. "
                                             "Escolha o modelo da rifa.")
                                  .arg(QDir::toNativeSeparators(keptAs)));
    showNoModel();
}

// ---------------------------------------------------------------- model choice

void TFormApurix::ButtonModeloClick()
{
    if (drawRunning())
        return;
    wquantmodelo = 0;
    for (size_t i = 0; i < modelButtons.size(); ++i) {
        if (modelButtons[i]->isChecked()) {
            wmodelo = modelButtons[i]->text();
            wquantmodelo = allModels()[i].n;
        }
    }
    if (wquantmodelo == 0)
        return;
    Status status = TableMod.createDataset({{QStringLiteral("Modelo"), FieldType::String, 50},
                                            {QStringLiteral("QuantModelo"), FieldType::Integer, 0},
                                            {QStringLiteral("Sortear"), FieldType::Boolean, 0},
                                            {QStringLiteral("Soval"), FieldType::Boolean, 0}});
    if (status)
        status = TableMod.append();
    if (status) {
        TableMod.setString(u"Modelo", wmodelo);
        TableMod.setInt(u"QuantModelo", wquantmodelo);
        TableMod.setBool(u"Sortear", false);
        TableMod.setBool(u"SoVal", true);
        status = TableMod.close();
    }
    if (!status) {
        // Nothing was stored: the chooser stays, with the choice made.
        m_services.dialogs.warn(apurixCaption(), status.message());
        return;
    }
    FormCreate();
}

// ---------------------------------------------------------------- draw options

void TFormApurix::CBSortearClick()
{
    if (m_settingUp || !TableMod.edit())
        return;
    RBTodas->setVisible(CBSortear->isChecked());
    RBSoVal->setVisible(CBSortear->isChecked());
    storeSetting("Sortear", CBSortear->isChecked());
}

void TFormApurix::RBTodasClick()
{
    if (m_settingUp || !TableMod.edit())
        return;
    storeSetting("SoVal", RBSoVal->isChecked());
}

// Written at once, so the choice survives a crash as well as the exit.
void TFormApurix::storeSetting(const char* field, bool value)
{
    TableMod.setBool(QString::fromLatin1(field), value);
    if (Status s = TableMod.flush(); !s)
        m_services.dialogs.warn(apurixCaption(), s.message());
}

// ---------------------------------------------------------------- reset and exit

// The files of the raffle are kept, renamed, never deleted: a reset chosen by mistake, or after
// a model file that could not be read, loses nothing.
void TFormApurix::ButtonZerarClick()
{
    const QString caption = QStringLiteral("Iniciar o sorteio e validação");
    if (drawRunning() ||
        !m_services.dialogs.askYesNo(
            caption,
            QStringLiteral("Você vai apagar as validações feitas e os dados do sorteio. Confirma a inicialização?"),
            false))
        return;
    // What is only in memory reaches the files first, so the copies kept hold all of it.
    if (Status s = closeTables(); !s) {
        m_services.dialogs.warn(apurixCaption(),
                                s.message() + QStringLiteral("\nA inicialização não foi feita."));
        return;
    }
    QStringList kept;
    const QDateTime now = QDateTime::currentDateTime();
    // The validations go first: a model kept without them starts empty, while validations
    // left behind would join the next raffle.
    for (const QString& name : {TableVal.fileName(), TableMod.fileName()}) {
        QString keptAs;
        if (!fileExistsAnyCase(name))
            continue;
        if (Status s = setAsideAsBackup(name, now, &keptAs); !s) {
            m_services.dialogs.warn(apurixCaption(),
                                    s.message() + QStringLiteral("\nA inicialização parou."));
            break;
        }
        kept << QDir::toNativeSeparators(keptAs);
    }
    if (!kept.isEmpty())
        m_services.dialogs.inform(caption,
                                  QStringLiteral("Os dados anteriores foram guardados em:\n%1")
                                      .arg(kept.join(QLatin1Char('\n'))));
    refreshGrid();
    FormCreate();
}

void TFormApurix::ButtonSaiClick() { close(); }

void TFormApurix::closeEvent(QCloseEvent* event)
{
    if (drawRunning()) {
        m_closePending = true; // the draw on screen ends first, then the window closes
        event->ignore();
        return;
    }
    if (!saveBeforeLeaving()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

// Writes and closes the model and validation tables. A table that could not be written stays
// open with its rows; the first failure is returned.
Status TFormApurix::closeTables()
{
    const Status model = TableMod.close();
    const Status validations = TableVal.close();
    if (validations)
        m_unsavedValidations = 0;
    return model ? validations : model;
}

// The window only goes when its tables are written or the user chose what to do without them:
// try again, keep a copy elsewhere, or leave anyway.
bool TFormApurix::saveBeforeLeaving()
{
    for (;;) {
        const Status closed = closeTables();
        if (closed)
            return true;
        Dataset& table = TableMod.isOpen() ? TableMod : TableVal;
        const QString pending =
            &table == &TableVal
                ? QStringLiteral("As validações não gravadas (%1) estão só na memória.")
                      .arg(unsavedValidations())
                : QStringLiteral("As opções do sorteio não gravadas estão só na memória.");
        const int choice = m_services.dialogs.choose(
            apurixCaption(),
            closed.message() + QStringLiteral("\n\n%1 O que deseja fazer?").arg(pending),
            {QStringLiteral("Tentar de novo"), QStringLiteral("Salvar uma cópia em outro lugar"),
             QStringLiteral("Sair sem gravar")},
            0);
        if (choice < 0)
            return false; // the question was closed: the window stays
        if ((choice == 1 && saveCopyElsewhere(table)) ||
            (choice == 2 && confirmLeavingWithoutSaving(table)))
            table.discard();
    }
}

bool TFormApurix::saveCopyElsewhere(const Dataset& table)
{
    const QString title = QStringLiteral("Salvar uma cópia de %1").arg(table.fileName());
    const std::optional<QString> path = m_services.dialogs.saveFile(
        title, QStringLiteral("Tabelas (*.cds)"), QDir::home().filePath(table.fileName()));
    if (!path || path->isEmpty())
        return false;
    if (QFileInfo::exists(*path) &&
        !m_services.dialogs.askYesNo(
            title, QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(*path), false))
        return false;
    if (Status s = writeWholeFile(*path, writeCds(table.data())); !s) {
        m_services.dialogs.warn(apurixCaption(), s.message());
        return false;
    }
    m_services.dialogs.inform(apurixCaption(),
                              QStringLiteral("Uma cópia de %1 foi gravada em %2. Para continuar "
                                             "esta rifa, copie-a para a pasta da rifa com o nome %1.")
                                  .arg(table.fileName(), QDir::toNativeSeparators(*path)));
    return true;
}

bool TFormApurix::confirmLeavingWithoutSaving(const Dataset& table)
{
    QString lost = QStringLiteral("As opções do sorteio não gravadas serão perdidas.");
    if (&table == &TableVal) {
        const int count = unsavedValidations();
        lost = count == 1 ? QStringLiteral("1 validação não gravada será perdida.")
                          : QStringLiteral("%1 validações não gravadas serão perdidas.").arg(count);
    }
    return m_services.dialogs.askYesNo(apurixCaption(),
                                       lost + QStringLiteral(" Sair mesmo assim?"), false);
}

// Cards recorded or taken out that the file does not hold: all of them when the file is gone.
int TFormApurix::unsavedValidations()
{
    if (TableVal.isOpen() && !fileExistsAnyCase(TableVal.fileName()))
        return TableVal.recordCount();
    return m_unsavedValidations;
}

// ---------------------------------------------------------------- shared steps

bool TFormApurix::fileProblem(const Status& status)
{
    m_services.dialogs.warn(apurixCaption(), status.message() +
                                         QStringLiteral("\nO arquivo foi mantido como está."));
    return false;
}

bool TFormApurix::openValidationTable()
{
    const Status opened = openValidations();
    return opened ? true : fileProblem(opened);
}

Status TFormApurix::openValidations()
{
    const Status opened = openWithFields(
        TableVal, {{u"Cartela", FieldType::Integer}, {u"Lote", FieldType::Integer},
                   {u"Lan", FieldType::Integer}, {u"Texto", FieldType::String},
                   {u"N1", FieldType::String}, {u"N2", FieldType::String},
                   {u"N3", FieldType::String}, {u"N4", FieldType::String},
                   {u"N5", FieldType::String}});
    refreshGrid();
    return opened;
}

// The chosen model's mixing table, digit width and numbers per card.
bool TFormApurix::modelParameters()
{
    if (!TableMod.isOpen() && !openModelTable())
        return false;
    TableMod.first();
    wquantmodelo = TableMod.intValue(u"QuantModelo");
    // Read only: at most the built-in rows are written, as Emissar does.
    if (Status s = TableCart.close(); !s) {
        m_services.dialogs.warn(apurixCaption(), s.message());
        return false;
    }
    const ModelShape shape = shapeFromCardCount(wquantmodelo);
    if (shape.k < 1 || shape.k > maxNumbersPerCard) {
        m_services.dialogs.warn(apurixCaption(), QStringLiteral("O arquivo %1 guarda um número de cartelas (%2) que nenhum modelo tem.")
                                             .arg(TableMod.fileName())
                                             .arg(wquantmodelo));
        return false;
    }
    wmultiplo = shape.m;
    wlargura = shape.d;
    wcolunas = shape.k;
    TableCart.setFileName(shape.mixingTable.toString());
    return openMixingTable();
}

bool TFormApurix::openMixingTable()
{
    // Emissar writes the 100-number table from the same built-in rows when it first starts.
    if (wmultiplo == 100)
        TableCart.setBuiltInData(fillBuiltinCart100);
    else
        TableCart.setBuiltInData({});
    if (wmultiplo != 100 && !fileExistsAnyCase(TableCart.fileName())) {
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O arquivo %1 não está nesta pasta (%2). O Emissar cria as tabelas de "
                           "números da rifa na pasta em que é aberto pela primeira vez: abra o "
                           "Emissar nesta pasta e depois volte ao Apurix.")
                .arg(TableCart.fileName(), QDir::toNativeSeparators(QDir::currentPath())));
        return false;
    }
    Status opened = TableCart.open();
    if (opened)
        opened = requireFields(TableCart, {{u"Cartela", FieldType::Integer}});
    for (int j = 0; opened && j < wcolunas; ++j)
        opened = requireFields(TableCart, {{numberFieldName(j), FieldType::Integer}});
    if (!opened) {
        (void)TableCart.close();
        return fileProblem(opened);
    }
    return true;
}

void TFormApurix::refreshGrid()
{
    m_grid->refresh();
    if (TableVal.isOpen() && TableVal.hasCurrent() && TableVal.recNo() > 0) {
        DBGrid1->selectRow(TableVal.recNo() - 1);
        DBGrid1->scrollTo(m_grid->index(TableVal.recNo() - 1, 0));
    }
}

} // namespace zelvora
