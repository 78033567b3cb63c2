#include "core/video/layout.h"

#include <gtest/gtest.h>

namespace vvz::videolayout {
namespace {

TEST(VideoLayout, NearestRoundsHalvesUp) {
  struct Case {
    double x;
    double expected;
  };
  const Case cases[] = {
      {0.5, 1}, {1.5, 2}, {2.5, 3}, {2.4999, 2}, {1687.5, 1688}, {-0.5, 0}, {-1.5, -1}, {7.0, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Nearest(c.x), c.expected);
  }
}

TEST(VideoLayout, WindowHeightPerFormat) {
  struct Case {
    Format format;
    double width;
    double expected;
  };
  const Case cases[] = {
      // 3000 x 9 / 16 = 1687.5 goes up.
      {Format::Wide169, 3000, 1688 + 325},
      {Format::Wide169, 9825, 5527 + 325},
      {Format::Standard43, 3000, 2250 + 325},
      // 3030 x 3 / 4 = 2272.5 goes up.
      {Format::Standard43, 3030, 2273 + 325},
      {Format::Standard43, 9825, 7369 + 325},
      {Format::Cinema235, 3000, 1277 + 325},
      {Format::Cinema235, 9825, 4181 + 325},
      // Single precision: 1864335 x 9 comes out as ...8.5 in float (...8.4375 exactly).
      {Format::Wide169, 1864335, 1048689 + 325},
      // Single precision: 11184870 x 3 / 4 comes out as ...652.0 in float (...652.5 exactly).
      {Format::Standard43, 11184870, 8388652 + 325},
      // Double precision: 308065 / 2.35 is 131091.489..., which float would make .5.
      {Format::Cinema235, 308065, 131091 + 325},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.format) << " W=" << c.width);
    ASSERT_TRUE(WindowHeight(c.format, c.width).has_value());
    EXPECT_EQ(*WindowHeight(c.format, c.width), c.expected);
  }
  EXPECT_FALSE(WindowHeight(Format::None, 3000).has_value());
}

TEST(VideoLayout, VideoTopPerFormat) {
  static_assert(std::is_same_v<decltype(VideoTop(Format::Wide169, 0)), std::optional<float>>);
  struct Case {
    Format format;
    double width;
    double expected;
  };
  const Case cases[] = {
      {Format::Wide169, 3000, -32.727272},  // 240 - 3000 x 500 / 5500
      {Format::Wide169, 9825, -653.18182},
      {Format::Standard43, 3000, 240},
      {Format::Standard43, 9825, 240},
      {Format::Cinema235, 3100, -260},
      {Format::Cinema235, 9825, -1344.6774},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.format) << " w=" << c.width);
    ASSERT_TRUE(VideoTop(c.format, c.width).has_value());
    EXPECT_NEAR(*VideoTop(c.format, c.width), c.expected, 1e-3);
  }
  EXPECT_FALSE(VideoTop(Format::None, 3000).has_value());
}

TEST(VideoLayout, Height43IsSixteenBitAndSizesTheVideo) {
  EXPECT_EQ(Height43(3000), 2575);
  EXPECT_EQ(Height43(3030), 2598);
  // The largest width that still fits: nearest(32442) + 325 = 32767.
  EXPECT_EQ(Height43(43256), 32767);
  EXPECT_FALSE(Height43(43260).has_value());
  // The video is nearest(W x 3 / 4) - 30 high; Back leaves the strip and margin.
  EXPECT_EQ(VideoHeight(*Height43(3000)), 2220);
  EXPECT_EQ(VideoHeight(*Height43(3030)), 2243);
  EXPECT_EQ(BackHeight(5955), 5600);
}

TEST(VideoLayout, FormatTextsAndTheCycle) {
  EXPECT_EQ(FormatOf("16:9"), Format::Wide169);
  EXPECT_EQ(FormatOf("4:3"), Format::Standard43);
  EXPECT_EQ(FormatOf("2.35:1"), Format::Cinema235);
  for (const char* other : {"", "Bildformat", "2,35:1", "16:9 ", "16:10"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(FormatOf(other), Format::None);
    EXPECT_EQ(NextFormat(other), QString::fromUtf8(other));
  }
  EXPECT_EQ(NextFormat("16:9"), "4:3");
  EXPECT_EQ(NextFormat("4:3"), "2.35:1");
  EXPECT_EQ(NextFormat("2.35:1"), "16:9");
}

}  // namespace
}  // namespace vvz::videolayout
