#pragma once

#include "CardTextEditor.h"
#include "Dataset.h"
#include "Emissar.h"
#include "EmissarControls.h"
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
#include <stdexcept>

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
    // The fixed sheet as the main window's controls would issue it now.
    zelvora::FixedCardSheet& fixedCardSheet()
    {
        m_sheet = std::make_unique<zelvora::FixedCardSheet>(form().currentJob());
        return *m_sheet;
    }
    zelvora::report::Report& fixedSheet() { return shownSheet(); }
    // The card sheet being previewed: only while its preview is open.
    zelvora::report::Report& shownSheet()
    {
        zelvora::report::Report* shown =
            fake.viewer().reports().empty() ? nullptr : fake.viewer().reports().back().report;
        if (!shown)
            throw std::logic_error("no card sheet is being previewed");
        return *shown;
    }

    QWidget& drivenWindow() override { return form(); }

    zelvora::FakeServices fake;
    std::unique_ptr<zelvora::Emissar> app;

private:
    std::unique_ptr<zelvora::FixedCardSheet> m_sheet;
};
