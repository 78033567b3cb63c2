/*
 * Checks GermanLanguageName: two-letter and three-letter codes map to German names in any letter
 * case. Empty, one-letter, unknown, digit-bearing and region-suffixed codes give no name.
 */
#include "platform/vlc/languagenames.h"

#include <gtest/gtest.h>

namespace vvz {
namespace {

TEST(GermanLanguageName, NamesDiscLanguagesInGerman) {
  struct Case {
    const char* code;
    std::optional<QString> name;
  };
  const Case cases[] = {
      {"de", QStringLiteral("Deutsch")},
      {"en", QStringLiteral("Englisch")},
      {"ar", QStringLiteral("Arabisch")},
      {"fr", QStringLiteral("Französisch")},
      {"ja", QStringLiteral("Japanisch")},
      {"DE", QStringLiteral("Deutsch")},   // discs are not particular about case
      {"deu", QStringLiteral("Deutsch")},  // ISO 639-2
      {"", std::nullopt},
      {"d", std::nullopt},
      {"zz", std::nullopt},  // no such language
      {"d1", std::nullopt},
      {"de_DE", std::nullopt},
  };
  // Codes are passed through QString::fromLatin1, so the empty case arrives as an empty string.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(GermanLanguageName(QString::fromLatin1(c.code)), c.name);
  }
}

}  // namespace
}  // namespace vvz
