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

// The keys of the expenses of no game and of the locations that the
// expense and location reports add to the fixture.
struct ReportFixtureRecords
{
    int countyCupMileage = 0;   // 4 Apr 2026: 40 miles at 0.485, reimbursed, sport and category, notes
    int clinicFees = 0;         // 10 Feb 2025: a description of 50 characters, sport without category
    int riverside = 0;          // field number, full address, 12 miles, two contacts, all phones, URL, directions, notes
    int hilltop = 0;            // no field number or postal code, distance 0, one contact, only a fax
};

// Adds two expenses of no game and two locations to the fixture's database
// in the folder.
ReportFixtureRecords FillExpenseAndLocationFixture(const QString &folder);

// The notes of the long-notes game: numbered lines, more than a page holds.
QString LongNotes();

} // namespace zul::test
