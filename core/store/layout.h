#pragma once
#include <QString>
namespace vvz::reg {
inline const QString kSettings = QStringLiteral("Software\\Vandrel Soft\\Vevizevi RAR Avarud");
inline const QString kUserInformation = kSettings + QStringLiteral("\\User Information");
inline const QString kDVDs = kSettings + QStringLiteral("\\DVDs");
inline QString DVDRecord(const QString& uniqueId) { return kDVDs + QLatin1Char('\\') + uniqueId; }
inline const QString kFensterpositionLeft = QStringLiteral("Fensterposition Left");
inline const QString kFensterpositionTop = QStringLiteral("Fensterposition Top");
inline const QString kFensterhoehe = QStringLiteral("Fensterhöhe");
inline const QString kFormat = QStringLiteral("Format");
inline const QString kSprache = QStringLiteral("Sprache");
inline const QString kStandardDesign = QStringLiteral("Standard Design");
inline const QString kName = QStringLiteral("Name");
inline const QString kWohnort = QStringLiteral("Wohnort");
inline const QString kRunningTime = QStringLiteral("Running Time");
inline const QString kFilmTitle = QString();
inline const QString kDontAskAgain = QStringLiteral("Don't ask again");
inline const QString kThemenDesktop = QStringLiteral("ThemenDesktop");
inline const QString kLastView = QStringLiteral("Last View");
inline const QString kPlayingCount = QStringLiteral("Playing Count");
inline const QString kTime = QStringLiteral("Time");
inline const QString kTitle = QStringLiteral("Title");
inline const QString kDateTime = QStringLiteral("Date Time");
}  // namespace vvz::reg
