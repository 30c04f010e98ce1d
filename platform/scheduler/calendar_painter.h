#pragma once

#include "platform/scheduler/calendar_layout.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QVariantList>

class QFontMetricsF;
class QPainter;

// Drawing of the time grid and of the day cells, shared by the views on the
// screen and by the printed calendar. Sizes follow the fonts as measured on
// the painter's device, so the same code serves a window and a sheet.
namespace scheduler {

// Texts and colours of a drawn calendar. Formats are patterns of the
// program's date and time pattern language.
struct CalendarStyle
{
    QFont font;
    QString timeFormat = QStringLiteral("h:nn ampm");
    // Date labels, each as a list of forms from the longest: a row of labels
    // takes the first form in which every label of the row fits.
    QStringList dayHeaderFormats{QStringLiteral("dddd d mmmm"), QStringLiteral("ddd d mmm"), QStringLiteral("ddd d"),
                                 QStringLiteral("d")};  // time grid columns
    QStringList weekdayFormats{QStringLiteral("dddd"), QStringLiteral("ddd")};  // day cell column headers
    QStringList cellDateFormats{QStringLiteral("d")};
    QStringList monthStartFormats{QStringLiteral("d mmmm"), QStringLiteral("d mmm"),
                                  QStringLiteral("d")};  // the 1st of a month in a cell
    QColor background = Qt::white;
    QColor header{0xe8, 0xec, 0xf2};
    QColor grid{0xb8, 0xc0, 0xcc};
    QColor halfHourGrid{0xe0, 0xe4, 0xea};
    QColor otherMonth{0xf2, 0xf2, 0xf2};
    QColor today{0xff, 0xf6, 0xd5};
    QColor eventFill{0xd6, 0xe6, 0xfa};
    QColor eventBorder{0x4a, 0x78, 0xb4};
    QColor selectedEventFill{0xff, 0xd8, 0x8a};
    QColor text = Qt::black;
    QColor dimText{0x60, 0x60, 0x60};
    QColor selection{0xc8, 0xdc, 0xf4};

    // The style of the screen: the widget's font and the program's short
    // time format.
    static CalendarStyle forScreen(const QFont &font);
};

// What else the drawing shows: selected events, a day to mark as today, the
// month whose cells are not greyed (0 for none).
struct PaintOptions
{
    QVariantList selectedIds;
    QDate today;
    TimeSpan selection;
    int month = 0;
    int year = 0;
};

// An event box where it is drawn, for painting and for hit testing.
struct PlacedEvent
{
    int eventIndex = -1;
    QRectF rect;
};

// Event boxes of a time grid.
QList<PlacedEvent> placeTimeGridEvents(const TimeGridGeometry &geometry, const QList<CalendarEvent> &events);

// Event lines of day cells. The week style gives each event three lines
// (times, caption, location), the month style one (time and caption). `more` holds, per cell
// that overflows, the indicator's rectangle and the number of hidden events.
struct CellLayout
{
    QList<PlacedEvent> events;
    struct More
    {
        QDate date;
        QRectF rect;
        int hidden = 0;
    };
    QList<More> more;
};
CellLayout placeCellEvents(const CellGridGeometry &geometry, const QList<CalendarEvent> &events,
                           double lineHeight, int linesPerEvent);

// The height of one line of the style's font on the painter's device.
double lineHeightOn(QPainter &painter, const QFont &font);
// The height the day cells give their date labels and column headers.
double cellHeaderHeightOn(QPainter &painter, const CalendarStyle &style);
// The width of the hour column of a time grid for a font's measures.
double timeColumnWidth(const QFontMetricsF &metrics, const CalendarStyle &style);

void paintTimeGrid(QPainter &painter, const TimeGridGeometry &geometry, const QList<CalendarEvent> &events,
                   const CalendarStyle &style, const PaintOptions &options);
// The day names above the columns of a time grid (geometry.headerHeight tall).
void paintTimeGridHeader(QPainter &painter, const TimeGridGeometry &geometry, const CalendarStyle &style,
                         const PaintOptions &options);
void paintDayCells(QPainter &painter, const CellGridGeometry &geometry, const QList<CalendarEvent> &events,
                   int linesPerEvent, const CalendarStyle &style, const PaintOptions &options);
// The one-line form of an event in a width: as much of the caption as fits,
// after the start time when that leaves the caption room to be read (all of
// it, or a few characters); in a narrower width the caption alone, cut with
// an ellipsis. The time alone only for an event without a caption.
struct EventLine
{
    QString time;
    double timeWidth = 0;  // the time and the space after it
    QString caption;
};
EventLine fitEventLine(const QFontMetricsF &timeMetrics, const QFontMetricsF &captionMetrics, double width,
                       const QString &time, const QString &caption);

// One event box with as many of its lines as fit: time, caption, location.
void paintEventBox(QPainter &painter, const QRectF &rect, const CalendarEvent &event, int lines,
                   const CalendarStyle &style, bool selected);

} // namespace scheduler
