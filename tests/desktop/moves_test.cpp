// Moving the panel and the video window with the mouse, double-clicks on the
// video window, the playing picture, and where the video window's place is
// stored: real drags through the X server and openbox.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSizeGrip>
#include <algorithm>

#include "core/player/form1.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "core/player/form2.h"
#include "platform/forms/controls.h"
#include "desktop/desktop.h"
#include "platform/forms/form.h"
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

// Wherever the video window was stored, sized or dragged, its title strip
// stays on the screen, and the place stored is the place it reached.
struct PlaceCase {
  const char* name;
  const char* left;  // stored, in twips
  const char* top;
};

class ReachableStripTest : public MovesTest, public ::testing::WithParamInterface<PlaceCase> {
 protected:
  // The title strip on the screen: wholly from top to bottom, and at least
  // kReachablePixels of it across.
  void ExpectStripOnScreen() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect window = XGeometry(VideoWindow());
    const QRect strip(window.topLeft(), QSize(window.width(), ToPixels(255)));
    EXPECT_GE(strip.top(), screen.top());
    EXPECT_LE(strip.bottom(), screen.bottom());
    EXPECT_GE((strip & screen).width(), kReachablePixels)
        << "strip at " << strip.x() << ", " << strip.y() << " width " << strip.width();
  }
};

TEST_P(ReachableStripTest, AStoredPlaceOffTheScreenOpensWithTheStripOnItAndADragNeverTakesItOff) {
  const PlaceCase& c = GetParam();
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft, QString::fromLatin1(c.left));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop, QString::fromLatin1(c.top));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QStringLiteral("4:3"));
  Start();
  ExpectStripOnScreen();
  // Dragged by the strip far past the top and past the side it is nearest to.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect window = XGeometry(VideoWindow());
  const int grabX = std::clamp(screen.center().x(), window.left() + 2, window.right() - 2) - window.left();
  const int across = window.center().x() < screen.center().x() ? -300 : 300;
  Drag(VideoWindow(), QPoint(grabX, 8), QPoint(across, -400), Qt::LeftButton, VideoWindow());
  ASSERT_TRUE(Settle());
  ExpectStripOnScreen();
  // Stored where it went.
  EXPECT_TRUE(WaitFor([&] { return StoredPlace() == XGeometry(VideoWindow()).topLeft(); }))
      << "stored " << StoredPlace().x() << ", " << StoredPlace().y() << "; at " << XGeometry(VideoWindow()).x() << ", "
      << XGeometry(VideoWindow()).y();
}

INSTANTIATE_TEST_SUITE_P(
    StoredPlaces, ReachableStripTest,
    ::testing::Values(PlaceCase{"FarRightAndAbove", "99999999", "-99999999"},
                      PlaceCase{"FarLeftAndBelow", "-99999999", "99999999"},
                      PlaceCase{"StripBelowTheBottom", "3000", "11400"},
                      PlaceCase{"OnTheScreen", "1500", "1500"}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The size grip dragged past the screen's corner: the window grows only as
// far as the screen has room, with the grip on it.
TEST_F(MovesTest, TheSizeGripStopsWhereTheScreenEnds) {
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft, QStringLiteral("2880"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop, QStringLiteral("1950"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QStringLiteral("4:3"));
  Start();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget* grip = Form2::instance().c().SizeGrip;
  const QPoint corner(grip->width() / 2, grip->height() / 2);
  const QPoint start = GlobalOf(grip, corner);
  Drag(grip, corner, QPoint(screen.right() + 50, screen.bottom() + 50) - start, Qt::LeftButton, grip);
  ASSERT_TRUE(Settle());
  const QRect window = XGeometry(VideoWindow());
  EXPECT_TRUE(screen.contains(window)) << "window " << window.x() << ", " << window.y() << " " << window.width()
                                       << " x " << window.height();
  EXPECT_TRUE(screen.contains(QRect(GlobalOf(grip, QPoint(0, 0)), grip->size())));
  EXPECT_GT(window.width(), 655);  // it did grow
  EXPECT_EQ(Setting(reg::kFensterhoehe).toDouble(), ToTwips(window.width()));
}

// A taller format, and the way back from full screen, keep the window in the
// room below its place: it grows only as far as the screen's bottom edge.
TEST_F(MovesTest, ATallerFormatAndTheWayBackFromFullScreenStayOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // 900 pixels wide at 2.35:1 fits below a top at 300; at 16:9 and 4:3 it
  // would not.
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft, QStringLiteral("750"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop, QStringLiteral("4500"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterhoehe, QStringLiteral("13500"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QStringLiteral("2.35:1"));
  Start();
  Form1& panel = Form1::instance();
  panel.c().BildFormat->SetCaption(QStringLiteral("2.35:1"));
  auto inside = [&] { return screen.contains(XGeometry(VideoWindow())); };
  for (const char* format : {"16:9", "4:3"}) {
    SCOPED_TRACE(format);
    panel.FormatBild_Click();
    ASSERT_EQ(panel.c().BildFormat->Caption(), QString::fromLatin1(format));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(WaitFor(inside)) << XGeometry(VideoWindow()).bottom();
  }
  // Full screen, while a film plays.
  MakeKnown();
  Disc().Insert(FilmDisc());
  panel.PlayDVD();
  ASSERT_TRUE(WaitFor([] { return Viewable(Form2::instance().c().DVD1Host); }));
  panel.Image9_Click();
  ASSERT_TRUE(WaitFor([] { return Form2::instance().IsMaximized(); }));
  Form2::instance().FullScreen();
  ASSERT_TRUE(WaitFor([] { return !Form2::instance().IsMaximized(); }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(WaitFor(inside)) << XGeometry(VideoWindow()).bottom();
}

}  // namespace
}  // namespace vvz::desktop
