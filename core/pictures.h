#pragma once
// The pictures built into the program (resources/pictures).

#include <QCursor>
#include <QPixmap>
#include <QString>

namespace vvz::pictures {

// Every call loads a new picture object of its own.
QPixmap Load(const QString& name);

// The pointing hand over a link; its hot spot is the fingertip.
QCursor HandCursor();

inline const QString kPanel = QStringLiteral(":/pictures/panel.png");
inline QString Zahl(int digit) { return QStringLiteral(":/pictures/zahl%1.png").arg(digit); }
inline const QString kColon = QStringLiteral(":/pictures/colon.png");
inline const QString kVolumeOn = QStringLiteral(":/pictures/volume0.png");
inline const QString kVolumeOff = QStringLiteral(":/pictures/volume1.png");
inline const QString kFormat43 = QStringLiteral(":/pictures/format43.png");
inline const QString kFormat169 = QStringLiteral(":/pictures/format169.png");
inline const QString kFormat2351 = QStringLiteral(":/pictures/format2351.png");
inline const QString kBack43 = QStringLiteral(":/pictures/back43.png");
inline const QString kBack169 = QStringLiteral(":/pictures/back169.png");
inline const QString kBack2351 = QStringLiteral(":/pictures/back2351.png");
inline const QString kHead = QStringLiteral(":/pictures/head.png");
inline const QString kIcon = QStringLiteral(":/pictures/icon.png");
inline const QString kHandCursor = QStringLiteral(":/pictures/handcursor.png");
inline const QString kControlBar = QStringLiteral(":/pictures/controlbar.png");
inline const QString kWellcomeBanner = QStringLiteral(":/pictures/wellcome-banner.png");  // 371 x 65
inline const QString kAbout = QStringLiteral(":/pictures/about.png");              // 463 x 445
inline const QString kFilmeStart = QStringLiteral(":/pictures/filme-start.png");   // 216 x 385

}  // namespace vvz::pictures
