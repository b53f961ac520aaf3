#pragma once

#include "Services.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QDropEvent;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QToolButton;
class QUrl;

namespace zelvora {

class FontSizeArrows;
class Ruler;
class RulerMarker;
struct RulerIndents;

// The card text editor. Its document is the card text both card sheets print, so it lives as
// long as the program: closing the window only hides it.
class CardTextEditor : public QMainWindow {
    Q_OBJECT
public:
    // `arguments` are the program's command-line arguments (without the program itself); the
    // first, when it names a file, is loaded the first time the window is shown.
    explicit CardTextEditor(Services services, QStringList arguments = {},
                            QWidget* parent = nullptr);
    ~CardTextEditor() override;

    // The main window whose cards-per-sheet choice the sizing command follows.
    // How many cards a sheet holds as chosen now (4, 5 or 6; 0 for the "4 a 28" sheet): the
    // window takes the size of one card.
    void setCardsPerSheet(std::function<int()> cardsPerSheet) { m_cardsPerSheet = std::move(cardsPerSheet); }

    QString fileName() const { return m_fileName; }
    // The file name of a text never saved or loaded.
    static QString untitled() { return QStringLiteral("Untitled"); }

    // The program is ending: the unsaved-changes check of closing the window, except that the
    // text, which would be lost, goes only when saved or discarded. True when the program may
    // end; the window is then hidden, so that ending does not ask again.
    bool closeForProgramEnd();
    // Loads a rich-text file as the card text; false, after telling the user why, when it
    // cannot be read.
    bool loadFrom(const QString& name);

    QTextEdit* textBox;
    Ruler* ruler;
    QToolBar* toolBar;
    QComboBox* fontBox;
    QLineEdit* fontSizeBox;
    FontSizeArrows* fontSizeArrows;
    QToolButton* boldButton;
    QToolButton* italicButton;
    QToolButton* underlineButton;
    QToolButton* textColourButton;
    QToolButton* alignLeftButton;
    QToolButton* alignCentreButton;
    QToolButton* alignRightButton;
    QToolButton* bulletsButton;
    QLabel* caretPanel;
    QLabel* modifiedPanel;
    QLabel* sparePanel;

    QAction* newCommand;
    QAction* openCommand;
    QAction* saveCommand;
    QAction* saveAsCommand;
    QAction* printCommand;
    QAction* closeCommand;
    QAction* undoCommand;
    QAction* cutCommand;
    QAction* copyCommand;
    QAction* pasteCommand;
    QAction* fontCommand;
    QAction* textColourCommand;

public slots:
    void newText();
    void openText();
    void saveText();
    void saveTextAs();
    void printText();
    void closeWindow();
    void undo();
    void cut();
    void copy();
    void paste();
    void chooseFont();
    void chooseTextColour();
    void fitWindowToCard();
    void showHint(const QString& hint);

    void showSelectionFormat();
    void updateCommands();
    void applyFontFamily(int index);
    void applyFontSize(const QString& text);
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void alignParagraph();
    void toggleBullets();

    // Files dropped on the window: the first is opened, after the unsaved-changes check.
    void openDroppedFiles(const QList<QUrl>& urls);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startUntitled();

    // Window parts, built once.
    void createCommands();
    void createMenus();
    void createToolBar();
    void createFontBoxes();
    void createStyleButtons();
    void createStatusBar();
    void showTextMenu(const QPoint& position);
    QAction* commandItem(QMenu* menu, const char* name, const QString& caption, QAction* command);
    QToolButton* toolButton(const char* name, const QString& hint, const QIcon& icon,
                            bool checkable);

    bool dropOnText(QDropEvent* event);
    // A ruler marker let go sets its indent of the paragraph at the caret.
    void takeIndentFromMarker(RulerMarker* marker, int grab);
    void takeFirstLineIndent(int grab);
    void takeLeftIndent(int grab);
    void takeRightIndent(int grab);
    void applyIndents(const RulerIndents& indents);
    void placeRulerMarkers();

    // Text attributes go to the selection; with none, to the word the caret stands in, or else
    // to what is typed next.
    void applyToTarget(const QTextCharFormat& format);
    void applyStyleButton(const std::function<void(QTextCharFormat&)>& setStyle);
    void setDefaultFont(const QFont& font);
    QFont selectionFont() const;
    QColor selectionColour() const;
    void pressAlignmentButton(Qt::Alignment alignment);
    void checkFontSize(); // a size that is not a whole number is refused when the typing ends

    // Files.
    void setFileName(const QString& name);
    // The unsaved-changes check; false when the command that asked must stop.
    bool askToSaveChanges(bool stopUnlessSaved);
    bool saveTo(const QString& name);
    void showCaretPosition();
    void showModified();
    void applyFormattingRect();

    Services m_services;
    QStringList m_arguments;
    bool m_argumentLoaded = false;
    std::function<int()> m_cardsPerSheet;
    QString m_startFolder;

    QString m_fileName;
    bool m_showingSelection = false; // the controls follow the text: their signals change nothing
};

} // namespace zelvora
