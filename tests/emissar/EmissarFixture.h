#pragma once

#include "CardTextEditor.h"
#include "Dataset.h"
#include "Emissar.h"
#include "FakeServices.h"
#include "FixedCardSheet.h"
#include "MainWindow.h"
#include "SheetParts.h"
#include "TempFolder.h"

#include <QTextEdit>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <map>
#include <memory>
#include <stdexcept>
#include <ostream>

// Readable texts, positions and sizes in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QPointF& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }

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
class EmissarTest : public TempFolder {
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
        zelvora::report::Report* shown = fake.viewer().reports().empty()
                                             ? nullptr
                                             : fake.viewer().reports().back().report;
        if (!shown)
            throw std::logic_error("no card sheet is being previewed");
        return *shown;
    }

    template <class W>
    W* control(const char* name)
    {
        W* w = form().findChild<W*>(QString::fromLatin1(name));
        if (!w)
            ADD_FAILURE() << "no control named " << name;
        return w;
    }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(name); }
    QString text(const char* name) { return edit(name)->text(); }
    void type(const char* name, const QString& text) { edit(name)->setText(text); }
    void click(const char* name) { control<QAbstractButton>(name)->click(); }
    // The focus leaves a box, as when the user tabs out of it.
    void leave(const char* name)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control<QWidget>(name), &out);
    }

    zelvora::FakeServices fake;
    std::unique_ptr<zelvora::Emissar> app;

private:
    std::unique_ptr<zelvora::FixedCardSheet> m_sheet;
};
