/*
 * Ties two calendar views, a month navigator and an event source together. The shown days are
 * always computed from the anchor date and the arrangement; applyRange passes them to the right
 * view, and reload then fills the shared state that both views draw from. What the user does in a
 * view comes back through the signals wired in connectView. Selection changes pass through
 * keepSelectionVisible, which may itself move the range.
 */
#include "platform/scheduler/scheduler.h"

#include "platform/dbengine/engine_error.h"
#include "platform/scheduler/day_cells_view.h"
#include "platform/scheduler/event_source.h"
#include "platform/scheduler/time_grid_view.h"

#include "foundation/clock.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <algorithm>

namespace scheduler {

namespace {

// The finish is the next midnight, so a day's span measures up to the start of the following one.
TimeSpan wholeDay(const QDate &date)
{
    const QDateTime midnight(date, QTime(0, 0));
    return {midnight, midnight.addDays(1)};
}

} // namespace

Scheduler::Scheduler(QWidget *parent)
    : QWidget(parent)
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_stack(new QStackedWidget(m_splitter))
    , m_timeGrid(new TimeGridView(m_state, m_stack))
    , m_cells(new DayCellsView(m_state, m_stack))
    , m_side(new QWidget(m_splitter))
    , m_navigator(new QCalendarWidget(m_side))
{
    m_stack->addWidget(m_timeGrid);
    m_stack->addWidget(m_cells);
    m_navigator->setFirstDayOfWeek(firstDayOfWeek());
    m_navigator->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Caps the navigator at its preferred size; a wider pane leaves blank space around it instead
    // of stretching it.
    m_navigator->setMaximumSize(m_navigator->sizeHint());
    m_navigator->setToolTip(tr("Click a day to show it in the calendar"));

    // The navigator sits in a side pane that the user narrows, or closes by
    // dragging it to the edge, so that the days get the room.
    m_side->setObjectName(QStringLiteral("NavigatorPane"));
    auto *sideLayout = new QVBoxLayout(m_side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(m_navigator);
    sideLayout->addStretch(1);
    m_splitter->addWidget(m_stack);
    m_splitter->addWidget(m_side);
    // Only the days are kept from collapsing. The side pane stays collapsible, and
    // navigatorPaneMoved depends on its width reaching 0. The stretch factors below give extra
    // window width to the days.
    m_splitter->setCollapsible(0, false);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    setFocusProxy(m_stack);
    connect(m_splitter, &QSplitter::splitterMoved, this, &Scheduler::navigatorPaneMoved);

    connect(m_navigator, &QCalendarWidget::clicked, this, [this](QDate date) {
        // goToDate leaves a selection alone that is already on a shown day, so the clicked day has
        // to be selected explicitly.
        goToDate(date);
        setSelection(wholeDay(date));
    });
    connect(m_navigator, &QCalendarWidget::currentPageChanged, this, &Scheduler::markNavigatorDays);
    connect(&m_state, &CalendarState::selectionChanged, this, [this] {
        // Runs before the signal, so listeners already find the selected day within the visible
        // range.
        keepSelectionVisible();
        emit selectionChanged();
    });
    connect(&m_state, &CalendarState::eventSelectionChanged, this, &Scheduler::eventSelectionChanged);
    connectView(m_timeGrid);
    connectView(m_cells);

    // The anchor must be set before the selection, because the selection handler compares the
    // selected day with the range derived from the anchor.
    m_anchor = zul::Clock::today();
    m_state.setSelection(wholeDay(m_anchor));
    m_timeGrid->scrollToTime(QTime(8, 0));
    applyRange();
}

Scheduler::~Scheduler() = default;

void Scheduler::setNavigatorVisible(bool visible)
{
    // An unchanged value stops here, so navigatorVisibleChanged is emitted for real changes only.
    if (visible == m_navigatorShown)
        return;
    m_navigatorShown = visible;
    m_side->setVisible(visible);
    // A pane that was dragged shut keeps its width of 0 even when shown again, so it gets the
    // navigator's preferred width: a splitter 1000 wide with a hint of 250 is divided into 750 and
    // 250.
    if (visible && m_splitter->sizes().value(1) == 0) {
        const int side = m_navigator->sizeHint().width();
        m_splitter->setSizes({std::max(m_splitter->width() - side, 1), side});
    }
    emit navigatorVisibleChanged(visible);
}

void Scheduler::navigatorPaneMoved()
{
    // Dragged to the edge, the pane is closed.
    if (m_splitter->sizes().value(1) == 0)
        setNavigatorVisible(false);
}

void Scheduler::setEventSource(dbengine::Cursor &cursor, const EventFieldMapping &mapping)
{
    // Built before the old source is replaced: if the mapping does not fit and the constructor
    // throws, the previous source stays in use. Replacing it destroys the old one, and its
    // connection goes with it.
    auto source = std::make_unique<EventSource>(cursor, mapping);
    connect(source.get(), &EventSource::eventsChanged, this, &Scheduler::reload);
    m_source = std::move(source);
    reload();
}

void Scheduler::connectView(CalendarView *view)
{
    connect(view, &CalendarView::clicked, this, [this](const HitResult &hit) {
        // Stored before the signal is passed on, so a handler that calls lastHit() gets the
        // current hit. The double click and context menu handlers keep the same order.
        m_lastHit = hit;
        emit clicked(hit);
    });
    connect(view, &CalendarView::doubleClicked, this, [this](const HitResult &hit) {
        m_lastHit = hit;
        emit doubleClicked(hit);
    });
    connect(view, &CalendarView::contextMenuRequested, this, [this](const HitResult &hit, const QPoint &globalPos) {
        m_lastHit = hit;
        emit contextMenuRequested(hit, globalPos);
    });
    connect(view, &CalendarView::keyPressed, this, &Scheduler::keyPressed);
    connect(view, &CalendarView::enterPressed, this, &Scheduler::enterPressed);
    connect(view, &CalendarView::insertPressed, this, &Scheduler::insertPressed);
    connect(view, &CalendarView::deletePressed, this, &Scheduler::deletePressed);
    connect(view, &CalendarView::moreEventsClicked, this, [this](const QDate &date) {
        setArrangement(Arrangement::Day);
        goToDate(date);
        setSelection(wholeDay(date));
    });
    connect(view, &CalendarView::spanChangeRequested, this, &Scheduler::changeSpan);
}

void Scheduler::setArrangement(Arrangement arrangement)
{
    if (arrangement == m_arrangement)
        return;
    m_arrangement = arrangement;
    const QDate selected = m_state.selection().start.date();
    if (selected.isValid() && selected >= firstVisibleDate() && selected <= lastVisibleDate())
        m_anchor = selected;
    applyRange();
    emit arrangementChanged(arrangement);
}

Qt::DayOfWeek Scheduler::firstDayOfWeek() const
{
    // Until a day is set, the locale is asked on each call.
    return m_firstDayOfWeek.value_or(QLocale().firstDayOfWeek());
}

void Scheduler::setFirstDayOfWeek(Qt::DayOfWeek day)
{
    // An unset value equals no day, so the first explicit choice is applied even when it matches
    // the locale.
    if (m_firstDayOfWeek == day)
        return;
    m_firstDayOfWeek = day;
    m_navigator->setFirstDayOfWeek(day);
    applyRange();
}

void Scheduler::setDayCount(int days)
{
    // Out-of-range counts are pulled to the nearest limit: 0 becomes 1 and 20 becomes 14. The
    // count is kept during Week and Month and takes effect when Day is shown.
    m_dayCount = std::clamp(days, 1, 14);
    if (m_arrangement == Arrangement::Day)
        applyRange();
}

QDate Scheduler::firstVisibleDate() const
{
    switch (m_arrangement) {
    case Arrangement::Day:
        return m_anchor;
    case Arrangement::Week:
        return weekStartOf(m_anchor, firstDayOfWeek());
    case Arrangement::Month:
        return monthGridOf(m_anchor, firstDayOfWeek()).firstDay;
    }
    return m_anchor;
}

int Scheduler::visibleDayCount() const
{
    switch (m_arrangement) {
    case Arrangement::Day:
        return m_dayCount;
    case Arrangement::Week:
        return 7;
    case Arrangement::Month:
        // Whole weeks, so the count always divides by 7; applyRange relies on this to get the
        // number of rows.
        return monthGridOf(m_anchor, firstDayOfWeek()).weekCount * 7;
    }
    return m_dayCount;
}

QDate Scheduler::lastVisibleDate() const
{
    // The last day is inclusive: 7 days from 3 March end on 9 March.
    return firstVisibleDate().addDays(visibleDayCount() - 1);
}

void Scheduler::goToDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_anchor = date;
    applyRange();
    const QDate selected = m_state.selection().start.date();
    // Checked after the range has moved. Selecting the date re-enters keepSelectionVisible, but
    // the date is now visible, so that does not call goToDate again.
    if (!selected.isValid() || selected < firstVisibleDate() || selected > lastVisibleDate())
        m_state.setSelection(wholeDay(date));
}

void Scheduler::goToToday()
{
    // Read once, so that the day shown and the day selected are the same even if midnight passes
    // in between.
    const QDate today = zul::Clock::today();
    goToDate(today);
    m_state.setSelection(wholeDay(today));
}

void Scheduler::setSelection(const TimeSpan &span)
{
    m_state.setSelection(span);
}

void Scheduler::selectEvent(const QVariant &id)
{
    m_state.selectEvent(id, false);
}

CalendarView *Scheduler::currentView() const
{
    return m_arrangement == Arrangement::Day ? static_cast<CalendarView *>(m_timeGrid) : m_cells;
}

HitResult Scheduler::hitTest(const QPoint &point) const
{
    CalendarView *view = currentView();
    const QPoint local = view->mapFrom(this, point);
    // A point over the navigator or the splitter handle is outside the current view and gives an
    // empty hit.
    return view->rect().contains(local) ? view->hitTest(local) : HitResult{};
}

// Every change of the shown days ends here. Week and Month share one view, so each case sets
// everything the other may have left behind, the date formats included.
void Scheduler::applyRange()
{
    const QDate first = firstVisibleDate();
    switch (m_arrangement) {
    case Arrangement::Day:
        m_timeGrid->setDays(first, m_dayCount);
        m_stack->setCurrentWidget(m_timeGrid);
        break;
    case Arrangement::Week: {
        CalendarStyle style = m_cells->calendarStyle();
        // All cells of the week use the formats meant for the start of a month. The null date
        // passed to setCells below means that no day is greyed.
        style.cellDateFormats = style.monthStartFormats;
        m_cells->setCalendarStyle(style);
        m_cells->setCells(first, 1, 3, QDate());
        m_stack->setCurrentWidget(m_cells);
        break;
    }
    case Arrangement::Month: {
        CalendarStyle style = m_cells->calendarStyle();
        // Takes the formats from a fresh default style, as the view may still hold the ones the
        // week put there.
        style.cellDateFormats = CalendarStyle().cellDateFormats;
        m_cells->setCalendarStyle(style);
        // The day count turns back into rows, for example 35 days into 5. The anchor's month
        // decides which cells are greyed.
        m_cells->setCells(first, visibleDayCount() / 7, 1, m_anchor);
        m_stack->setCurrentWidget(m_cells);
        break;
    }
    }
    // QCalendarWidget emits clicked only for the mouse, so this does not lead back into goToDate.
    // If it turns the page to another month, markNavigatorDays runs.
    m_navigator->setSelectedDate(m_anchor);
    // Loads the events before the signal, so listeners see the new range already filled.
    reload();
    emit visibleRangeChanged(first, lastVisibleDate());
}

void Scheduler::reload()
{
    if (!m_source) {
        m_state.setEvents({});
        return;
    }
    try {
        // When reading throws, setEvents is not reached and the state keeps its previous events.
        m_state.setEvents(m_source->eventsBetween(firstVisibleDate(), lastVisibleDate()));
    } catch (const dbengine::EngineError &error) {
        emit failed(error.message());
    }
    markNavigatorDays();
}

void Scheduler::changeSpan(const QVariant &id, const TimeSpan &span, bool resized)
{
    if (!m_source)
        return;
    // Fitted here as well as in writeSpan, so that the signals report the span as it was stored,
    // not as it was dragged.
    const TimeSpan written = m_source->fitted(span);
    if (const std::optional<QString> problem = m_source->writeSpan(id, written)) {
        // Reads the stored times again so the view shows the event where it really is, before the
        // owner hears of the failure.
        reload();
        emit failed(*problem);
        return;
    }
    m_state.selectEvent(id, false);
    if (resized)
        emit eventResized(id, written);
    else
        emit eventMoved(id, written);
}

void Scheduler::keepSelectionVisible()
{
    const TimeSpan selected = m_state.selection();
    const QDate date = selected.start.date();
    if (!date.isValid())
        return;
    if (date < firstVisibleDate() || date > lastVisibleDate())
        goToDate(date);
    // A whole-day selection does not scroll, since its start at midnight would drag the grid to
    // the top each time a day is picked.
    if (m_arrangement == Arrangement::Day && selected.minutes() < 24 * 60)
        m_timeGrid->ensureVisible(selected);
}

void Scheduler::markNavigatorDays()
{
    // Formats stay in the navigator until they are reset, so the days marked last time are
    // remembered and cleared first. If reading then fails, no day stays bold.
    for (const QDate &day : std::as_const(m_markedDays))
        m_navigator->setDateTextFormat(day, QTextCharFormat());
    m_markedDays.clear();
    if (!m_source)
        return;
    // The navigator's own page counts, which the user can turn without changing the days shown in
    // the calendar.
    const QDate first(m_navigator->yearShown(), m_navigator->monthShown(), 1);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    try {
        for (const CalendarEvent &event : m_source->eventsBetween(first, first.addMonths(1).addDays(-1))) {
            // Starts at the event's first day even if that precedes the month: on the February
            // page, an event from 30 January to 2 February marks all the days it covers. The loop
            // also offers the finish's date, and occursOn decides whether that day counts.
            for (QDate day = event.start.date(); day <= event.finish.date() && day < first.addMonths(1); day = day.addDays(1)) {
                if (occursOn(event, day) && !m_markedDays.contains(day)) {
                    m_navigator->setDateTextFormat(day, bold);
                    m_markedDays.append(day);
                }
            }
        }
    } catch (const dbengine::EngineError &error) {
        emit failed(error.message());
    }
}

} // namespace scheduler
