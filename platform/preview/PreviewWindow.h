#pragma once

#include "PageRenderer.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;
class QBoxLayout;

namespace zelvora {
class Dialogs;
}

namespace zelvora::report {

class PageView;

// The print preview: a window of its own (the others stay usable) showing one page at a time,
// with page navigation, zoom, printing and saving as PDF. Every control has an objectName
// ("firstPageButton", "previousPageButton", "pageSpin", "pageCountLabel", "nextPageButton",
// "lastPageButton", "zoomCombo", "printButton", "savePdfButton", "closeButton", "pageView"); the
// window itself is "previewWindow".
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    PreviewWindow(Report& report, Dialogs& dialogs, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int pageCount() const;
    int currentPage() const; // 1-based
    void showPage(int number); // 1-based, kept within the report

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QToolButton* addPageButton(QBoxLayout* bar, const char* name, int icon, const QString& tip);
    void buildToolBar(QBoxLayout* bar);
    void addShortcuts();
    void pageChanged(int number);
    void zoomChosen(int index);
    void print();
    void savePdf();
    std::optional<QString> askPdfPath();

    Report& m_report;
    Dialogs& m_dialogs;
    PageRenderer m_renderer;
    PageView* m_view;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QSpinBox* m_pageSpin = nullptr;
    QComboBox* m_zoom = nullptr;
};

} // namespace zelvora::report
