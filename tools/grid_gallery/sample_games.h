#pragma once

namespace dbengine {
class Database;
}

namespace zul::gallery {

// Creates the tables of the data model in an open database and fills the
// games table with `count` made-up games spread over 2024 to 2027, the same
// games for the same seed. Runs in one transaction.
void FillSampleGames(dbengine::Database &db, int count, unsigned seed = 20261214);

} // namespace zul::gallery
