// The shaping of the panel's digit boxes: the stopwatch that times it, the
// one tick that does it, and the holes it cuts.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QRegion>
#include <algorithm>
#include <string>
#include <vector>

#include "designs/digitshaping.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "designs/realtimetimer.h"
#include "support/windowtest.h"

namespace vvz {
namespace {

using Rows = std::vector<std::string>;

// Which pixels of the box its shape keeps, row by row ('#' kept, '.' cut).
Rows Kept(const QWidget& box) {
  const QRegion shape = box.mask().isEmpty() ? QRegion(box.rect()) : box.mask();
  Rows rows;
  for (int y = 0; y < box.height(); ++y) {
    std::string row;
    for (int x = 0; x < box.width(); ++x) row += shape.contains(QPoint(x, y)) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// The same drawing for a picture: every pixel but pure black kept.
Rows NotBlack(const QPixmap& picture) {
  const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
  Rows rows;
  for (int y = 0; y < image.height(); ++y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) row += (image.pixel(x, y) & 0xFFFFFFu) == 0 ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

int Holes(const Rows& rows) {
  int holes = 0;
  for (const std::string& row : rows) holes += static_cast<int>(std::count(row.begin(), row.end(), '.'));
  return holes;
}

class ShapingTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    RealTimeTimerModul() = {};
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
  }
  void TearDown() override {
    RealTimeTimerModul() = {};
    WindowTest::TearDown();
  }
  Form1::Controls& Panel() { return Form1::instance().c(); }
  void Tick() { Panel().MakeTransparent->Tick(); }
  void Shape() {
    Tick();
    clock.Advance(1);
    Tick();
    clock.Advance(1);
    Tick();
    ASSERT_FALSE(Panel().MakeTransparent->Enabled());
  }
};

TEST(RealTimeTimer, CountsTheChangesOfTheClocksSecondItSees) {
  FakeClock clock;
  Env().clock = &clock;
  RealTimeTimerModul() = {};
  struct Step {
    int advance;  // seconds the clock moves before the call
    const char* reads;
  };
  const Step steps[] = {
      {0, "0:0:1"},   // the first call always counts
      {0, "0:0:1"},   // the same second again
      {1, "0:0:2"},
      {5, "0:0:3"},   // a jump still counts once
      {86400, "0:0:3"},  // a whole day later the clock reads the same time
      {1, "0:0:4"},
  };
  for (const Step& step : steps) {
    clock.Advance(step.advance);
    EXPECT_EQ(RealTimeTimer(), step.reads);
  }
  for (int i = 0; i < 56; ++i) {
    clock.Advance(1);
    RealTimeTimer();
  }
  EXPECT_EQ(RealTimeTimer(), "0:1:0");
  for (int i = 0; i < 3539; ++i) {
    clock.Advance(1);
    RealTimeTimer();
  }
  clock.Advance(1);
  EXPECT_EQ(RealTimeTimer(), "1:0:0");
  RealTimeTimerModul() = {};
  Env().clock = nullptr;
}

TEST_F(ShapingTest, ShapesOnceOnTheTickWhereTheCountReachesThree) {
  StartProgram();
  PictureBox* box = Panel().VStunde[0];
  Tick();  // the count is 1
  Tick();  // still 1
  clock.Advance(1);
  Tick();  // the count is 2
  EXPECT_TRUE(box->mask().isEmpty());
  EXPECT_TRUE(Panel().MakeTransparent->Enabled());
  clock.Advance(1);
  Tick();  // the count is 3
  EXPECT_FALSE(box->mask().isEmpty());
  EXPECT_FALSE(Panel().MakeTransparent->Enabled());
  // Disabled for good: the stopwatch is not asked again.
  clock.Advance(1);
  Tick();
  EXPECT_EQ(RealTimeTimerModul().ElapsedSeconds, 3);
}

TEST_F(ShapingTest, DigitBoxesLoseExactlyTheDigitFontsBlackPixels) {
  StartProgram();
  Shape();
  // The left column, the top and bottom rows, the pixel at (1, 1) and the two
  // 10 x 10 counters.
  Rows expected;
  for (int y = 0; y < 34; ++y) {
    std::string row;
    for (int x = 0; x < 20; ++x) {
      const bool counter = x >= 5 && x <= 14 && ((y >= 5 && y <= 14) || (y >= 19 && y <= 28));
      const bool hole = x == 0 || y == 0 || y == 33 || (x == 1 && y == 1) || counter;
      row += hole ? '.' : '#';
    }
    expected.push_back(row);
  }
  ASSERT_EQ(Holes(expected), 273);
  const Form1::Controls& k = Panel();
  for (PictureBox* box : {k.VStunde[0], k.VStunde[1], k.VMinute[0], k.VMinute[1], k.VSekunde[0], k.VSekunde[1],
                          k.KapitelNummer[0], k.KapitelNummer[1], k.TitelNummer[0], k.TitelNummer[1]}) {
    EXPECT_EQ(Kept(*box), expected);
  }
  for (PictureBox* colon : {k.Doppelpunkt[0], k.Doppelpunkt[1]}) {
    EXPECT_EQ(Kept(*colon), NotBlack(colon->Picture()));
    EXPECT_GT(Holes(Kept(*colon)), 0);
  }
  EXPECT_EQ(Kept(*k.VolumeReal), NotBlack(k.Volume[0]->Picture()));
  // Later digits keep the shape.
  k.VStunde[0]->SetPicture(k.Zahl[8]->Picture());
  EXPECT_EQ(Kept(*k.VStunde[0]), expected);
}

TEST_F(ShapingTest, AMutedSpeakerIsShapedFromTheMutedPicture) {
  StartProgram();
  const Form1::Controls& k = Panel();
  // The built-in speakers share one mask; a muted picture of its own shape
  // tells which one the shaping read.
  QImage mutedImage = k.Volume[1]->Picture().toImage().convertToFormat(QImage::Format_RGB32);
  for (int i = 0; i < 21; ++i) mutedImage.setPixel(i, i * 28 / 20, qRgb(255, 0, 0));
  k.Volume[1]->SetPicture(QPixmap::fromImage(mutedImage));
  const Rows muted = NotBlack(k.Volume[1]->Picture());
  ASSERT_NE(muted, NotBlack(k.Volume[0]->Picture()));
  // What muting puts into the box.
  k.VolumeReal->SetPicture(k.Volume[1]->Picture());
  Shape();
  EXPECT_EQ(Kept(*k.VolumeReal), muted);
}

TEST_F(ShapingTest, OnlyPureBlackIsCutAndOnlyWhereTheBoxShows) {
  QWidget window;
  auto* box = new PictureBox(&window, 0, 0, 45, 30);
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(0, 0, 0));
  picture.setPixel(1, 0, qRgb(1, 0, 0));
  picture.setPixel(2, 0, qRgb(0, 0, 1));
  picture.setPixel(0, 1, qRgb(0, 1, 0));
  picture.setPixel(1, 1, qRgb(0, 0, 0));
  picture.setPixel(2, 1, qRgb(255, 255, 255));
  box->SetPicture(QPixmap::fromImage(picture));

  // Not shown: no pixel can be read, and the box stays whole.
  ShapeWindow(*box, QColor(0, 0, 0));
  EXPECT_EQ(Kept(*box), (Rows{"###", "###"}));

  window.show();
  ShapeWindow(*box, QColor(0, 0, 0));
  EXPECT_EQ(Kept(*box), (Rows{".##", "#.#"}));
  ShapeWindow(*box, QColor(1, 0, 0));
  EXPECT_EQ(Kept(*box), (Rows{"#.#", "###"}));

  // The left column beyond the screen's left edge cannot be read either.
  const QPoint shown = box->mapToGlobal(QPoint(0, 0));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.move(window.pos() + QPoint(screen.left() - 1 - shown.x(), screen.top() - shown.y()));
  ASSERT_EQ(box->mapToGlobal(QPoint(0, 0)), screen.topLeft() - QPoint(1, 0));
  ShapeWindow(*box, QColor(0, 0, 0));
  EXPECT_EQ(Kept(*box), (Rows{"###", "#.#"}));
}

TEST_F(ShapingTest, AnAllBlackBoxIsCutOutWhole) {
  QWidget window;
  auto* box = new PictureBox(&window, 0, 0, 30, 30);
  QPixmap black(2, 2);
  black.fill(Qt::black);
  box->SetPicture(black);
  window.show();
  ShapeWindow(*box, QColor(0, 0, 0));
  EXPECT_EQ(Kept(*box), (Rows{"..", ".."}));
}

}  // namespace
}  // namespace vvz
