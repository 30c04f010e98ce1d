/*
 * Draws the calendar with a QPainter, either as a time grid with a column per day or as day cells
 * in rows of seven. Placing is kept apart from painting: placeTimeGridEvents and placeCellEvents
 * turn events into rectangles that carry the event's position in the list, and the paint functions
 * look the event up by that position and pass it to paintEventBox. Backgrounds, selection and grid
 * lines go down before the events, since later drawing covers earlier. Text is measured with
 * metrics made for the painter's own device, so that widths and line heights suit whatever is
 * being drawn on. The paint functions save the painter and restore it at the end.
 */
#include "platform/scheduler/calendar_painter.h"

#include "foundation/display_formats.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace scheduler {

namespace {

QString formatMoment(const QString &pattern, const QDateTime &moment)
{
    return zul::FormatDateTime(pattern, moment, zul::DisplayFormats::locale());
}

// The pattern is applied to midnight of the date, because the formatter takes a date-time.
QString formatDay(const QString &pattern, const QDate &date)
{
    return formatMoment(pattern, QDateTime(date, QTime(0, 0)));
}

// Takes the font by value, so the caller's font stays regular.
QFont boldOf(QFont font)
{
    font.setBold(true);
    return font;
}

// One line of text, cut with an ellipsis to the width and centred vertically.
// Drawn at its baseline: the rectangle form of drawText lays text out again.
void drawLine(QPainter &painter, const QFontMetricsF &metrics, const QRectF &rect, const QString &text,
              Qt::Alignment alignment = Qt::AlignLeft)
{
    // The metrics must belong to the font already set on the painter, since this function does not
    // set it; otherwise the cut and the alignment would be computed for another font.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    if (shown.isEmpty())
        return;
    double x = rect.left();
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
        const double free = rect.width() - metrics.horizontalAdvance(shown);
        x += (alignment & Qt::AlignRight) ? free : free / 2;
    }
    // Half the spare height goes above the text, and the ascent leads from its top to the
    // baseline. With a rectangle 20 high, a text height of 14 and an ascent of 11, the baseline
    // lies 3 + 11 = 14 below the top.
    painter.drawText(QPointF(x, rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent()), shown);
}

// The first of the forms (longest first) in which the label of every date
// fits the width; the last form when none does.
QString fittingForm(const QFontMetricsF &metrics, double width, const QStringList &forms, const QList<QDate> &dates)
{
    for (const QString &form : forms) {
        // One form is chosen for the whole list so that neighbouring labels look alike; a single
        // date that is too wide rules the form out. An empty list of dates accepts the first form.
        const bool fits = std::all_of(dates.cbegin(), dates.cend(), [&](const QDate &date) {
            return metrics.horizontalAdvance(formatDay(form, date)) <= width;
        });
        if (fits)
            return form;
    }
    return forms.isEmpty() ? QString() : forms.last();
}

// False when the painter clips and the rectangle lies outside the clip.
bool isExposed(const QPainter &painter, const QRectF &rect)
{
    // Without clipping there is no bounding rectangle to test, so everything counts as exposed.
    return !painter.hasClipping() || painter.clipBoundingRect().intersects(rect);
}

} // namespace

CalendarStyle CalendarStyle::forScreen(const QFont &font)
{
    CalendarStyle style;
    style.font = font;
    // Times show as everywhere else in the program: its short time format.
    const QString timeFormat = zul::DisplayFormats::shortTimeFormat();
    // A blank format would leave the events without times, so the style's own default is kept in
    // that case.
    if (!timeFormat.trimmed().isEmpty())
        style.timeFormat = timeFormat;
    return style;
}

double lineHeightOn(QPainter &painter, const QFont &font)
{
    // The extra unit separates consecutive lines. paintEventBox and placeCellEvents both count
    // lines with this height, so a change here alters how many events fit in a cell.
    return QFontMetricsF(font, painter.device()).height() + 1.0;
}

double cellHeaderHeightOn(QPainter &painter, const CalendarStyle &style)
{
    // A line height of 16 gives 20.8, rounded up to a header of 21.
    return std::ceil(lineHeightOn(painter, style.font) * 1.3);
}

double timeColumnWidth(const QFontMetricsF &metrics, const CalendarStyle &style)
{
    // 22:00 serves as the sample for a wide time; the date is there just to complete the
    // date-time. Two average characters are added as margin.
    const QString widest = formatMoment(style.timeFormat, QDateTime(QDate(2000, 1, 1), QTime(22, 0)));
    return std::ceil(metrics.horizontalAdvance(widest) + metrics.averageCharWidth() * 2);
}

// Works day by day, so an event that runs over midnight yields a box on each day it is on, and the
// same eventIndex can appear more than once.
QList<PlacedEvent> placeTimeGridEvents(const TimeGridGeometry &geometry, const QList<CalendarEvent> &events)
{
    QList<PlacedEvent> placed;
    const QList<QList<int>> byDay = eventsByDay(events, geometry.firstDate, geometry.dayCount);
    for (int day = 0; day < geometry.dayCount; ++day) {
        const QDate date = geometry.firstDate.addDays(day);
        const QList<int> &onDay = byDay[day];
        QList<TimeSpan> spans;
        spans.reserve(onDay.size());
        // The optional holds a value here: eventsByDay and visibleSpanOnDay both decide by daysOf
        // whether an event is on a day. The spans are appended in the order of onDay, so one index
        // i serves onDay, spans and placements below.
        for (int index : onDay)
            spans.append(*visibleSpanOnDay(events[index].span(), date));
        const QList<ColumnPlacement> placements = placeSideBySide(spans);
        for (int i = 0; i < onDay.size(); ++i) {
            const QRectF rect = geometry.eventRect(spans[i], placements[i]);
            // The rectangle is empty for an event outside the hours shown, such as 6:00-7:00 in a
            // grid that starts at 8:00.
            if (!rect.isEmpty())
                placed.append({onDay[i], rect});
        }
    }
    return placed;
}

// With a line height of 15 and one line per event, a box is 17 high. A body of 60 has room for 3
// boxes, so of 5 events 2 are shown and the third place, 34 below the top of the body, says that 3
// are hidden.
CellLayout placeCellEvents(const CellGridGeometry &geometry, const QList<CalendarEvent> &events,
                           double lineHeight, int linesPerEvent)
{
    CellLayout layout;
    // The 2 units make up for the inset of 1 above and below in paintEventBox, which leaves the
    // full line height for text.
    const double boxHeight = lineHeight * linesPerEvent + 2.0;
    const int cellCount = geometry.rowCount * CellGridGeometry::ColumnCount;
    const QList<QList<int>> byDay = eventsByDay(events, geometry.firstDate, cellCount);
    for (int cell = 0; cell < cellCount; ++cell) {
        const QDate date = geometry.dateOf(cell);
        const QList<int> &onDay = byDay[cell];
        if (onDay.isEmpty())
            continue;
        const QRectF body = geometry.cellBodyRect(cell);
        // A body lower than one box gives zero lines or fewer; cellFill then shows no event and
        // reports them as hidden.
        const CellFill fill = cellFill(int(onDay.size()), int(std::floor(body.height() / boxHeight)));
        for (int i = 0; i < fill.shown; ++i)
            layout.events.append({onDay[i], QRectF(body.left(), body.top() + i * boxHeight, body.width(), boxHeight)});
        if (fill.hidden > 0) {
            layout.more.append({date, QRectF(body.left(), body.top() + fill.shown * boxHeight, body.width(), lineHeight),
                                fill.hidden});
        }
    }
    return layout;
}

EventLine fitEventLine(const QFontMetricsF &timeMetrics, const QFontMetricsF &captionMetrics, double width,
                       const QString &time, const QString &caption)
{
    // The room a caption needs beside the time: all of it, or a few
    // characters and the ellipsis.
    constexpr int readableCharacters = 4;
    // With no caption to share the line, the time may use the whole width and is itself cut when
    // too long.
    if (caption.isEmpty() || width <= 0)
        return {timeMetrics.elidedText(time, Qt::ElideRight, width), std::max(width, 0.0), QString()};
    // The space is measured with the time, so the caption starts one space after it.
    const double timeWidth = timeMetrics.horizontalAdvance(time + QLatin1Char(' '));
    // A caption shorter than its first characters plus the ellipsis needs just its own width.
    const double needed = std::min(captionMetrics.horizontalAdvance(caption),
                                   captionMetrics.horizontalAdvance(caption.left(readableCharacters) + QChar(0x2026)));
    // The caption wins when both do not fit. Say the time takes 40 and the shortened caption 35: a
    // width of 100 leaves 60 and shows both, while a width of 70 leaves 30, so the time is dropped
    // and the caption gets all 70.
    if (width - timeWidth < needed)
        return {QString(), 0, captionMetrics.elidedText(caption, Qt::ElideRight, width)};
    return {time, timeWidth, captionMetrics.elidedText(caption, Qt::ElideRight, width - timeWidth)};
}

void paintEventBox(QPainter &painter, const QRectF &rect, const CalendarEvent &event, int lines,
                   const CalendarStyle &style, bool selected)
{
    // The inset leaves a gap between boxes that stand side by side or one below the other.
    const QRectF box = rect.adjusted(1, 1, -1, -1);
    if (box.width() < 2 || box.height() < 2)
        return;
    painter.save();
    // A pen of width 0 is cosmetic in Qt: one device pixel wide whatever the painter's scale.
    painter.setPen(QPen(style.eventBorder, 0));
    painter.setBrush(selected ? style.selectedEventFill : style.eventFill);
    painter.drawRect(box);
    // The stripe at the left edge is 3 wide, but at most a quarter of a narrow box, so that room
    // for text remains.
    painter.fillRect(QRectF(box.left(), box.top(), std::min(3.0, box.width() / 4), box.height()), style.eventBorder);

    const QFont bold = boldOf(style.font);
    const QFontMetricsF metrics(style.font, painter.device());
    const QFontMetricsF boldMetrics(bold, painter.device());
    const double lineHeight = lineHeightOn(painter, style.font);
    const QRectF textArea = box.adjusted(std::min(6.0, box.width() / 3), 0, -2, 0);
    // Text is limited to the box, because at least one line is drawn even when the box is lower
    // than a line. The restore at the end lifts this clip.
    painter.setClipRect(box);
    painter.setPen(style.text);

    // The inner maximum keeps the upper bound from falling below 1, which std::clamp requires.
    const int fit = std::clamp(int(textArea.height() / lineHeight), 1, std::max(lines, 1));
    const QString start = formatMoment(style.timeFormat, event.start);
    const auto line = [&](int n) { return QRectF(textArea.left(), textArea.top() + n * lineHeight, textArea.width(), lineHeight); };
    int next = 0;
    // Fewer than three lines cannot hold times, caption and location separately. With two lines
    // the location still gets the second one.
    if (fit < 3) {
        // Time and caption share the first line.
        const QRectF first = line(next++);
        const EventLine shown = fitEventLine(boldMetrics, metrics, first.width(), start, event.caption);
        painter.setFont(bold);
        // When fitEventLine has dropped the time, its text is empty and its width 0: nothing is
        // drawn here and the caption starts at the left edge.
        drawLine(painter, boldMetrics, QRectF(first.left(), first.top(), shown.timeWidth, first.height()), shown.time);
        painter.setFont(style.font);
        drawLine(painter, metrics, first.adjusted(shown.timeWidth, 0, 0, 0), shown.caption);
    } else {
        // An event that takes no time has no finish to show, and its start stands alone without a
        // dash.
        const QString finish = event.finish > event.start ? formatMoment(style.timeFormat, event.finish) : QString();
        const QString both = start + QStringLiteral(" - ") + finish;
        // Both times when they fit, else the start alone.
        const QRectF times = line(next++);
        painter.setFont(bold);
        drawLine(painter, boldMetrics, times,
                 finish.isEmpty() || boldMetrics.horizontalAdvance(both) > times.width() ? start : both);
        painter.setFont(style.font);
        drawLine(painter, metrics, line(next++), event.caption);
    }
    // next is the first line not yet used, so the location appears just when a line is left over:
    // the second of two or the third of three.
    if (next < fit && !event.location.isEmpty()) {
        QFont italic = style.font;
        italic.setItalic(true);
        painter.setFont(italic);
        painter.setPen(style.dimText);
        drawLine(painter, QFontMetricsF(italic, painter.device()), line(next), event.location);
    }
    painter.restore();
}

void paintTimeGridHeader(QPainter &painter, const TimeGridGeometry &geometry, const CalendarStyle &style,
                         const PaintOptions &options)
{
    painter.save();
    const QRectF whole(geometry.area.left(), geometry.area.top(), geometry.area.width(), geometry.headerHeight);
    painter.fillRect(whole, style.header);
    painter.setPen(QPen(style.grid, 0));
    painter.drawLine(whole.bottomLeft(), whole.bottomRight());
    QList<QDate> dates;
    for (int day = 0; day < geometry.dayCount; ++day)
        dates << geometry.firstDate.addDays(day);
    // Measured in bold, as today's label is drawn.
    const QString form = fittingForm(QFontMetricsF(boldOf(style.font), painter.device()),
                                     geometry.dayHeaderRect(0).width() - 4, style.dayHeaderFormats, dates);
    // The width of 4 taken off when choosing the form matches the margins of 2 on either side of
    // the label below; change them together.
    for (int day = 0; day < geometry.dayCount; ++day) {
        const QDate date = dates[day];
        const QRectF rect = geometry.dayHeaderRect(day);
        const QFont font = date == options.today ? boldOf(style.font) : style.font;
        painter.setFont(font);
        // The pen is set back to the grid colour on each turn, because the previous label left it
        // at the text colour.
        painter.setPen(QPen(style.grid, 0));
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(style.text);
        drawLine(painter, QFontMetricsF(font, painter.device()), rect.adjusted(2, 0, -2, 0), formatDay(form, date),
                 Qt::AlignHCenter);
    }
    painter.restore();
}

// Paints in layers: background, time column, today and selection, then lines and hour labels, then
// events. Moving a fill after the lines or the events would hide them.
void paintTimeGrid(QPainter &painter, const TimeGridGeometry &geometry, const QList<CalendarEvent> &events,
                   const CalendarStyle &style, const PaintOptions &options)
{
    painter.save();
    const double top = geometry.area.top() + geometry.headerHeight;
    const QRectF grid(geometry.area.left(), top, geometry.area.width(), geometry.area.bottom() - top);
    painter.fillRect(grid, style.background);
    painter.fillRect(QRectF(grid.left(), grid.top(), geometry.timeColumnWidth, grid.height()), style.header);
    for (int day = 0; day < geometry.dayCount; ++day) {
        const QDate date = geometry.firstDate.addDays(day);
        if (date == options.today)
            painter.fillRect(geometry.dayColumnRect(day), style.today);
        // The selection can span several days, so it is cut to each day separately. A selection
        // without a valid start means that nothing is selected.
        if (const auto selected = visibleSpanOnDay(options.selection, date); selected && options.selection.start.isValid()) {
            const QRectF column = geometry.dayColumnRect(day);
            // The default placement is column 0 of 1, which gives the full width of the day.
            const QRectF rect = geometry.eventRect(*selected, ColumnPlacement{});
            if (!rect.isEmpty())
                painter.fillRect(QRectF(column.left(), rect.top(), column.width(), rect.height()), style.selection);
        }
    }

    painter.setFont(style.font);
    const QFontMetricsF metrics(style.font, painter.device());
    const double lineHeight = lineHeightOn(painter, style.font);
    const double right = geometry.area.right();
    // Runs one past the last slot to draw the closing line at the bottom.
    for (int slot = 0; slot <= geometry.slotCount(); ++slot) {
        const int minute = geometry.firstMinute + slot * SlotMinutes;
        const double y = geometry.yOfMinute(minute);
        // With firstMinute 480, slots 0, 2 and 4 are at 8:00, 9:00 and 10:00 and get a full line
        // and a label; slot 1, at 8:30, gets the lighter line, which starts after the time column.
        const bool fullHour = minute % 60 == 0;
        painter.setPen(QPen(fullHour ? style.grid : style.halfHourGrid, 0));
        painter.drawLine(QPointF(geometry.area.left() + (fullHour ? 0 : geometry.timeColumnWidth), y), QPointF(right, y));
        // The closing line gets no label: there would be no row beneath it, and for a lastMinute
        // of 1440 the hour would be 24, which QTime does not accept.
        if (fullHour && slot < geometry.slotCount() && isExposed(painter, QRectF(geometry.area.left(), y, 1, lineHeight))) {
            painter.setPen(style.text);
            const QDateTime moment(geometry.firstDate, QTime(minute / 60, 0));
            drawLine(painter, metrics, QRectF(geometry.area.left(), y, geometry.timeColumnWidth - 4, lineHeight),
                     formatMoment(style.timeFormat, moment), Qt::AlignRight);
        }
    }
    painter.setPen(QPen(style.grid, 0));
    // One line more than there are days, to close the last column on the right.
    for (int day = 0; day <= geometry.dayCount; ++day) {
        const double x = geometry.area.left() + geometry.timeColumnWidth + day * geometry.dayWidth();
        painter.drawLine(QPointF(x, top), QPointF(x, geometry.area.bottom()));
    }

    for (const PlacedEvent &placed : placeTimeGridEvents(geometry, events)) {
        // Boxes outside the clip are skipped, which saves laying out their text when a small part
        // is repainted.
        if (!isExposed(painter, placed.rect))
            continue;
        const CalendarEvent &event = events[placed.eventIndex];
        // Three lines allow for times, caption and location. Selection goes by id, so the boxes of
        // one event on several days are highlighted together.
        paintEventBox(painter, placed.rect, event, 3, style, options.selectedIds.contains(event.id));
    }
    painter.restore();
}

// Paints the weekday names, then the cells with their dates, and last the events and the
// indicators of hidden ones. The events wait until the cells are done, so that no cell's
// background can cover them.
void paintDayCells(QPainter &painter, const CellGridGeometry &geometry, const QList<CalendarEvent> &events,
                   int linesPerEvent, const CalendarStyle &style, const PaintOptions &options)
{
    painter.save();
    const QFont bold = boldOf(style.font);
    const QFontMetricsF metrics(style.font, painter.device());
    const QFontMetricsF boldMetrics(bold, painter.device());
    const double lineHeight = lineHeightOn(painter, style.font);

    if (geometry.headerHeight > 0) {
        painter.fillRect(QRectF(geometry.area.left(), geometry.area.top(), geometry.area.width(), geometry.headerHeight),
                         style.header);
        painter.setFont(style.font);
        painter.setPen(style.text);
        // The first seven cells supply the weekday names, so the header follows whatever day
        // firstDate falls on.
        QList<QDate> weekdays;
        for (int column = 0; column < CellGridGeometry::ColumnCount; ++column)
            weekdays << geometry.dateOf(column);
        const QString form =
            fittingForm(metrics, geometry.headerRect(0).width() - 4, style.weekdayFormats, weekdays);
        for (int column = 0; column < CellGridGeometry::ColumnCount; ++column) {
            drawLine(painter, metrics, geometry.headerRect(column).adjusted(2, 0, -2, 0),
                     formatDay(form, weekdays[column]), Qt::AlignHCenter);
        }
    }

    const int cellCount = geometry.rowCount * CellGridGeometry::ColumnCount;
    // Cell labels in two rows of forms: the first cell and the 1st of a
    // month name their month, the others only when their forms say so.
    QList<QDate> longDates;
    QList<QDate> shortDates;
    // The two groups are measured apart, so that the longer labels with a month do not force a
    // shorter form on the plain ones.
    for (int cell = 0; cell < cellCount; ++cell) {
        const QDate date = geometry.dateOf(cell);
        (date.day() == 1 || cell == 0 ? longDates : shortDates) << date;
    }
    const double labelWidth = geometry.cellRect(0).width() - 6;
    // Measured in bold because today's label is bold and can fall in either group. The 6 units
    // taken off above are the margins of 3 on each side of the label.
    const QString longForm = fittingForm(boldMetrics, labelWidth, style.monthStartFormats, longDates);
    const QString shortForm = fittingForm(boldMetrics, labelWidth, style.cellDateFormats, shortDates);
    for (int cell = 0; cell < cellCount; ++cell) {
        const QDate date = geometry.dateOf(cell);
        const QRectF rect = geometry.cellRect(cell);
        // A month of 0 turns the distinction off. The year is compared too, so that the same month
        // of another year counts as a different month.
        const bool otherMonth = options.month != 0 && (date.month() != options.month || date.year() != options.year);
        // Today takes precedence over the colour for other months.
        painter.fillRect(rect, date == options.today ? style.today : otherMonth ? style.otherMonth : style.background);
        // A selection colours the whole cell of each day it touches, whatever its times.
        if (options.selection.start.isValid()
            && occursOn({QVariant(), QString(), options.selection.start, options.selection.finish, QString()}, date)) {
            painter.fillRect(rect, style.selection);
        }
        painter.setPen(QPen(style.grid, 0));
        painter.drawRect(rect);
        // The same test as when the dates were grouped; if they differed, a label could use a form
        // whose width was not checked for it.
        const bool longLabel = date.day() == 1 || cell == 0;
        const QString label = formatDay(longLabel ? longForm : shortForm, date);
        painter.setFont(date == options.today ? bold : style.font);
        painter.setPen(otherMonth ? style.dimText : style.text);
        drawLine(painter, date == options.today ? boldMetrics : metrics,
                 QRectF(rect.left() + 3, rect.top(), rect.width() - 6, geometry.dayLabelHeight), label, Qt::AlignRight);
    }

    const CellLayout layout = placeCellEvents(geometry, events, lineHeight, linesPerEvent);
    for (const PlacedEvent &placed : layout.events) {
        const CalendarEvent &event = events[placed.eventIndex];
        // linesPerEvent must be the value given to placeCellEvents, since the height of the boxes
        // was worked out from it.
        paintEventBox(painter, placed.rect.adjusted(1, 0, -1, 0), event, linesPerEvent, style,
                      options.selectedIds.contains(event.id));
    }
    // Set once for the indicators: paintEventBox restores the painter, so its fonts and clips do
    // not reach this point.
    painter.setFont(bold);
    painter.setPen(style.eventBorder);
    for (const CellLayout::More &more : layout.more) {
        drawLine(painter, boldMetrics, more.rect.adjusted(3, 0, -3, 0),
                 QStringLiteral("+%1 more").arg(more.hidden), Qt::AlignRight);
    }
    painter.restore();
}

} // namespace scheduler
