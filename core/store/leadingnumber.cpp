#include "core/store/leadingnumber.h"

#include <cmath>

namespace vvz {

double LeadingNumber(const QString& text) {
  const qsizetype size = text.size();
  // Past the end this gives 0, which no scan accepts, so every loop stops there.
  auto at = [&](qsizetype k) { return k < size ? text.at(k).unicode() : char16_t(0); };
  auto digits = [&](qsizetype& k) {
    QByteArray run;
    for (; at(k) >= u'0' && at(k) <= u'9'; ++k) run.append(static_cast<char>(at(k)));
    return run;
  };

  qsizetype i = 0;
  while (at(i) == u' ' || at(i) == u'\t' || at(i) == u'\n') ++i;
  QByteArray number;
  if (at(i) == u'+' || at(i) == u'-') number.append(static_cast<char>(at(i++)));
  const QByteArray whole = digits(i);
  QByteArray fraction;
  if (at(i) == u'.') fraction = digits(++i);
  if (whole.isEmpty() && fraction.isEmpty()) return 0.0;

  // ".5" becomes "0.5" and "-.5" becomes "-0.5".
  number += whole.isEmpty() ? QByteArray("0") : whole;
  if (!fraction.isEmpty()) number += '.' + fraction;
  // Read in the C locale whatever the user's locale; adding 0.0 turns -0 into 0.
  return number.toDouble() + 0.0;
}

QString DecimalText(double wholeNumber) {
  return QString::number(std::round(wholeNumber) + 0.0, 'f', 0);
}

}  // namespace vvz
