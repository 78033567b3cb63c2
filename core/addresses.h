#pragma once
// Outside addresses the program opens. One place, so they can be changed.

#include <QString>

namespace vvz::addresses {

inline const QString kProductHomepage = QStringLiteral("https://www.vevizevi.example/");
// The about box's feedback link.
inline const QString kFeedbackMailAddress = QStringLiteral("feedback@vevizevi.example");

// The partner portal: its film database, shown in the online database
// window, and its homepage.
inline const QString kPortalFilmDatabasePage = QStringLiteral("https://www.dvd-orvano.example/dvdfilme.shtml");
inline const QString kPortalHomepage = QStringLiteral("https://www.dvd-orvano.example/");

}  // namespace vvz::addresses
