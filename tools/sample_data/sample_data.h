#pragma once

#include <QString>

namespace dbengine {
class Database;
}

// Sample data for benchmarks, galleries and screenshots: the history of one
// made-up official who works soccer, basketball, baseball and volleyball games
// at a few dozen venues, with fees (the recent ones more often unpaid),
// mileage and other expenses, and the sanctions they gave.
namespace zul::sample {

constexpr int MostSeasons = 100;

struct SampleDataOptions
{
    int seasons = 3;           // calendar years of games, ending with `lastYear` (1 to MostSeasons)
    int games = 0;             // total games; 0 = a realistic number per season (~120)
    int lastYear = 0;          // 0 = the current year (zul::Clock::today())
    unsigned seed = 20261214;  // same seed, same data
};

struct SampleDataSummary
{
    int sports = 0;
    int locations = 0;
    int games = 0;
    int expenses = 0;
    int sanctions = 0;

    friend bool operator==(const SampleDataSummary &, const SampleDataSummary &) = default;
};

// Creates the tables of the data model that the database lacks and fills
// them: reference lists, venues, games, expenses and sanctions, all in one
// transaction, so that a failure leaves the database as it was. The same
// options on the same day give the same data.
//
// The games run from January 1 of the first season to December 31 of
// `lastYear`; when `lastYear` is the current year they run instead to six
// weeks after today (the games already booked), and one of them is today.
// Games before today are played: scored, most of them paid, some with
// sanctions and expenses. Fewer than one season counts as one, more than
// MostSeasons as MostSeasons.
//
// Meant for a new, empty database: names that the database already holds
// (a sport, a venue, ...) raise the engine's key-violation error.
SampleDataSummary FillSampleData(dbengine::Database &db, const SampleDataOptions &options = {});

// Points the folders of the program at `executablePath` at a scratch data
// folder, for galleries and benchmarks: the database lives in `dataFolder`
// itself and temporary files in its "tmp" folder.
void InstallSampleFolders(const QString &dataFolder, const QString &executablePath);

// A scratch folder in which the record keeper runs as for a made-up user
// (galleries, pictures of the windows): the folders installed as above, the
// system's regional formats, and, the first time, the sample database, the
// user's name and the welcome wizard switched off. `dataFolder` ends in '/'.
void PrepareSampleFolder(const QString &dataFolder, const QString &executablePath,
                         const SampleDataOptions &options = {});

} // namespace zul::sample
