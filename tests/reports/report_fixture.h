#pragma once

#include <QString>

namespace dbengine {
class Database;
}

namespace zul::test {

// The keys of the games of the report fixture.
struct ReportFixtureGames
{
    int paidWithExpenses = 0;   // 14 Mar 2026: scores, two expenses, a sanction, notes
    int unpaidPlain = 0;        // 2 May 2026: no scores, no expenses, no sanctions, unpaid
    int longNotes = 0;          // 8 Nov 2025: paid without a date, notes longer than a page
    int paidLater = 0;          // 15 Aug 2026: one reimbursed expense without miles
};

// Four games of a made-up official with their expenses and sanctions, in the
// database "ZUL" of the folder (created with the data model's tables).
ReportFixtureGames FillReportFixture(const QString &folder);

// The notes of the long-notes game: numbered lines, more than a page holds.
QString LongNotes();

} // namespace zul::test
