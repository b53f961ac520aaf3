#pragma once

#include "Services.h"

#include <QMainWindow>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QDropEvent;
class QMouseEvent;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QToolButton;
class QUrl;

namespace zelvora {

class MainWindow;
class TRuler;
struct RulerIndents;
class TUpDown;

// The card text editor. Its document is the card text both card sheets print, so it lives as
// long as the program: closing the window only hides it.
class TFormEdit : public QMainWindow {
    Q_OBJECT
public:
    // `arguments` are the program's command-line arguments (without the program itself); the
    // first, when it names a file, is loaded the first time the window is shown.
    explicit TFormEdit(Services services, QStringList arguments = {}, QWidget* parent = nullptr);
    ~TFormEdit() override;

    // The main window whose cards-per-sheet choice the sizing command follows.
    void setMainForm(const MainWindow* mainForm) { m_mainForm = mainForm; }

    QString fileName() const { return FFileName; }
    // The file name of a text never saved or loaded.
    static QString untitled() { return QStringLiteral("Untitled"); }

    // The program is ending: the unsaved-changes check of closing the window, except that the
    // text, which would be lost, goes only when saved or discarded. True when the program may
    // end; the window is then hidden, so that ending does not ask again.
    bool closeForProgramEnd();

    QTextEdit* Editor;
    TRuler* Ruler;
    QToolBar* StandardToolBar;
    QComboBox* FontName;
    QLineEdit* FontSize;
    TUpDown* UpDown1;
    QToolButton* BoldButton;
    QToolButton* ItalicButton;
    QToolButton* UnderlineButton;
    QToolButton* TextColourButton;
    QToolButton* LeftAlign;
    QToolButton* CenterAlign;
    QToolButton* RightAlign;
    QToolButton* BulletsButton;
    QLabel* StatusPosition;
    QLabel* StatusModified;
    QLabel* StatusSpare;

    QAction* FileNewCmd;
    QAction* FileOpenCmd;
    QAction* FileSaveCmd;
    QAction* FileSaveAsCmd;
    QAction* FilePrintCmd;
    QAction* FileExitCmd;
    QAction* EditUndoCmd;
    QAction* EditCutCmd;
    QAction* EditCopyCmd;
    QAction* EditPasteCmd;
    QAction* EditFontCmd;
    QAction* TextColourCmd;

public slots:
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FilePrint();
    void FileExit();
    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void SelectFont();
    void chooseTextColour();
    void MenuDimClick();
    void ShowHint(const QString& hint);

    void SelectionChange();
    void RichEditChange();
    void ActionList2Update();
    void FontNameChange(int index);
    void FontSizeChange(const QString& text);
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void AlignButtonClick();
    void BulletsButtonClick();

    // Files dropped on the window: the first is opened, after the unsaved-changes check.
    void FilesDropped(const QList<QUrl>& urls);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormPaint();
    bool FormCloseQuery();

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
    // The ruler's markers, driven by the mouse.
    void markerMouse(QWidget* marker, QMouseEvent* event);
    void RulerItemMouseDown(QWidget* marker, int x);
    void RulerItemMouseMove(QWidget* marker, int x);
    void FirstIndMouseUp();
    void LeftIndMouseUp();
    void RightIndMouseUp();
    void applyIndents(const RulerIndents& indents);
    void placeRulerMarkers();

    // Text attributes go to the selection; with none, to the word the caret stands in, or else
    // to what is typed next.
    void applyToTarget(const QTextCharFormat& format);
    void setDefaultFont(const QFont& font);
    QFont selectionFont() const;
    QColor selectionColour() const;
    void pressAlignmentButton(Qt::Alignment alignment);
    void FontSizeExit(); // a size that is not a whole number is refused when the typing ends

    // Files.
    void SetFileName(const QString& name);
    // The unsaved-changes check; false when the command that asked must stop.
    bool CheckFileSave(bool stopUnlessSaved);
    bool saveTo(const QString& name);
    bool loadFrom(const QString& name);
    void showCaretPosition();
    void showModified();
    void applyFormattingRect();

    Services m_services;
    QStringList m_arguments;
    bool m_argumentLoaded = false;
    const MainWindow* m_mainForm = nullptr;
    QString m_startFolder;

    QString FFileName;
    bool FUpdating = false;
    int FDragOfs = 0;
    bool FDragging = false;
};

} // namespace zelvora
