#pragma once
// The rule by which the automatic audio language recognises the user's
// preferred language in a stream's language name.

#include <QString>

namespace vvz {

// True when the preferred language occurs in the name, letters compared
// regardless of case (an empty preference occurs in every non-empty name,
// nothing in an empty name), or when the name is exactly "Arabisch" and the
// preference exactly "Englisch": some players report English sound under that
// name.
bool LanguageMatches(const QString& name, const QString& preferred);

}  // namespace vvz
