// Moving the panel and the video window with the mouse, double-clicks on the
// video window, the playing picture, and where the video window's place is
// stored: real drags through the X server and openbox.

#include <gtest/gtest.h>

#include "core/player/form1.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "core/player/form2.h"
#include "desktop/desktop.h"
#include "platform/twips.h"

namespace vvz::desktop {
namespace {

enum class Target { Panel, Video };

class MovesTest : public DesktopTest {
 protected:
  // A start after the first run: the panel and the video window, at the
  // video window's design place.
  void Start() {
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
    StartProgram();
    ASSERT_FALSE(WaitShown(VideoWindow()).isEmpty());
    ASSERT_FALSE(WaitShown(PanelWindow()).isEmpty());
    ASSERT_TRUE(Settle());
  }

  QWidget* PanelWindow() { return Form1::instance().Window(); }
  QWidget* VideoWindow() { return Form2::instance().Window(); }
  QWidget* WindowOf(Target target) { return target == Target::Panel ? PanelWindow() : VideoWindow(); }
  QPoint TopLeft(Target target) { return XGeometry(WindowOf(target)).topLeft(); }

  // The panel's hide hotspot: a left click there shows that clicks arrive.
  void ClickHide() {
    Click(PanelWindow(), QPoint(ToPixels(10560 + 1335 / 2.0), ToPixels(1560 + 135 / 2.0)));
  }

  QString Setting(const QString& name) { return GetRegString(HKEY_CURRENT_USER, reg::kSettings, name, QString()); }
  QPoint StoredPlace() {
    return QPoint(ToPixels(Setting(reg::kFensterpositionLeft).toDouble()),
                  ToPixels(Setting(reg::kFensterpositionTop).toDouble()));
  }
};

// Grab points in window pixels. The video window is 200 pixels wide at its
// design size; its title picture is 122 pixels wide, the title strip 17 high,
// and below the idle picture a few pixels of the window's own surface show.
struct DragCase {
  const char* name;
  Target target;
  QPoint grab;  // a negative y counts from the window's bottom edge
  Qt::MouseButton button;
};

class DragTest : public MovesTest, public ::testing::WithParamInterface<DragCase> {};

// Two drags one after the other: the window follows the pointer exactly, stays
// where the button was released, and the next left click arrives.
TEST_P(DragTest, TheWindowFollowsThePointerAndStaysWhereReleased) {
  const DragCase& c = GetParam();
  Start();
  QWidget* window = WindowOf(c.target);
  const QPoint grab = c.grab.y() < 0 ? QPoint(c.grab.x(), window->height() + c.grab.y()) : c.grab;
  const QPoint start = TopLeft(c.target);

  const QPoint offsets[] = {QPoint(-40, -20), QPoint(30, 25)};
  QPoint expected = start;
  for (const QPoint offset : offsets) {
    SCOPED_TRACE(testing::Message() << "drag by (" << offset.x() << ", " << offset.y() << ")");
    Drag(window, grab, offset, c.button, window);
    expected += offset;
    ASSERT_TRUE(Settle()) << "the pointer is still held after the release";
    EXPECT_TRUE(WaitFor([&] { return TopLeft(c.target) == expected; }));
    // Whatever arrives after the move must not move the window again.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TopLeft(c.target), expected);
  }
  ClickHide();
  EXPECT_TRUE(WaitHidden(PanelWindow())) << "the first left click after the drags was lost";
}

INSTANTIATE_TEST_SUITE_P(
    ByButtonAndGrabPoint, DragTest,
    ::testing::Values(DragCase{"PanelLeft", Target::Panel, QPoint(400, 30), Qt::LeftButton},
                      DragCase{"PanelRight", Target::Panel, QPoint(450, 20), Qt::RightButton},
                      DragCase{"PanelMiddle", Target::Panel, QPoint(400, 30), Qt::MiddleButton},
                      DragCase{"StripLeft", Target::Video, QPoint(160, 8), Qt::LeftButton},
                      DragCase{"StripRight", Target::Video, QPoint(160, 8), Qt::RightButton},
                      DragCase{"TitlePictureMiddle", Target::Video, QPoint(40, 8), Qt::MiddleButton},
                      DragCase{"IdlePictureLeft", Target::Video, QPoint(100, 120), Qt::LeftButton},
                      DragCase{"SurfaceRight", Target::Video, QPoint(100, -3), Qt::RightButton}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// After the hide hotspot, a double-click on the video window brings the panel back.
struct DoubleClickCase {
  const char* name;
  QPoint point;  // a negative y counts from the window's bottom edge
};

class PanelBackTest : public MovesTest, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(PanelBackTest, ADoubleClickOnTheVideoWindowShowsTheHiddenPanel) {
  Start();
  ClickHide();
  ASSERT_TRUE(WaitHidden(PanelWindow()));
  const QPoint point = GetParam().point.y() < 0
                           ? QPoint(GetParam().point.x(), VideoWindow()->height() + GetParam().point.y())
                           : GetParam().point;
  const QPoint videoAt = TopLeft(Target::Video);
  DoubleClick(VideoWindow(), point);
  EXPECT_FALSE(WaitShown(PanelWindow()).isEmpty());
  // No move began: the pointer is free and the window stays where it was.
  EXPECT_TRUE(Settle());
  EXPECT_EQ(TopLeft(Target::Video), videoAt);
}

INSTANTIATE_TEST_SUITE_P(OnTheStripAndTheSurface, PanelBackTest,
                         ::testing::Values(DoubleClickCase{"TitlePicture", QPoint(40, 8)},
                                           DoubleClickCase{"TitleStrip", QPoint(160, 8)},
                                           DoubleClickCase{"Surface", QPoint(100, -3)}),
                         [](const ::testing::TestParamInfo<DoubleClickCase>& info) {
                           return std::string(info.param.name);
                         });

// The playing picture belongs to the player: a drag there leaves the window
// where it is, with any button.
TEST_F(MovesTest, ADragOnThePlayingPictureDoesNotMoveTheWindow) {
  MakeKnown();
  Start();
  Disc().Insert(FilmDisc());
  Form1::instance().PlayDVD();
  QWidget* picture = Form2::instance().c().DVD1Host;
  ASSERT_TRUE(WaitFor([&] { return Viewable(picture); }));
  const QPoint videoAt = TopLeft(Target::Video);
  Screenshot(QStringLiteral("video-playing"));
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    Drag(VideoWindow(), QPoint(100, 100), QPoint(40, 30), button, VideoWindow());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TopLeft(Target::Video), videoAt) << "button " << button;
  }
}

// The place is stored when this program's drag moved the window, and only then.
TEST_F(MovesTest, OnlyAMoveByTheDragIsStored) {
  Start();
  Drag(VideoWindow(), QPoint(160, 8), QPoint(30, 20), Qt::LeftButton, VideoWindow());
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(WaitFor([&] { return TopLeft(Target::Video) == VideoWindow()->pos(); }));
  const QPoint dragged = TopLeft(Target::Video);
  EXPECT_TRUE(WaitFor([&] { return StoredPlace() == dragged; }))
      << "stored " << Setting(reg::kFensterpositionLeft).toStdString() << ", "
      << Setting(reg::kFensterpositionTop).toStdString();

  MoveByOtherProgram(VideoWindow(), dragged + QPoint(50, 40));
  ASSERT_TRUE(WaitFor([&] { return VideoWindow()->pos() == dragged + QPoint(50, 40); }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(StoredPlace(), dragged);
}

}  // namespace
}  // namespace vvz::desktop
