#pragma once
// Where everything the program remembers is kept: the key paths under
// HKEY_CURRENT_USER and the names of the values in them. Every value is a text.

#include <QString>

namespace vvz::reg {

// --- Keys ---
// The player's settings.
inline const QString kSettings = QStringLiteral("Software\\Vandrel Soft\\Vevizevi RAR Avarud");
// The user's name and residence from the first run.
inline const QString kUserInformation = kSettings + QStringLiteral("\\User Information");
// The minutes played over all discs, and one record per disc.
inline const QString kDVDs = kSettings + QStringLiteral("\\DVDs");
// A disc's record, named by the disc's identity text unchanged.
inline QString DVDRecord(const QString& uniqueId) { return kDVDs + QLatin1Char('\\') + uniqueId; }

// --- Values of kSettings ---
inline const QString kFensterpositionLeft = QStringLiteral("Fensterposition Left");  // twips
inline const QString kFensterpositionTop = QStringLiteral("Fensterposition Top");    // twips
inline const QString kFensterhoehe = QStringLiteral("Fensterhöhe");  // the video window's WIDTH in twips
inline const QString kFormat = QStringLiteral("Format");             // "16:9" or "4:3"
inline const QString kSprache = QStringLiteral("Sprache");           // "Deutsch" or "Englisch"
inline const QString kStandardDesign = QStringLiteral("Standard Design");

// --- Values of kUserInformation ---
inline const QString kName = QStringLiteral("Name");  // non-empty once the first run is done
inline const QString kWohnort = QStringLiteral("Wohnort");

// --- Values of kDVDs and of a DVDRecord ---
inline const QString kRunningTime = QStringLiteral("Running Time");  // minutes

// --- Values of a DVDRecord ---
inline const QString kFilmTitle;  // the key's unnamed default value
inline const QString kDontAskAgain = QStringLiteral("Don't ask again");  // "yes"
inline const QString kThemenDesktop = QStringLiteral("ThemenDesktop");   // "1" or "0"
inline const QString kLastView = QStringLiteral("Last View");
inline const QString kPlayingCount = QStringLiteral("Playing Count");
// The bookmark; it exists while kTime is not empty.
inline const QString kTime = QStringLiteral("Time");  // hh:mm:ss:ff
inline const QString kTitle = QStringLiteral("Title");
inline const QString kDateTime = QStringLiteral("Date Time");
// The bookmark's values, in the order in which they are always deleted.
inline const QString kBookmark[] = {kTime, kTitle, kDateTime};

}  // namespace vvz::reg
