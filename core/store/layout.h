#pragma once
// Where everything the program remembers is kept: the key paths under
// HKEY_CURRENT_USER and the names of the values in them. Every value is a text.

#include <QString>

#include "platform/forms/showntext.h"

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

// --- How much of each value its readers take ---
// A value longer than any of its uses needs comes only from a damaged or
// crafted store; it is read only so far, in characters, and what is stored
// stays as it is. Names of no kind listed here are read whole.
// Flags, "Format", "Sprache", times, title numbers, the locale's dates.
inline constexpr qsizetype kShortLength = 256;
// Decimal counts and twips: room for the decimal text of any double.
inline constexpr qsizetype kNumberLength = 400;
inline constexpr qsizetype kShownLength = kMaxShownText;  // texts shown: the film title, names, design titles

inline qsizetype ReadLength(const QString& valueName) {
  struct Kind {
    const QString* name;
    qsizetype length;
  };
  static const Kind kinds[] = {
      {&kFensterpositionLeft, kNumberLength}, {&kFensterpositionTop, kNumberLength},
      {&kFensterhoehe, kNumberLength},        {&kFormat, kShortLength},
      {&kSprache, kShortLength},              {&kStandardDesign, kShownLength},
      {&kName, kShownLength},                 {&kWohnort, kShownLength},
      {&kRunningTime, kNumberLength},         {&kFilmTitle, kShownLength},
      {&kDontAskAgain, kShortLength},         {&kThemenDesktop, kShortLength},
      {&kLastView, kShortLength},              {&kPlayingCount, kNumberLength},
      {&kTime, kShortLength},                 {&kTitle, kShortLength},
      {&kDateTime, kShortLength},
  };
  for (const Kind& kind : kinds) {
    if (kind.name->compare(valueName, Qt::CaseInsensitive) == 0) return kind.length;
  }
  return -1;
}

}  // namespace vvz::reg
