#include "remain.h"

#include <QFontDatabase>
#include <QTextEdit>

namespace zelvora {

namespace {

// The editor's designed font, or the system's sans serif at the same size where it is missing.
QFont defaultEditorFont()
{
    const QString designed = QStringLiteral("MS Sans Serif");
    QFont font = QFontDatabase::hasFamily(designed)
                     ? QFont(designed)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8);
    return font;
}

} // namespace

TFormEdit::TFormEdit(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormEdit"));
    setWindowTitle(QStringLiteral("Texto da cartela"));
    resize(640, 480);
    Editor = new QTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAccessibleName(QStringLiteral("Texto da cartela"));
    Editor->setAcceptRichText(true);
    Editor->document()->setDefaultFont(defaultEditorFont());
    setCentralWidget(Editor);
}

} // namespace zelvora
