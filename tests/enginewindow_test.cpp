// Double-clicks on the engine's picture.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

#include "platform/vlc/enginewindow.h"

namespace vvz {
namespace {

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
