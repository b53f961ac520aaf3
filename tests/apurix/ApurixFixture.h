#pragma once

#include "ApurixControls.h"
#include "ApurixWindow.h"
#include "Catalogue.h"
#include "Dataset.h"
#include "FakeServices.h"
#include "PrintOrders.h"
#include "TempFolder.h"
#include "WindowDriver.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

inline const QString journalFile = QStringLiteral("Auditoria.log");

// The caption of Apurix's own notices, and what a full disk is called in them.
inline const QString apurix = QStringLiteral("Zelvora - Módulo de Validação e Sorteio");
inline const QString noRoom = QStringLiteral("não há espaço livre no disco");

// Apurix started in a working folder of its own, with scripted services.
class ApurixTest : public TempFolder, public WindowDriver {
protected:
    void TearDown() override
    {
        form.reset(); // closes the tables while the folder is still current
        TempFolder::TearDown();
    }

    // Emissar records the order it printed the cards in; these tests' cards were all printed
    // with mixed numbers, unless a test says otherwise (printOrderRecorded = false: a folder
    // of the earlier programs).
    zelvora::ApurixWindow& start()
    {
        if (printOrderRecorded && !QFile::exists(zelvora::PrintOrders::fileName())) {
            zelvora::PrintOrders mixed;
            for (const zelvora::RaffleModel& model : zelvora::allModels())
                mixed.record(model.n, 1, model.n, zelvora::NumberOrder::Mixed);
            EXPECT_TRUE(mixed.writeFile(zelvora::PrintOrders::fileName()));
        }
        form = std::make_unique<zelvora::ApurixWindow>(fake.services());
        return *form;
    }
    // Ends the program as "Sair do sistema" does, then starts it again in the same folder.
    zelvora::ApurixWindow& restart()
    {
        form->leaveProgram();
        form.reset();
        return start();
    }

    // The journal's lines as JSON objects.
    static std::vector<QJsonObject> lines()
    {
        std::vector<QJsonObject> objects;
        for (const QByteArray& line : bytesOf(journalFile).split('\n'))
            if (!line.isEmpty())
                objects.push_back(QJsonDocument::fromJson(line).object());
        return objects;
    }
    static QStringList events()
    {
        QStringList names;
        for (const QJsonObject& line : lines())
            names << line.value("event").toString();
        return names;
    }
    static QJsonObject lastData() { return lines().back().value("data").toObject(); }

    // A raffle begun anew in this folder, as on a computer where Apurix never ran here: the
    // journal goes, and what Apurix kept of it outside the folder.
    void removeJournalEverywhere()
    {
        QFile::remove(journalFile);
        QDir(stateFolder()).removeRecursively();
        QDir().mkpath(stateFolder());
    }

    static void copyFixture(const char* name, const QString& as = {})
    {
        const QString target = as.isEmpty() ? QString::fromLatin1(name) : as;
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(ZELVORA_TEST_DATA "/") + QLatin1String(name), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }

    QWidget& drivenWindow() override { return *form; }

    // Types a card or a group in the card box and presses Enter.
    void validate(const QString& entry)
    {
        type(zelvora::apurixControl::cardBox, entry);
        pressEnter(zelvora::apurixControl::cardBox);
    }

    // Chooses a model by its button, as on the first start.
    void chooseModel(const char* button)
    {
        click(button);
        click(zelvora::apurixControl::chooseModelButton);
    }

    zelvora::FakeServices fake;
    std::unique_ptr<zelvora::ApurixWindow> form;
    bool printOrderRecorded = true;
};

// The rows of a table file as the program reads them: one value map per row, in card order
// (or stored order with an empty index).
struct TableRows {
    explicit TableRows(const QString& file, const QString& index = QStringLiteral("Cartela"))
    {
        zelvora::Dataset table(file);
        (void)table.setIndexFieldNames(index);
        opened = bool(table.open());
        if (!opened)
            return;
        for (table.first(); !table.eof(); table.next()) {
            QVariantMap row;
            for (const zelvora::FieldDef& f : table.fieldDefs())
                row.insert(f.name, table.value(f.name));
            rows.push_back(row);
        }
    }
    bool opened = false;
    std::vector<QVariantMap> rows;
};
