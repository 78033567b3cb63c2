#pragma once
// Outside addresses the program opens. One place, so they can be changed.

#include <QString>

namespace vvz::addresses {

inline const QString kProductHomepage = QStringLiteral("https://www.vevizevi.example/");
// The about box's feedback link.
inline const QString kFeedbackMailAddress = QStringLiteral("feedback@vevizevi.example");

}  // namespace vvz::addresses
