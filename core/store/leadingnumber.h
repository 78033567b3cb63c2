#pragma once
// Numbers are stored as decimal texts.

#include <QString>

namespace vvz {

// The decimal number at the start of the text, as BASIC's Val() reads it:
// leading blanks, an optional sign, digits and an optional fraction. 0 when
// the text starts with no number ("12abc" gives 12, "" gives 0).
double LeadingNumber(const QString& text);

// A whole number as plain decimal text, never in exponent form; exact up to
// 2^53.
QString DecimalText(double wholeNumber);

}  // namespace vvz
