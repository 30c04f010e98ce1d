#pragma once

#include <QString>

// The names of the tables and of the fields that link them, as the table
// definitions create them and every program that works on them uses them.
namespace zul::tables {

inline const QString Associations = QStringLiteral("zul_associations");
inline const QString Categories = QStringLiteral("zul_categories");
inline const QString Divisions = QStringLiteral("zul_divisions");
inline const QString Expenses = QStringLiteral("zul_expenses");
inline const QString Games = QStringLiteral("zul_games");
inline const QString GameSets = QStringLiteral("zul_game_sets");
inline const QString Locations = QStringLiteral("zul_locations");
inline const QString Orgs = QStringLiteral("zul_orgs");
inline const QString Positions = QStringLiteral("zul_positions");
inline const QString SanctionList = QStringLiteral("zul_sanctionlist");
inline const QString Sanctions = QStringLiteral("zul_sanctions");
inline const QString LinkSportAssoc = QStringLiteral("zul_lnk_sa");
inline const QString LinkSportOrg = QStringLiteral("zul_lnk_so");
inline const QString Sports = QStringLiteral("zul_sports");
// Not one of the data model's tables: made by the game import when first used.
inline const QString ImportLinks = QStringLiteral("zul_import_links");

} // namespace zul::tables

namespace zul::fields {

// Keys: a game's expenses and sanctions point to it by GameKey (0 for an
// expense of no game), positions, sanction types and links to their sport
// by SportKey, the links to their organization or association.
inline const QString GameKey = QStringLiteral("GameKey");
inline const QString SportKey = QStringLiteral("SportKey");
inline const QString OrgKey = QStringLiteral("OrgKey");
inline const QString AssocKey = QStringLiteral("AssocKey");

// Names that games and expenses copy from the reference tables.
inline const QString SportName = QStringLiteral("SportName");
inline const QString Sport = QStringLiteral("Sport");
inline const QString Category = QStringLiteral("Category");
inline const QString Location = QStringLiteral("Location");
inline const QString Description = QStringLiteral("Description");

inline const QString GameDate = QStringLiteral("GameDate");
inline const QString GameTime = QStringLiteral("GameTime");
inline const QString ExpDate = QStringLiteral("ExpDate");

} // namespace zul::fields
