#include "platform/vlc/languagenames.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace vvz {

std::optional<QString> GermanLanguageName(QStringView isoCode) {
  const QByteArray code = isoCode.toLatin1().toLower();
  if (code.size() < 2 || code.size() > 3) return std::nullopt;
  for (char c : code) {
    if (c < 'a' || c > 'z') return std::nullopt;
  }
  // ICU answers a code it has no name for with the code itself.
  icu::UnicodeString name;
  icu::Locale(code.constData()).getDisplayLanguage(icu::Locale::getGerman(), name);
  const QString text = QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
  if (text.isEmpty() || text.compare(QString::fromLatin1(code), Qt::CaseInsensitive) == 0) return std::nullopt;
  return text;
}

}  // namespace vvz
