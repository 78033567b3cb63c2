// The real engine, in its own process, on the real desktop: a click on a
// button of the disc's menu in the picture reaches the engine, as it does in
// a player of its own, and a
// double-click on the playing picture still reaches the video window.

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "desktop/desktop.h"
#include "platform/dvdengine.h"
#include "platform/twips.h"
#include "support/sampledisc.h"

namespace vvz::desktop {
namespace {

// The colour the screen shows at a pixel of a widget.
QColor ShownAt(const QWidget* widget, QPoint local) {
  const QPoint at = GlobalOf(widget, local);
  return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

class EngineTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    UseDvdPlayer([this] {
      auto player = std::make_unique<DvdEngineClient>(QStringLiteral(VVZ_BINARY_DIR "/vevizevi-engine"),
                                                      test::SampleDisc(), QStringList{"--aout=dummy", "--quiet"});
      engine = player.get();
      return player;
    });
  }

  void TearDown() override {
    if (engine) engine->Stop();
    DesktopTest::TearDown();
  }

  // The sample disc playing its first title in a 4:3 window 800 pixels
  // wide, where the picture fills the window's width.
  void StartPlaying() {
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
    SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterhoehe, QStringLiteral("12000"));
    SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QStringLiteral("4:3"));
    StartProgram();
    window = Form2::instance().Window();
    ASSERT_FALSE(WaitShown(window).isEmpty());
    // The disc's start check would ask for the film's name over the picture.
    Form2::instance().ChangeCheckUp(true);
    DvdPlayer& dvd = Form2::instance().DVD1();
    ASSERT_TRUE(dvd.SetVisible(true));
    picture = Form2::instance().c().DVD1Host;
    ASSERT_TRUE(WaitFor([&] { return Viewable(picture); }));
    ASSERT_TRUE(dvd.Play());
    ASSERT_TRUE(WaitFor([&] { return engine->CurrentTitle() == 1; }));
  }

  // The disc's root menu, once it is on the screen: from then on it takes
  // clicks. Its background is navy; its one button lies across the middle of
  // the 720 x 576 picture (260 to 460 across, 260 to 316 down).
  void ShowRootMenu() {
    ASSERT_TRUE(engine->ShowMenu(MenuRoot));
    ASSERT_TRUE(WaitFor([&] { return engine->CurrentMenu() == MenuRoot; }));
    ASSERT_TRUE(WaitFor([&] {
      const QColor shown = ShownAt(picture, QPoint(picture->width() / 2, picture->height() * 100 / 576));
      return shown.blue() > 96 && shown.red() < 48 && shown.green() < 48;
    }));
  }

  DvdEngineClient* engine = nullptr;
  QWidget* window = nullptr;
  QWidget* picture = nullptr;
};

TEST_F(EngineTest, AClickOnTheRootMenusButtonPlaysTitleOne) {
  ASSERT_NO_FATAL_FAILURE(StartPlaying());
  ASSERT_NO_FATAL_FAILURE(ShowRootMenu());
  ASSERT_TRUE(Settle());
  Screenshot(QStringLiteral("video-disc-menu"));

  const QPoint videoAt = XGeometry(window).topLeft();
  ClickOnOtherClient(picture, QPoint(picture->width() / 2, picture->height() * 288 / 576));
  EXPECT_TRUE(WaitFor([&] { return engine->CurrentTitle() == 1 && engine->CurrentMenu() != MenuRoot; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(XGeometry(window).topLeft(), videoAt);
}

// The engine takes the presses on the picture, where its menu is shown; a
// double-click there is still the video window's: it leaves full screen, and
// in the normal window it hides the panel.
TEST_F(EngineTest, ADoubleClickOnTheEnginesPictureReachesTheVideoWindow) {
  ASSERT_NO_FATAL_FAILURE(StartPlaying());
  ASSERT_NO_FATAL_FAILURE(ShowRootMenu());
  Form2& video = Form2::instance();
  Form1::instance().Image9_Click();
  ASSERT_TRUE(WaitFor([&] { return video.IsMaximized() && XGeometry(window) == window->geometry(); }));
  ASSERT_TRUE(Settle());

  ClickOnOtherClient(picture, QPoint(picture->width() / 2, picture->height() / 8), 2);
  EXPECT_TRUE(WaitFor([&] { return !video.IsMaximized(); }));
  ASSERT_FALSE(WaitShown(window).isEmpty());
  ASSERT_TRUE(Settle());

  ASSERT_TRUE(Form1::instance().Visible());
  const QRect normal = XGeometry(window);
  ClickOnOtherClient(picture, QPoint(picture->width() / 2, picture->height() / 8), 2);
  EXPECT_TRUE(WaitFor([&] { return !Form1::instance().Visible(); }));
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Form1::instance().Visible()) << "one double-click, handled twice";
  // The engine's own answer to a double-click (its full screen) changes
  // nothing of the window.
  EXPECT_EQ(XGeometry(window), normal);
  EXPECT_FALSE(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

// After a double-click on the picture brought the panel back, a drag on the
// title strip moves the window by the drag alone, and the place it reaches is
// stored.
TEST_F(EngineTest, ADragOnTheTitleStripAfterADoubleClickOnThePictureMovesTheWindowByTheDrag) {
  ASSERT_NO_FATAL_FAILURE(StartPlaying());
  Form1& panel = Form1::instance();
  panel.Image10_Click();
  ASSERT_TRUE(WaitHidden(panel.Window()));
  ASSERT_TRUE(Settle());
  ClickOnOtherClient(picture, QPoint(picture->width() / 2, picture->height() / 2), 2);
  ASSERT_FALSE(WaitShown(panel.Window()).isEmpty());
  ASSERT_TRUE(Settle());

  const QPoint start = XGeometry(window).topLeft();
  Drag(window, QPoint(window->width() / 2, 8), QPoint(100, 50), Qt::LeftButton, window);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(WaitFor([&] { return XGeometry(window).topLeft() == start + QPoint(100, 50); }))
      << "the window went to " << XGeometry(window).x() << ", " << XGeometry(window).y();
  auto stored = [] {
    return QPoint(ToPixels(GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft, {}).toDouble()),
                  ToPixels(GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop, {}).toDouble()));
  };
  EXPECT_TRUE(WaitFor([&] { return stored() == window->pos(); }));
  EXPECT_EQ(window->pos(), start + QPoint(100, 50));
}

}  // namespace
}  // namespace vvz::desktop
