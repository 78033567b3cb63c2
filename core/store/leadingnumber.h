#pragma once
#include <QString>
namespace vvz {
double LeadingNumber(const QString& text);
QString DecimalText(double wholeNumber);
}  // namespace vvz
