// Apurix's window: start-up, the model chosen for the raffle, its draw options, the reset and
// the exit; and what validation and draw share (the model's parameters, the tables' files).
#include "UnitApurix.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "FileNames.h"
#include "MixingTable.h"
#include "Validation.h"
#include "ValidationGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <initializer_list>

namespace zelvora {

namespace {

// One field that a table must have, with the type the program stores it as.
struct RequiredField {
    QStringView name;
    FieldType type;
};

// A table file that opened but lacks what the program reads is as unusable as a damaged one.
Status requireFields(const Dataset& table, std::initializer_list<RequiredField> fields)
{
    // Stops at the first missing or wrongly typed field, naming that field and the file.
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
    // A table that is already open is taken as checked and is not verified again.
    if (table.isOpen())
        return Status::ok();
    Status status = table.open();
    if (status)
        status = requireFields(table, fields);
    // A table that opened but failed the field check is closed again, so callers find it not open.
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
    // FormCreate runs after the handlers are connected; it sets m_settingUp so that CBSortearClick
    // and RBTodasClick ignore the control changes it makes.
    connectHandlers();
    FormCreate();
}

// Closing the tables here writes any pending validation and setting rows even when the window is
// destroyed without a close event.
TFormApurix::~TFormApurix() { closeTables(); }

// ---------------------------------------------------------------- set-up

void TFormApurix::FormCreate()
{
    // While this is true, the draw-option handlers return without touching the model file, since
    // the check boxes are being set here from its stored values.
    m_settingUp = true;
    PanelTipos->move(13, 225);
    PanelValida->move(200, 234);
    PanelSorteio->move(31, 246);
    PanelEle->move(400, PanelEle->y());
    PanelMan->move(400, PanelMan->y());

    // The default layout is the model chooser with the draw options hidden; it is replaced below
    // only when the model file exists.
    LabelMod->clear();
    PanelTipos->show();
    PanelAcoes->hide();
    PanelValida->hide();
    PanelModelo->hide();
    CBSortear->setChecked(false);
    RBSoVal->setChecked(true);
    RBTodas->hide();
    RBSoVal->hide();
    CBSortear->hide();

    if (fileExistsAnyCase(TableMod.fileName())) {
        CBSortear->show();
        PanelTipos->hide();
        PanelAcoes->show();
        PanelModelo->show();
        // Model, count and both draw settings must be present with their types. On failure, the
        // actions panel stays shown but the model label stays empty.
        const Status opened = openWithFields(
            TableMod, {{u"Modelo", FieldType::String}, {u"QuantModelo", FieldType::Integer},
                       {u"Sortear", FieldType::Boolean}, {u"SoVal", FieldType::Boolean}});
        if (!opened) {
            fileProblem(opened);
        } else {
            TableMod.first();
            LabelMod->setText(TableMod.stringValue(u"Modelo"));
            if (TableMod.boolValue(u"Sortear")) {
                RBTodas->show();
                RBSoVal->show();
                CBSortear->setChecked(true);
                (TableMod.boolValue(u"SoVal") ? RBSoVal : RBTodas)->setChecked(true);
                // The validation table is opened at start-up only when the system draw is on;
                // ButtonSorClick opens it when a draw starts.
                if (fileExistsAnyCase(TableVal.fileName()))
                    openValidationTable();
            }
        }
    }
    // The logo is optional: a missing or unreadable image leaves Image1 as it was.
    if (QPixmap logo; fileExistsAnyCase(QStringLiteral("logotipo.jpg")) &&
                      logo.load(resolveFileName(QStringLiteral("logotipo.jpg"))))
        Image1->setPixmap(logo);
    m_settingUp = false;
}

// ---------------------------------------------------------------- model choice

void TFormApurix::ButtonModeloClick()
{
    // Reset so that no checked button means no model, and the method returns with nothing written.
    // With several buttons checked the last one wins; button i is read as allModels()[i].
    wquantmodelo = 0;
    for (size_t i = 0; i < modelButtons.size(); ++i) {
        if (modelButtons[i]->isChecked()) {
            wmodelo = modelButtons[i]->text();
            wquantmodelo = allModels()[i].n;
        }
    }
    if (wquantmodelo == 0)
        return;
    // createDataset starts the model file afresh with one record. Closing the table writes it, and
    // FormCreate then reopens and checks it.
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
    // Nothing is stored during set-up, or when the model table cannot be put into edit mode.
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
    // SoVal is stored from RBSoVal's state, so the same value results whichever radio button was
    // clicked.
    storeSetting("SoVal", RBSoVal->isChecked());
}

// Written at once, so the choice survives a crash as well as the exit.
void TFormApurix::storeSetting(const char* field, bool value)
{
    TableMod.setBool(QString::fromLatin1(field), value);
    // A failed flush is only reported; the control keeps its new state.
    if (Status s = TableMod.flush(); !s)
        m_services.dialogs.warn(apurixCaption(), s.message());
}

// ---------------------------------------------------------------- reset and exit

void TFormApurix::ButtonZerarClick()
{
    // The default answer is no, since a yes deletes the model and validation files.
    if (!m_services.dialogs.askYesNo(
            QStringLiteral("Iniciar o sorteio e validação"),
            QStringLiteral("Você vai apagar as validações feitas e os dados do sorteio. Confirma a inicialização?"),
            false))
        return;
    // The tables are closed before their files are removed. With the model file gone, FormCreate
    // shows the model chooser again.
    closeTables();
    // A file that cannot be removed is reported, and the reset goes on with the other file.
    for (const QString& name : {TableMod.fileName(), TableVal.fileName()}) {
        if (fileExistsAnyCase(name) && !removeFileAnyCase(name))
            m_services.dialogs.warn(apurixCaption(),
                                    QStringLiteral("Não foi possível apagar o arquivo %1.").arg(name));
    }
    refreshGrid();
    FormCreate();
}

void TFormApurix::ButtonSaiClick() { close(); }

void TFormApurix::closeEvent(QCloseEvent* event)
{
    // The tables are closed before the close is accepted and closed() is emitted, so listeners
    // find the files already written.
    closeTables();
    event->accept();
    emit closed();
}

void TFormApurix::closeTables()
{
    // Only the model and validation tables are closed here; a failure is reported for each, and
    // the loop goes on to the next table.
    for (Dataset* table : {&TableMod, &TableVal}) {
        if (Status s = table->close(); !s) {
            m_services.dialogs.warn(apurixCaption(), s.message());
            // The rows stay open; they are not silently dropped by a later close.
        }
    }
}

// ---------------------------------------------------------------- shared steps

bool TFormApurix::fileProblem(const Status& status)
{
    // Always returns false, so a caller can return its result directly as its own failure.
    m_services.dialogs.warn(apurixCaption(), status.message() +
                                         QStringLiteral("\nO arquivo foi mantido como está."));
    return false;
}

bool TFormApurix::openValidationTable()
{
    const Status opened = openWithFields(
        TableVal, {{u"Cartela", FieldType::Integer}, {u"Lote", FieldType::Integer},
                   {u"Lan", FieldType::Integer}, {u"Texto", FieldType::String},
                   {u"N1", FieldType::String}, {u"N2", FieldType::String},
                   {u"N3", FieldType::String}, {u"N4", FieldType::String},
                   {u"N5", FieldType::String}});
    // The grid is refreshed whether or not the table opened, so it shows the current state either
    // way.
    refreshGrid();
    return opened ? true : fileProblem(opened);
}

// The chosen model's mixing table, digit width and numbers per card.
bool TFormApurix::modelParameters()
{
    // FormCreate opens the model table; if that failed, the reset is the way back to a usable
    // model.
    if (!TableMod.isOpen()) {
        m_services.dialogs.warn(apurixCaption(), QStringLiteral("O modelo da rifa não pôde ser lido do arquivo %1. "
                                                        "Use \"Iniciar validação e sorteio do zero\" para escolher o modelo de novo.")
                                             .arg(TableMod.fileName()));
        return false;
    }
    TableMod.first();
    // The card count alone decides the shape: the multiple, the digit width and the numbers per
    // card.
    wquantmodelo = TableMod.intValue(u"QuantModelo");
    (void)TableCart.close(); // read only: at most the built-in rows are written, as Emissar does
    const ModelShape shape = shapeFromCardCount(wquantmodelo);
    // A count that no model produces gives a k outside 1..maxNumbersPerCard, and it is refused
    // before any mixing table is opened.
    if (shape.k < 1 || shape.k > maxNumbersPerCard) {
        m_services.dialogs.warn(apurixCaption(), QStringLiteral("O arquivo %1 guarda um número de cartelas (%2) que nenhum modelo tem.")
                                             .arg(TableMod.fileName())
                                             .arg(wquantmodelo));
        return false;
    }
    wmultiplo = shape.m;
    wlargura = shape.d;
    wcolunas = shape.k;
    // The mixing table's file is chosen by the shape, which is why TableCart was closed above,
    // before its name changes.
    TableCart.setFileName(shape.mixingTable.toString());
    // Emissar writes the 100-number table from the same built-in rows when it first starts.
    if (shape.m == 100)
        TableCart.setBuiltInData(fillBuiltinCart100);
    else
        TableCart.setBuiltInData({});
    Status opened = TableCart.open();
    if (opened)
        opened = requireFields(TableCart, {{u"Cartela", FieldType::Integer}});
    // Each number field the model uses, from numberFieldName(0) to numberFieldName(wcolunas - 1),
    // must be an integer; the first one missing stops the loop.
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
    // recNo is 1-based and grid rows are 0-based, so record 1 selects row 0. With no current
    // record, nothing is selected.
    if (TableVal.isOpen() && TableVal.hasCurrent() && TableVal.recNo() > 0) {
        DBGrid1->selectRow(TableVal.recNo() - 1);
        DBGrid1->scrollTo(m_grid->index(TableVal.recNo() - 1, 0));
    }
}

} // namespace zelvora
