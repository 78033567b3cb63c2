/*
 * Checks TimeCode's text form and its conversions. Parsing accepts four colon-separated fields,
 * with two-digit minutes, seconds and frames, minutes and seconds below 60, and hours that may run
 * past two digits. Milliseconds are turned into frames at a given frame rate.
 */
#include "platform/timecode.h"

#include <gtest/gtest.h>

namespace vvz {
namespace {

TEST(TimeCode, ParsesAndFormatsRoundTrip) {
  struct Case {
    const char* text;
    std::optional<TimeCode> code;
  };
  const Case cases[] = {
      {"00:01:05:10", TimeCode{0, 1, 5, 10}},
      {"01:59:59:29", TimeCode{1, 59, 59, 29}},
      {"123:00:00:00", TimeCode{123, 0, 0, 0}},
      {"00:60:00:00", std::nullopt},
      {"00:00:61:00", std::nullopt},
      {"0:01:05:10", std::nullopt},
      {"00:01:05", std::nullopt},
      {"00-01-05-10", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = TimeCode::Parse(QString::fromLatin1(c.text));
    EXPECT_EQ(parsed, c.code);
    // The round trip is checked only for hours below 100; the 123-hour case is checked as a parse
    // alone.
    if (parsed && parsed->hours < 100) {
      EXPECT_EQ(parsed->Text(), QString::fromLatin1(c.text));
    }
  }
}

TEST(TimeCode, ConvertsMillisecondsWithTheFrameRate) {
  // 65,400 ms at 25 fps: 65 s gives 00:01:05, and the remaining 400 ms are 400 × 25 / 1000 = 10
  // frames.
  EXPECT_EQ(TimeCode::FromMilliseconds(65'400, 25.0).Text(), "00:01:05:10");
  EXPECT_EQ(TimeCode::FromMilliseconds(3'599'999, 30.0).Text(), "00:59:59:29");
  // A negative time comes out as zero, not as a negative code.
  EXPECT_EQ(TimeCode::FromMilliseconds(-5, 25.0).Text(), "00:00:00:00");
  EXPECT_EQ((TimeCode{0, 1, 5, 10}.Milliseconds(25.0)), 65'400);
  EXPECT_EQ((TimeCode{2, 0, 0, 0}.WholeSeconds()), 7200);
}

}  // namespace
}  // namespace vvz
