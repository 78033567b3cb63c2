// The clock's locale texts, as the bookmark and the disc records store them.

#include <gtest/gtest.h>

#include <QLocale>

#include "support/fakes.h"

namespace vvz {
namespace {

// The clock is set once, and each case changes only the default locale; the earlier default is
// kept in before and put back at the end, so later tests see it.
TEST(ClockTexts, FollowTheLocaleWithSecondsAndNoTimeZone) {
  struct Case {
    QLocale locale;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {QLocale(QLocale::German, QLocale::Germany), "14.12.26", "20:30:05"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "12/14/26", "8:30:05\u202fPM"},
  };
  const QLocale before;
  FakeClock clock;
  clock.Set(QDate(2026, 12, 14), QTime(20, 30, 5));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    EXPECT_EQ(clock.ShortDateText(), QString::fromUtf8(c.date));
    // Both sides turn U+202F into a plain space, so the check holds whichever space the locale
    // data puts before the day-period marker.
    EXPECT_EQ(clock.TimeText().replace(QChar(0x202f), QChar(' ')),
              QString::fromUtf8(c.time).replace(QChar(0x202f), QChar(' ')));
  }
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace vvz
