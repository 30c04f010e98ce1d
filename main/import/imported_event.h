#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace zul {

// One game as a calendar file or a CSV file gives it, before it meets the
// database: the fields it carries (empty when it carries none).
struct ImportedEvent
{
    QString uid;        // the source's identity of the event
    QDate date;
    QTime time;
    int duration = 0;   // minutes; 0 when the source gives no length
    QString location;   // as the source writes it, perhaps with the address
    QString home;
    QString visitor;
    QString sport;
    QString position;
    QString gameNumber;
    QString notes;
    std::optional<double> fee;
    QString summary;    // what the source calls the event, for the preview
    bool cancelled = false;
    QString refusal;    // why the event cannot become a game, else empty
};

} // namespace zul
