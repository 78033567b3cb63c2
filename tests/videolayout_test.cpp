#include "core/player/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/twips.h"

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

TEST(VideoLayout, TheLayoutKeepsTheWidthBetweenTheMinimumAndTheMaximum) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double width;
    double kept;
  };
  const Case cases[] = {
      {-15, 3000},     {0, 3000},           {2985, 3000},   {3000, 3000},
      {9825, 9825},    {122880, 122880},    {122895, 122880}, {1500000000, 122880},
      {inf, 122880},   {-inf, 3000},        {std::nan(""), 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(LaidOutWidth(c.width), c.kept);
  }
}

TEST(VideoLayout, AStoredWidthIsBoundedByTheDesktopAndTheFormatsHeight) {
  const QSizeF fullHd(1920 * 15, 1080 * 15);
  const QSizeF tiny(150 * 15, 100 * 15);
  const QSizeF wall(20000 * 15, 10000 * 15);
  struct Case {
    double stored;
    Format format;
    QSizeF desktop;
    double width;
  };
  const Case cases[] = {
      // Widths that fit stay as stored, also off the pixel grid.
      {9825, Format::Wide169, fullHd, 9825},
      {9830, Format::Standard43, fullHd, 9830},
      {0, Format::Wide169, fullHd, 3000},
      // The desktop's width, where no format is applied.
      {99999999, Format::None, fullHd, 28800},
      {28815, Format::None, fullHd, 28800},
      // The format's height: 4:3 at 1411 pixels is nearest(15873.75) + 325,
      // which the pixel grid gives as 1080 pixels; one pixel more is 1081.
      {99999999, Format::Standard43, fullHd, 21165},
      {99999999, Format::Wide169, fullHd, 28230},
      // 2.35:1 is low enough for the whole width.
      {99999999, Format::Cinema235, fullHd, 28800},
      // The minimum holds on a desktop smaller than it.
      {99999999, Format::Standard43, tiny, 3000},
      {9825, Format::None, tiny, 3000},
      // On a desktop wider than the pictures' bound, the bound.
      {99999999, Format::None, wall, 122880},
      {std::numeric_limits<double>::infinity(), Format::Wide169, wall, 122880},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stored << " format " << static_cast<int>(c.format) << " on "
                                      << c.desktop.width() << "x" << c.desktop.height());
    const double width = LoadedWidth(c.stored, c.format, c.desktop);
    EXPECT_EQ(width, c.width);
    if (c.desktop.width() < kMinimumWidth) continue;
    EXPECT_LE(width, c.desktop.width());
    if (auto height = WindowHeight(c.format, width)) {
      EXPECT_LE(ToTwips(ToPixels(*height)), c.desktop.height());
    }
  }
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
