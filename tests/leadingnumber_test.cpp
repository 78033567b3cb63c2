/*
 * Tests the reading and writing of decimal numbers stored as text. LeadingNumber takes the number
 * at the start of a text after leading whitespace, with an optional sign and a dot as the decimal
 * point, and gives 0 when none is found. DecimalText writes whole numbers without exponent or
 * fraction. The last check pairs the two: a count read back, raised by one and written again keeps
 * every step up to 2^53.
 */
#include "core/store/leadingnumber.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vvz {
namespace {

TEST(LeadingNumber, ReadsTheDecimalNumberAtTheStartOfTheText) {
  struct Case {
    const char* text;
    double number;
  };
  const Case cases[] = {
      {"9825", 9825},
      {"12abc", 12},
      {"", 0},
      {"abc", 0},
      {"  42", 42},
      {"\t\n7", 7},
      {"-15", -15},
      {"+3", 3},
      {"- 3", 0},
      {"-", 0},
      {"-0", 0},
      {"2.5", 2.5},
      {".5", 0.5},
      {"7.", 7},
      {"1.2.3", 1.2},
      {"3,5", 3},  // the comma is no decimal point, whatever the locale
      {"00:12:34:05", 0},
      {"1 2", 1},
      {"9007199254740993", 9007199254740992.0},  // nearest double
      {"123456789012", 123456789012.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double number = LeadingNumber(QString::fromUtf8(c.text));
    EXPECT_EQ(number, c.number);
    // EXPECT_EQ treats -0.0 as equal to 0, so signbit is checked separately for inputs such as
    // "-0".
    EXPECT_FALSE(std::signbit(number) && number == 0) << "no negative zero";
  }
}

TEST(DecimalText, WritesWholeNumbersPlainly) {
  struct Case {
    double number;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {9825, "9825"},
      {-15, "-15"},
      {1e6, "1000000"},
      {123456789012.0, "123456789012"},
      {9007199254740992.0, "9007199254740992"},  // 2^53
      {1e20, "100000000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecimalText(c.number), QString::fromLatin1(c.text));
  }
  // A count read back and raised by one never loses a step.
  EXPECT_EQ(DecimalText(LeadingNumber(QStringLiteral("9007199254740991")) + 1), QStringLiteral("9007199254740992"));
}

}  // namespace
}  // namespace vvz
