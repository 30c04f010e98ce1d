/*
 * Turns the entries of a calendar file into imported events, one for each entry and in the same
 * order. EventsOfCalendar copies the plain fields, then ReadTeams takes the team names from the
 * summary and ReadDescription goes through the description line by line, filling labelled fields
 * and gathering the other text as notes. Both write into the event they are given, and no state is
 * kept between entries.
 */
#include "main/import/calendar_events.h"


namespace zul {

namespace {

// The labels of a description's lines, and the field each fills.
enum class Label { None, Sport, Home, Visitor, Position, Fee, GameNumber };

// The whole label has to match, apart from case and outer blanks: " Home Team " gives Home, while
// "Home field" gives None and its line ends up in the notes.
Label LabelOf(QStringView label)
{
    static const std::pair<QStringView, Label> kLabels[] = {
        {u"sport", Label::Sport},          {u"home", Label::Home},
        {u"home team", Label::Home},       {u"visitor", Label::Visitor},
        {u"away", Label::Visitor},         {u"visiting team", Label::Visitor},
        {u"away team", Label::Visitor},    {u"position", Label::Position},
        {u"role", Label::Position},        {u"fee", Label::Fee},
        {u"game fee", Label::Fee},         {u"pay", Label::Fee},
        {u"game", Label::GameNumber},      {u"game number", Label::GameNumber},
        {u"game #", Label::GameNumber},    {u"game no", Label::GameNumber},
    };
    const QStringView name = label.trimmed();
    for (const auto &[word, kind] : kLabels) {
        if (name.size() == word.size() && name.compare(word, Qt::CaseInsensitive) == 0)
            return kind;
    }
    return Label::None;
}

void ReadDescription(const QString &description, ImportedEvent &event)
{
    QStringList notes;
    for (const QString &line : description.split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        // Only the first colon divides the line, so "Game: 12:A" keeps "12:A" as its value. A line
        // without a colon, or starting with one, has no label.
        const Label label = colon > 0 ? LabelOf(QStringView(line).left(colon)) : Label::None;
        const QString value = line.mid(colon + 1).trimmed();
        switch (label) {
        case Label::Sport: event.sport = value; break;
        case Label::Home: event.home = value; break;
        case Label::Visitor: event.visitor = value; break;
        case Label::Position: event.position = value; break;
        case Label::Fee: event.fee = MoneyIn(value); break;
        case Label::GameNumber: event.gameNumber = value; break;
        case Label::None:
            if (!line.trimmed().isEmpty())
                notes << line.trimmed();
            break;
        }
    }
    event.notes = notes.join(u'\n');
}

// The part of a summary after a label ("U12 Boys: Lions vs Tigers").
QStringView Matchup(QStringView summary)
{
    const qsizetype colon = summary.indexOf(u':');
    return (colon >= 0 ? summary.mid(colon + 1) : summary).trimmed();
}

// Where a separator between two team names stands, and its length; -1 when
// the text has none. Separators stand between blanks: "Lions vs Tigers".
std::pair<qsizetype, qsizetype> Separator(QStringView text, std::initializer_list<QStringView> separators)
{
    // The order of the list decides, not the place in the text: the first listed separator that is
    // found wins. A match at 0 is passed over, as no team name would stand before it.
    for (const QStringView separator : separators) {
        const qsizetype at = text.indexOf(separator, 0, Qt::CaseInsensitive);
        if (at > 0)
            return {at, separator.size()};
    }
    return {-1, 0};
}

// "U12: Lions vs Tigers" (home first) or "Tigers @ Lions" (visitor first).
void ReadTeams(const QString &summary, ImportedEvent &event)
{
    const QStringView matchup = Matchup(summary);
    // For "Lions vs Tigers" the separator is at 5 with size 4, so home is the first 5 characters
    // and visitor starts at 9.
    if (const auto [at, size] = Separator(matchup, {u" vs ", u" vs. ", u" v ", u" v. ", u" versus "}); at > 0) {
        event.home = matchup.left(at).trimmed().toString();
        event.visitor = matchup.mid(at + size).trimmed().toString();
    } else if (const auto [where, length] = Separator(matchup, {u" @ "}); where > 0) {
        event.visitor = matchup.left(where).trimmed().toString();
        event.home = matchup.mid(where + length).trimmed().toString();
    }
}

} // namespace

std::optional<double> MoneyIn(const QString &text)
{
    // The first number: digits with thousands separators, then up to two
    // decimals after a point or a comma.
    qsizetype i = 0;
    while (i < text.size() && !text.at(i).isDigit())
        ++i;
    if (i == text.size())
        return std::nullopt;
    QString whole;
    QString cents;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            whole += c;
            continue;
        }
        if (c != u'.' && c != u',')
            break;
        qsizetype digits = 0;
        while (i + 1 + digits < text.size() && text.at(i + 1 + digits).isDigit())
            ++digits;
        // Three digits after the mark mean thousands, whichever mark it is: "1,234.50" gathers
        // 1234, then cents 50, and gives 1234.5, while "1.500" gives 1500.
        if (digits == 3)
            continue; // a thousands separator
        if (digits == 1 || digits == 2)
            cents = text.mid(i + 1, digits);
        break;
    }
    // A single decimal counts as tenths: "45,5" gives 45 + 5 / 10 = 45.5.
    return whole.toDouble() + (cents.isEmpty() ? 0.0 : cents.toDouble() / (cents.size() == 1 ? 10.0 : 100.0));
}

QList<ImportedEvent> EventsOfCalendar(const QList<ical::CalendarEntry> &entries)
{
    QList<ImportedEvent> events;
    events.reserve(entries.size());
    for (const ical::CalendarEntry &entry : entries) {
        ImportedEvent event;
        event.uid = entry.uid;
        event.summary = entry.summary;
        event.location = entry.location.trimmed();
        event.cancelled = entry.cancelled;
        event.refusal = entry.refusal;
        if (entry.isAppointment()) {
            event.date = entry.start.date();
            event.time = entry.start.time();
            // Whole minutes, with a rest of seconds dropped. An entry whose end equals its start
            // gives 0, which Planner::add replaces by the source's default duration.
            event.duration = int(entry.start.secsTo(entry.end) / 60);
        }
        // The summary goes first so that Home and Visitor lines of the description replace the
        // names read from it.
        ReadTeams(entry.summary, event);
        ReadDescription(entry.description, event);
        events << event;
    }
    return events;
}

} // namespace zul
