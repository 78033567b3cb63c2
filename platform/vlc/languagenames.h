#pragma once
// Language names as the user interface shows them: German, from the ISO 639
// code that a disc gives for a stream.

#include <QString>
#include <QStringView>
#include <optional>

namespace vvz {

// "de" gives "Deutsch", "en" "Englisch", "ar" "Arabisch"; three-letter codes
// work too. Nothing for an empty code or one that names no known language.
std::optional<QString> GermanLanguageName(QStringView isoCode);

}  // namespace vvz
