#include "main/import/calendar_events.h"

#include <QRegularExpression>

namespace zul {

namespace {

// The labels of a description's lines, and the field each fills.
enum class Label { None, Sport, Home, Visitor, Position, Fee, GameNumber };

Label LabelOf(const QString &label)
{
    const QString name = label.trimmed().toCaseFolded();
    if (name == u"sport")
        return Label::Sport;
    if (name == u"home" || name == u"home team")
        return Label::Home;
    if (name == u"visitor" || name == u"away" || name == u"visiting team" || name == u"away team")
        return Label::Visitor;
    if (name == u"position" || name == u"role")
        return Label::Position;
    if (name == u"fee" || name == u"game fee" || name == u"pay")
        return Label::Fee;
    if (name == u"game" || name == u"game number" || name == u"game #" || name == u"game no")
        return Label::GameNumber;
    return Label::None;
}

void ReadDescription(const QString &description, ImportedEvent &event)
{
    QStringList notes;
    for (const QString &line : description.split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        const Label label = colon > 0 ? LabelOf(line.left(colon)) : Label::None;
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

// "U12: Lions vs Tigers" (home first) or "Tigers @ Lions" (visitor first).
void ReadTeams(const QString &summary, ImportedEvent &event)
{
    static const QRegularExpression versus(
        QStringLiteral(R"(^(?:[^:]*:\s*)?(.+?)\s+(?:vs\.?|v\.?|versus)\s+(.+)$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression at(QStringLiteral(R"(^(?:[^:]*:\s*)?(.+?)\s+@\s+(.+)$)"));
    if (const QRegularExpressionMatch home = versus.match(summary.trimmed()); home.hasMatch()) {
        event.home = home.captured(1).trimmed();
        event.visitor = home.captured(2).trimmed();
    } else if (const QRegularExpressionMatch visitor = at.match(summary.trimmed()); visitor.hasMatch()) {
        event.visitor = visitor.captured(1).trimmed();
        event.home = visitor.captured(2).trimmed();
    }
}

} // namespace

std::optional<double> MoneyIn(const QString &text)
{
    static const QRegularExpression amount(QStringLiteral(R"((\d+(?:[.,]\d{3})*)(?:[.,](\d{1,2}))?(?!\d))"));
    const QRegularExpressionMatch match = amount.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString whole = match.captured(1);
    whole.remove(u'.').remove(u',');
    const QString cents = match.captured(2);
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
            event.duration = int(entry.start.secsTo(entry.end) / 60);
        }
        ReadTeams(entry.summary, event);
        ReadDescription(entry.description, event);
        events << event;
    }
    return events;
}

} // namespace zul
