// Where the engine's window lies in its host, and double-clicks on the
// engine's picture.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

#include "platform/enginewindow.h"

namespace vvz {
namespace {

// The video window 1024 px wide in its three formats: the host is 1024 x 766
// (a 4:3 picture's height), moved up for the wide ones, the window cut to the
// picture's height, and the title strip 17 px high over the top.
constexpr double kWide = 16.0 / 9.0;
constexpr double kStandard = 4.0 / 3.0;
struct SurfaceCase {
  const char* name;
  QRect host;  // in the window
  QSize window;
  std::vector<QRect> above;
  double shape;   // of the picture
  QRect seen;     // in the host
  QRect surface;  // in the host
};

void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class EngineSurfaceTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(EngineSurfaceTest, CoversWhatCanBeSeenCentredOnTheHost) {
  const SurfaceCase& c = GetParam();
  const QRect seen = SeenPart(c.host, c.window, c.above);
  EXPECT_EQ(seen, c.seen);
  const QRect surface = EngineSurface(c.host.size(), seen, c.shape);
  EXPECT_EQ(surface, c.surface);
  // Whatever the engine draws into it, centred, lies where it would in the whole host.
  EXPECT_EQ(surface.left(), c.host.width() - 1 - surface.right());
  EXPECT_EQ(surface.top(), c.host.height() - 1 - surface.bottom());
  if (!seen.isEmpty()) {
    EXPECT_TRUE(surface.contains(seen));
  }
}

const QRect kStrip(0, 0, 1024, 17);
INSTANTIATE_TEST_SUITE_P(
    Layouts, EngineSurfaceTest,
    ::testing::Values(
        // Rows 94 to 674 can be seen; 584 rows, 91 in from each edge, hold
        // them and the 576 rows of the picture.
        SurfaceCase{"Wide169", {0, -77, 1024, 766}, {1024, 598}, {kStrip}, kWide, {0, 94, 1024, 581},
                    {0, 91, 1024, 584}},
        // A 4:3 picture there, before the window takes its format, fills the
        // host's height and is cut as before; so is one of no known shape.
        SurfaceCase{"Standard43InTheWideWindow", {0, -77, 1024, 766}, {1024, 598}, {kStrip}, kStandard,
                    {0, 94, 1024, 581}, {0, 0, 1024, 766}},
        SurfaceCase{"ShapeNotKnown", {0, -77, 1024, 766}, {1024, 598}, {kStrip}, 0, {0, 94, 1024, 581},
                    {0, 0, 1024, 766}},
        // Fewer rows seen than the picture has: the picture keeps its size.
        SurfaceCase{"Cinema235", {0, -149, 1024, 766}, {1024, 457}, {kStrip}, kWide, {0, 166, 1024, 440},
                    {0, 95, 1024, 576}},
        // The whole 4:3 picture can be seen but for one row under the strip.
        SurfaceCase{"Standard43", {0, 16, 1024, 766}, {1024, 790}, {kStrip}, kStandard, {0, 1, 1024, 765},
                    {0, 0, 1024, 766}},
        // Maximised: the host fills the window.
        SurfaceCase{"Filling", {0, 0, 1280, 1024}, {1280, 1024}, {}, kWide, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        // A window over a corner only (the size grip) is drawn under; so is a
        // strip that reaches over neither edge.
        SurfaceCase{"Corner", {0, -77, 1024, 766}, {1024, 598}, {kStrip, {1000, 574, 24, 24}, {0, 300, 1024, 20}},
                    kWide, {0, 94, 1024, 581}, {0, 91, 1024, 584}},
        // A hidden strip is not passed in; one under the bottom edge cuts too.
        SurfaceCase{"BottomStrip", {0, 0, 1024, 766}, {1024, 766}, {{0, 700, 1024, 66}}, kWide, {0, 0, 1024, 700},
                    {0, 0, 1024, 766}},
        // Two strips, the lower one listed first, both cut.
        SurfaceCase{"StackedStrips", {0, -100, 1024, 766}, {1024, 566}, {{0, 17, 1024, 10}, kStrip}, kWide,
                    {0, 127, 1024, 539}, {0, 95, 1024, 576}},
        // Wider than its window: the sides are cut as evenly.
        SurfaceCase{"WiderThanTheWindow", {-50, 0, 200, 150}, {100, 150}, {}, kWide, {50, 0, 100, 150},
                    {50, 0, 100, 150}},
        // Nothing of it can be seen: the whole host, as before it was placed.
        SurfaceCase{"OutOfSight", {0, 800, 1024, 766}, {1024, 598}, {}, kWide, {}, {0, 0, 1024, 766}}),
    [](const ::testing::TestParamInfo<SurfaceCase>& info) { return std::string(info.param.name); });

struct PairCase {
  const char* name;
  EnginePress first;
  EnginePress second;
  bool doubleClick;
};

class DoubleClickPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(DoubleClickPairTest, IsADoubleClickOnlyWhenSoonAndNearEnough) {
  const PairCase& c = GetParam();
  EXPECT_EQ(MakesDoubleClick(c.first, c.second, 400, 5), c.doubleClick);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, DoubleClickPairTest,
    ::testing::Values(PairCase{"Soon", {1000, {100, 100}}, {1399, {100, 100}}, true},
                      PairCase{"AtTheInterval", {1000, {100, 100}}, {1400, {100, 100}}, false},
                      PairCase{"NearEitherWay", {1000, {100, 100}}, {1100, {95, 105}}, true},
                      PairCase{"TooFarAcross", {1000, {100, 100}}, {1100, {106, 100}}, false},
                      PairCase{"TooFarDown", {1000, {100, 100}}, {1100, {100, 94}}, false},
                      // The server's clock wrapped around between the presses.
                      PairCase{"AcrossTheWrap", {0xFFFFFF00u, {10, 10}}, {0x40, {10, 10}}, true},
                      // Out of order, as from another connection's queue: never a double-click.
                      PairCase{"Earlier", {1000, {100, 100}}, {990, {100, 100}}, false}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// A host that counts the double-clicks it gets.
class CountingHost final : public QWidget {
 public:
  std::vector<quint64> times;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override { times.push_back(event->timestamp()); }
};

void SendDoubleClick(QWidget* host, quint64 time) {
  QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  event.setTimestamp(time);
  QCoreApplication::sendEvent(host, &event);
}

// Qt and the raw presses both report a double-click while the engine has not
// yet taken the presses: the host acts once for each.
TEST(OneDoubleClickPerPressTest, TheSameDoubleClickReachesTheHostOnce) {
  CountingHost host;
  new OneDoubleClickPerPress(&host);
  for (const quint64 time : {100u, 100u, 900u, 900u, 1300u}) SendDoubleClick(&host, time);
  EXPECT_EQ(host.times, (std::vector<quint64>{100, 900, 1300}));
}

// The raw presses make no double-click while a modal window keeps the
// picture's window from input, as Qt makes no click there.
TEST(BlockedByModalWindowTest, AsQtBlocksTheWindowsOwnInput) {
  QWidget video;
  auto* picture = new QWidget(&video);
  QWidget other;
  video.show();
  other.show();
  struct Case {
    const char* name;
    QWidget* parent;  // the modal window's parent; none: no modal window
    Qt::WindowModality modality;
    bool blocked;
  };
  const Case cases[] = {
      {"no modal window", nullptr, Qt::NonModal, false},
      {"a question for the whole program", &other, Qt::ApplicationModal, true},
      {"a question over the video window", &video, Qt::WindowModal, true},
      {"a question over another window", &other, Qt::WindowModal, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDialog question(c.parent);
    if (c.modality != Qt::NonModal) {
      question.setWindowModality(c.modality);
      question.show();
    }
    EXPECT_EQ(BlockedByModalWindow(picture), c.blocked);
    // The modal window itself takes its input.
    EXPECT_FALSE(BlockedByModalWindow(&question));
  }
  EXPECT_FALSE(BlockedByModalWindow(picture));  // every question closed
}

}  // namespace
}  // namespace vvz
