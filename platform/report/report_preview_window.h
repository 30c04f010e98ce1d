#pragma once

#include "platform/report/report_document.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace zul {

// The "Report Preview" window: one page of a recorded job at a time, at 100%
// zoom to begin with, with page navigation, zoom, print and save.
class ReportPreviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewWindow(ReportDocument document, QWidget *parent = nullptr);

    const ReportDocument &document() const { return m_document; }
    int pageNumber() const { return m_page; }
    int pageCount() const { return int(m_document.pages.size()); }
    void showPage(int number);
    // Zoom as a factor (1.0 is 100%).
    double zoom() const { return m_zoom; }
    void setZoom(double factor);
    // The rendered page as it stands in the window.
    QImage pageImage() const;

private:
    void stepZoom(int direction);
    void fitWidth();
    void fitPage();
    void zoomChosen(int index);
    void print();
    void saveAs();
    void render();
    void updateControls();
    double screenDpi() const;

    ReportDocument m_document;
    int m_page = 1;
    double m_zoom = 1.0;
    QScrollArea *m_scroll;
    QLabel *m_view;
    QSpinBox *m_pageBox;
    QLabel *m_pageCountLabel;
    QComboBox *m_zoomBox;
    QAction *m_first;
    QAction *m_previous;
    QAction *m_next;
    QAction *m_last;
};

} // namespace zul
