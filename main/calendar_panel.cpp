/*
 * Translates what the user does on the calendar into work on the games cursor that the data module
 * shares. Editing, duplicating and deleting first locate the game by its event's id, which makes
 * it the current record, and then trigger an action or emit a signal that carries no key, so the
 * locating must come first. The tool row and the keys work on the selection, while the menu and
 * double clicks start from the calendar's last hit. A moved or resized event is written to the
 * game's fields here directly.
 */
#include "main/calendar_panel.h"

#include "foundation/clock.h"
#include "foundation/db_log.h"
#include "database/table_names.h"
#include "foundation/messages.h"
#include "main/calendar_printing.h"
#include "main/editors/zul_duplicate_game.h"
#include "main/main_actions.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/engine_error.h"
#include "platform/scheduler/scheduler.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace zul {

namespace {

// Minutes: the longest game the game editor accepts, and the calendar lets
// a game grow to.
constexpr int MaxGameDuration = 24 * 60 - 1;

// Where the calendar keeps whether its month navigator is shown.
const QString kCalendarSection = QStringLiteral("Calendar");
const QString kNavigatorShown = QStringLiteral("ShowMonthNavigator");

// A small calendar sheet with `columns` by `rows` day cells: the icons of the
// Day, Week and Month buttons.
QIcon sheetIcon(int columns, int rows)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x34, 0x4b, 0x66));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, 17, 16);
    painter.fillRect(2, 3, 16, 3, QColor(0x4a, 0x7a, 0xb0));
    const int top = 7;
    for (int c = 1; c < columns; ++c) {
        // Multiplying before dividing spreads the rounding over the sheet: with seven columns the
        // first line falls at 1 + 17 / 7 = 3 and the sixth at 1 + 102 / 7 = 15. A single column
        // draws no line.
        const int x = 1 + 17 * c / columns;
        painter.drawLine(x, top, x, 18);
    }
    for (int r = 1; r < rows; ++r) {
        // Five rows give lines at 9, 11, 13 and 15, below the coloured header band.
        const int y = top + 11 * r / rows;
        painter.drawLine(1, y, 18, y);
    }
    return QIcon(pixmap);
}

// The button takes its text, icon, tooltip and enabled state from the action and triggers it when
// clicked, so callers connect nothing.
QToolButton *toolButton(QWidget *parent, QAction *action, Qt::ToolButtonStyle style = Qt::ToolButtonTextOnly)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    return button;
}

// This one has no action behind it: the caller connects the click and sets the enabled state
// itself.
QToolButton *toolButton(QWidget *parent, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    return button;
}

} // namespace

// The data module and the actions are kept by reference, so both must outlive the panel. Edit and
// Delete in the tool row are separate from the menu's actions, because the row follows the
// selection and the menu follows the event that was clicked.
CalendarPanel::CalendarPanel(TDataMod &dataModule, const MainActions &actions, QWidget *parent)
    : QWidget(parent)
    , m_data(dataModule)
    , m_actions(actions)
    , m_calendar(new scheduler::Scheduler(this))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("CalendarPanel"));
    m_calendar->setObjectName(QStringLiteral("Scheduler"));
    actions.CalendarDayView->setIcon(sheetIcon(1, 1));
    actions.CalendarWeekView->setIcon(sheetIcon(7, 1));
    actions.CalendarMonthView->setIcon(sheetIcon(7, 5));

    auto *print = toolButton(this, QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("PrintButton"));
    print->setToolTip(QStringLiteral("Print the current calendar"));

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(print);
    tools->addWidget(toolButton(this, actions.ViewGotoToday));
    tools->addSpacing(12);
    for (QAction *arrangement : {actions.CalendarDayView, actions.CalendarWeekView, actions.CalendarMonthView})
        tools->addWidget(toolButton(this, arrangement, Qt::ToolButtonIconOnly));
    tools->addSpacing(12);
    tools->addWidget(toolButton(this, actions.GameNew));
    m_edit = toolButton(this, QStringLiteral("&Edit"));
    m_delete = toolButton(this, QStringLiteral("&Delete"));
    tools->addWidget(m_edit);
    tools->addWidget(m_delete);
    tools->addStretch(1);
    // The month navigator gives its room to the days when closed, and stays
    // as the user left it from one run to the next.
    if (const std::optional<QVariant> shown = m_data.RzRegIniFile.read(kCalendarSection, kNavigatorShown))
        m_calendar->setNavigatorVisible(shown->toBool());
    m_navigatorButton = toolButton(this, QStringLiteral("Month Navigator"));
    m_navigatorButton->setObjectName(QStringLiteral("NavigatorButton"));
    m_navigatorButton->setToolTip(QStringLiteral("Show or hide the month navigator"));
    m_navigatorButton->setCheckable(true);
    // Taken from the calendar before the signals below are connected, so restoring the saved state
    // does not write it back to the settings.
    m_navigatorButton->setChecked(m_calendar->isNavigatorVisible());
    tools->addWidget(m_navigatorButton);
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(tools);
    layout->addWidget(m_calendar, 1);

    m_menu->addAction(actions.CalendarGameNew);
    m_menu->addAction(actions.CalendarGameEdit);
    m_menu->addAction(actions.CalendarGameDelete);
    m_menu->addSeparator();
    m_menu->addAction(actions.CalendarGameDuplicate);

    connect(print, &QToolButton::clicked, this, &CalendarPanel::printCalendar);
    connect(m_edit, &QToolButton::clicked, this, &CalendarPanel::editSelectedGame);
    connect(m_delete, &QToolButton::clicked, this, &CalendarPanel::deleteSelectedGame);
    // Button and calendar drive each other. The echo ends at the button, since setChecked emits
    // nothing when the state already matches.
    connect(m_navigatorButton, &QToolButton::toggled, m_calendar, &scheduler::Scheduler::setNavigatorVisible);
    connect(m_calendar, &scheduler::Scheduler::navigatorVisibleChanged, m_navigatorButton, &QToolButton::setChecked);
    // Saving hangs on the calendar's signal and not on the button's, so a change that does not
    // come from the button is kept as well.
    connect(m_calendar, &scheduler::Scheduler::navigatorVisibleChanged, this,
            [this](bool visible) { m_data.RzRegIniFile.write(kCalendarSection, kNavigatorShown, visible); });
    connect(actions.CalendarGameNew, &QAction::triggered, this, &CalendarPanel::newGameUnderMouse);
    connect(actions.CalendarGameEdit, &QAction::triggered, this, &CalendarPanel::editGameUnderMouse);
    connect(actions.CalendarGameDelete, &QAction::triggered, this, &CalendarPanel::deleteGameUnderMouse);
    connect(actions.CalendarGameDuplicate, &QAction::triggered, this, &CalendarPanel::duplicateGameUnderMouse);
    connect(m_calendar, &scheduler::Scheduler::doubleClicked, this, &CalendarPanel::doubleClicked);
    connect(m_calendar, &scheduler::Scheduler::contextMenuRequested, this, &CalendarPanel::showContextMenu);
    connect(m_calendar, &scheduler::Scheduler::eventSelectionChanged, this, &CalendarPanel::updateRecordButtons);
    connect(m_calendar, &scheduler::Scheduler::clicked, this, &CalendarPanel::updateRecordButtons);
    connect(m_calendar, &scheduler::Scheduler::keyPressed, this, &CalendarPanel::updateRecordButtons);
    // Enter and Delete obey the enabled state of their buttons, so disabling the buttons through
    // setRecordButtonsEnabled also stops the keys.
    connect(m_calendar, &scheduler::Scheduler::enterPressed, this, [this] {
        if (m_edit->isEnabled())
            editSelectedGame();
    });
    // The keyboard's cell is the selected one.
    connect(m_calendar, &scheduler::Scheduler::insertPressed, this,
            [this] { newGameAt(m_calendar->selection().start); });
    connect(m_calendar, &scheduler::Scheduler::deletePressed, this, [this] {
        if (m_delete->isEnabled())
            deleteSelectedGame();
    });
    connect(m_calendar, &scheduler::Scheduler::eventMoved, this, &CalendarPanel::gameSpanChanged);
    connect(m_calendar, &scheduler::Scheduler::eventResized, this, &CalendarPanel::gameSpanChanged);
    connect(m_calendar, &scheduler::Scheduler::failed, this, &CalendarPanel::failed);
}

// The maximum duration tells the calendar how far back a game can reach. A game that starts at
// 23:59 on 31 May and lasts 1439 minutes ends at 23:58 on 1 June, so for June one earlier day is
// enough.
void CalendarPanel::showGames()
{
    // A game starts on its GameDate, which leads the games' primary index, and
    // lasts less than a day: a month reads only its own games and those of
    // the day before.
    m_calendar->setEventSource(m_data.tableGames,
                               {fields::GameKey, fields::Description, QStringLiteral("StartTime"), QStringLiteral("EndTime"),
                                fields::Location, fields::GameDate,
                                MaxGameDuration});
}

void CalendarPanel::setRecordButtonsEnabled(bool enabled)
{
    m_edit->setEnabled(enabled);
    m_delete->setEnabled(enabled);
}

void CalendarPanel::updateRecordButtons()
{
    setRecordButtonsEnabled(!m_calendar->selectedEventIds().isEmpty());
}

void CalendarPanel::goToToday()
{
    using scheduler::Arrangement;
    // Day stays as it is. Otherwise the number of visible days decides and not the current
    // arrangement: 7 days or fewer become Week, 8 or more become Month. This comes before the move
    // to today, so that the date is brought into view in the final arrangement.
    if (m_calendar->arrangement() != Arrangement::Day)
        m_calendar->setArrangement(m_calendar->visibleDayCount() > 7 ? Arrangement::Month : Arrangement::Week);
    const QDate today = Clock::today();
    m_calendar->goToDate(today);
    // The span ends at the following midnight: for 14 May it runs from 14 May 00:00 to 15 May
    // 00:00.
    m_calendar->setSelection({QDateTime(today, QTime(0, 0)), QDateTime(today.addDays(1), QTime(0, 0))});
}

void CalendarPanel::printCalendar()
{
    PrintCalendar(*m_calendar, window());
}

void CalendarPanel::newGameAt(const QDateTime &cell)
{
    // The last hit or the selection may hold no time, and then there is no date to offer.
    if (!cell.isValid())
        return;
    // Only the time grid of the Day arrangement has times; a day cell takes
    // the day's default start time.
    std::optional<QTime> time;
    if (m_calendar->arrangement() == scheduler::Arrangement::Day)
        time = cell.time();
    emit newGameRequested(cell.date(), time);
}

void CalendarPanel::newGameUnderMouse()
{
    // A menu action brings no position of its own, so the cell comes from the hit the calendar
    // remembers.
    newGameAt(m_calendar->lastHit().time);
}

// The answer is false even when the user agrees to define a sport, so the edit has to be asked for
// again afterwards.
bool CalendarPanel::offerSportsForEditing() const
{
    if (!m_data.tableSports.isEmpty())
        return true;
    if (Messages::confirm(QStringLiteral("You must have at least one sport defined in the system before you can edit a "
                                         "game. Would you like to define a Sport now?")))
        m_actions.ConfigSports->trigger();
    return false;
}

void CalendarPanel::editGame(const QVariant &id)
{
    // Validity is tested first because an invalid id would convert to 0 and be looked up as a key.
    // The edit action receives no id and relies on the cursor standing on the located game.
    if (id.isValid() && m_data.LocateGameByKey(id.toInt()))
        m_actions.GameEdit->trigger();
    else
        Messages::error(QStringLiteral("Unable to locate selected game for editing."));
}

void CalendarPanel::editSelectedGame()
{
    editGame(m_calendar->firstSelectedEventId());
    // The edit may have changed what is selected, so the buttons are worked out again.
    updateRecordButtons();
}

QVariant CalendarPanel::eventUnderMouse() const
{
    const scheduler::HitResult hit = m_calendar->lastHit();
    return hit.isEvent() ? hit.eventId : m_calendar->firstSelectedEventId();
}

void CalendarPanel::editGameUnderMouse()
{
    if (offerSportsForEditing())
        editGame(eventUnderMouse());
}

void CalendarPanel::duplicateGameUnderMouse()
{
    const QVariant id = eventUnderMouse();
    if (!id.isValid() || !m_data.LocateGameByKey(id.toInt())) {
        Messages::error(QStringLiteral("Unable to locate record to duplicate."));
        return;
    }
    // The copy is made from the game just located. The editor opens only when the duplication
    // reports success.
    if (DuplicateCurrentGame(m_data, window()))
        m_actions.GameEdit->trigger();
}

// The hit passed in only chooses between editing and adding; the methods called then read the
// calendar's last hit, so the two must describe the same click. A hit on neither an event nor a
// cell does nothing.
void CalendarPanel::doubleClicked(const scheduler::HitResult &hit)
{
    if (hit.isEvent())
        editGameUnderMouse();
    else if (hit.kind == scheduler::HitKind::Cell)
        newGameUnderMouse();
}

void CalendarPanel::deleteSelectedGame()
{
    const QVariant id = m_calendar->firstSelectedEventId();
    // A directly connected receiver has finished when emit returns, so the buttons below are set
    // from the selection it leaves behind.
    if (id.isValid() && m_data.LocateGameByKey(id.toInt()))
        emit deleteGameRequested();
    else
        Messages::error(QStringLiteral("Unable to locate selected game for deletion."));
    updateRecordButtons();
}

// Unlike editing and duplicating, this does not fall back to the selection: a click beside the
// events must not delete a game selected elsewhere.
void CalendarPanel::deleteGameUnderMouse()
{
    const scheduler::HitResult hit = m_calendar->lastHit();
    if (hit.isEvent() && m_data.LocateGameByKey(hit.eventId.toInt()))
        emit deleteGameRequested();
    else
        Messages::error(QStringLiteral("Unable to locate selected game for deletion."));
}

// Adding a game needs no event, so its action is left alone. The popup call returns at once, and
// the chosen action runs later from the remembered hit.
void CalendarPanel::showContextMenu(const scheduler::HitResult &hit, const QPoint &globalPos)
{
    for (QAction *onEvent : {m_actions.CalendarGameEdit, m_actions.CalendarGameDelete, m_actions.CalendarGameDuplicate})
        onEvent->setEnabled(hit.isEvent());
    m_menu->popup(globalPos);
}

void CalendarPanel::gameSpanChanged(const QVariant &id, const scheduler::TimeSpan &span)
{
    dbengine::Cursor &games = m_data.tableGames;
    // The lookup is skipped when the cursor already stands on the game. A game that can't be found
    // is left unchanged.
    if (games.value(fields::GameKey) != id && !m_data.LocateGameByKey(id.toInt()))
        return;
    try {
        games.edit();
        // Year and date both come from the new start, so a game dragged from 31 December to 1
        // January changes its year too. The finish is stored only as a duration: 18:00 to 20:30
        // gives 150.
        games.setValue(QStringLiteral("GameYear"), span.start.date().year());
        games.setValue(QStringLiteral("GameDate"), span.start.date());
        games.setValue(QStringLiteral("GameTime"), span.start.time());
        games.setValue(QStringLiteral("Duration"), span.minutes());
        games.post();
    } catch (const dbengine::EngineError &error) {
        // The error may come from edit() itself, before there is anything to cancel. After a later
        // failure, cancelling drops the half-set values and keeps the shared cursor from staying
        // in edit state.
        if (games.isEditing())
            games.cancel();
        Messages::error(QStringLiteral("Error updating table(s): %1").arg(error.message()));
    }
}

void CalendarPanel::failed(const QString &message)
{
    Messages::error(message);
}

} // namespace zul
