#pragma once

#include "CardTextEditor.h"
#include "Dataset.h"
#include "Emissar.h"
#include "FakeServices.h"
#include "FixedCardSheet.h"
#include "MainWindow.h"
#include "SheetParts.h"
#include "TempFolder.h"
#include "WindowDriver.h"

#include <QTextEdit>

#include <QPushButton>
#include <QRadioButton>

#include <map>
#include <memory>

// The numbers lines a mixing table file holds, by card.
inline std::map<int, QString> textsInFile(const QString& file)
{
    zelvora::Dataset t(file);
    EXPECT_TRUE(t.open());
    std::map<int, QString> texts;
    for (t.first(); !t.eof(); t.next()) {
        if (!t.isNull(u"Texto"))
            texts[t.intValue(u"Cartela")] = t.stringValue(u"Texto");
    }
    return texts;
}

// The fixed sheet's parts the tests read, by role.
namespace fixedSheetPart = zelvora::sheetPart;

// Emissar started in an empty working folder with scripted services.
class EmissarTest : public TempFolder, public WindowDriver {
protected:
    void TearDown() override
    {
        app.reset(); // closes the tables while the folder is still current
        TempFolder::TearDown();
    }

    zelvora::MainWindow& start()
    {
        app = std::make_unique<zelvora::Emissar>(fake.services());
        return *app->mainWindow;
    }

    zelvora::MainWindow& form() { return *app->mainWindow; }
    zelvora::FixedCardSheet& fixedCardSheet() { return *app->fixedSheet; }
    zelvora::report::Report& fixedSheet() { return app->fixedSheet->printout; }

    QWidget& drivenWindow() override { return form(); }

    zelvora::FakeServices fake;
    std::unique_ptr<zelvora::Emissar> app;
};
