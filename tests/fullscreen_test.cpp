// Full screen: the entry from the panel, the window order restored by the
// panel's timer, the two ways back, the strip and the control bar.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTest>

#include "platform/twips.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

class FullScreenTest : public FilmTest {
 protected:
  // A known 16:9 disc in a window 9825 twips wide at (600, 900) twips.
  void SetUp() override {
    FilmTest::SetUp();
    SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterhoehe, "9825");
    SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft, "600");
    SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop, "900");
    SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, "16:9");
    MakeKnown();
    StartWith();
    normal = Window()->geometry();
  }

  Form2::Controls& K() { return Video().c(); }
  QWidget* Window() { return Video().Window(); }
  QWidget* PanelWindow() { return Panel().Window(); }
  QString Setting(const QString& name) { return GetRegString(HKEY_CURRENT_USER, reg::kSettings, name, QString()); }

  void Play() { Panel().Image2_Click(); }
  // The entry, and the window manager's maximised size. Timers wait: the
  // tests tick the panel's timer themselves.
  void Enter() {
    Panel().Image9_Click();
    QDeadlineTimer deadline(5000);
    while (Window()->width() <= normal.width() && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    }
    ASSERT_GT(Window()->width(), normal.width());
  }
  bool StripShown() { return K().Controlls[0]->isVisible(); }
  bool BarShown() { return K().Controlls[1]->isVisible(); }

  QRect normal;
};

TEST_F(FullScreenTest, NothingHappensWhileNoFilmIsShown) {
  Panel().Image9_Click();
  EXPECT_FALSE(Video().IsMaximized());
  EXPECT_FALSE(StripShown());
  EXPECT_FALSE(Panel().FullscreenActive);
  EXPECT_TRUE(windowManager.CallsFor(PanelWindow()).size() == 1u);  // only the start's
}

TEST_F(FullScreenTest, TheEntryMaximisesTheWindowWithTheVideoAndTheBarOverIt) {
  Play();
  // A bar hidden in an earlier full screen comes back with the next entry.
  K().Controlls[1]->hide();
  Enter();
  EXPECT_EQ(windowManager.CallsFor(PanelWindow()).back(), false);
  EXPECT_FALSE(windowManager.IsTopmost(PanelWindow()));
  EXPECT_TRUE(Panel().FullscreenActive);
  EXPECT_TRUE(Video().IsMaximized());
  EXPECT_EQ(Disc().Top(), 0);
  EXPECT_EQ(Disc().Width(), ToTwips(Window()->width()));
  EXPECT_EQ(Disc().Height(), ToTwips(Window()->height()));
  EXPECT_TRUE(StripShown());
  EXPECT_TRUE(BarShown());
  EXPECT_EQ(K().Controlls[0]->geometry(), QRect(0, 0, Window()->width(), 20));
  EXPECT_EQ(K().Controlls[1]->geometry(), QRect(0, 0, 727, 20));
  // The strip lies above the title strip and the video.
  EXPECT_EQ(Window()->childAt(5, 5), K().Image1);
  EXPECT_EQ(Window()->childAt(Window()->width() - 5, 5), K().Controlls[0]);
  // The maximised window's width is no window width to keep.
  EXPECT_EQ(Setting(reg::kFensterhoehe), "9825");
}

TEST_F(FullScreenTest, TheTimerPutsBothWindowsBackOnTopOnceAfterTheEntry) {
  Play();
  Enter();
  windowManager.calls.clear();
  P().FullscreenTimer->Tick();
  ASSERT_EQ(windowManager.calls.size(), 2u);
  EXPECT_EQ(windowManager.calls[0].window, PanelWindow());
  EXPECT_EQ(windowManager.calls[1].window, Window());  // last: the video lies above the panel
  EXPECT_TRUE(windowManager.calls[0].topmost && windowManager.calls[1].topmost);
  EXPECT_FALSE(Panel().FullscreenActive);
  P().FullscreenTimer->Tick();
  EXPECT_EQ(windowManager.calls.size(), 2u);

  // A player that cannot tell its own full-screen mode: every tick restores.
  Disc().Fail(SimulatedDisc::Member::FullScreenMode);
  P().FullscreenTimer->Tick();
  P().FullscreenTimer->Tick();
  EXPECT_EQ(windowManager.calls.size(), 6u);
  EXPECT_FALSE(Panel().FullscreenActive);
}

TEST_F(FullScreenTest, TheBarsNormalWindowRestoresTheWindowAndStoresItsPlace) {
  Play();
  Enter();
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft, "");
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop, "");
  QTest::mouseClick(K().Image10, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(Video().IsMaximized());
  EXPECT_FALSE(StripShown());
  EXPECT_EQ(Window()->pos(), normal.topLeft());
  EXPECT_EQ(Window()->width(), normal.width());
  EXPECT_EQ(Setting(reg::kFensterpositionLeft), "600");
  EXPECT_EQ(Setting(reg::kFensterpositionTop), "900");
  // Laid out again for 16:9: the format's height and video top.
  const double w = ToTwips(Window()->width());
  EXPECT_EQ(ToTwips(Window()->height()), ToTwips(ToPixels(std::nearbyint(w * 9 / 16) + 325)));
  EXPECT_NEAR(*Disc().Top(), 240 - w * 500 / 5500, 15);
  EXPECT_EQ(Setting(reg::kFensterhoehe), "9825");
}

TEST_F(FullScreenTest, ADoubleClickTakesThePanelsFormatAndLeavesTheStripUntilTheBarHidesIt) {
  Play();
  Enter();
  P().BildFormat->SetCaption("2.35:1");
  // The video covers the maximised window; its double-click is the window's.
  QTest::mouseDClick(K().DVD1Host, Qt::LeftButton, {}, K().DVD1Host->rect().center());
  EXPECT_FALSE(Video().IsMaximized());
  EXPECT_TRUE(Panel().Visible());  // leaving full screen does not hide the panel
  EXPECT_EQ(Video().PictureFormat, "2.35:1");
  EXPECT_EQ(K().Back->Picture().cacheKey(), K().Back2351->Picture().cacheKey());
  const double w = ToTwips(Window()->width());
  EXPECT_EQ(Window()->width(), normal.width());
  EXPECT_EQ(ToTwips(Window()->height()), ToTwips(ToPixels(std::nearbyint(w / 2.35) + 325)));
  EXPECT_EQ(Window()->pos(), normal.topLeft());
  EXPECT_EQ(Setting(reg::kFensterpositionLeft), "600");
  EXPECT_EQ(Setting(reg::kFensterpositionTop), "900");
  // The strip stays across the normal window and its hotspots still work.
  EXPECT_TRUE(StripShown());
  EXPECT_TRUE(BarShown());
  Disc().ClearCalls();
  Video().Image4_Click();
  EXPECT_EQ(Disc().Calls(), QStringList{"Pause()"});
  Video().Image10_Click();
  EXPECT_FALSE(StripShown());
  EXPECT_NEAR(*Disc().Top(), 240 - w * 500 / 3100, 15);
}

TEST_F(FullScreenTest, EachBarHotspotLiesOverItsPartAndCallsThePlayer) {
  // Places in twips inside the bar; no film needs to be shown.
  struct Case {
    const char* name;
    Image* Form2::Controls::*hotspot;
    double left, width;
    QStringList calls;
  };
  const Case cases[] = {
      {"play", &Form2::Controls::Image2, 1440, 855, {"Play()"}},
      {"pause", &Form2::Controls::Image4, 2280, 855, {"Pause()"}},
      {"reverse", &Form2::Controls::Image9, 3960, 855, {"PlayBackwards(8)"}},
      {"forward", &Form2::Controls::Image11, 4800, 855, {"PlayForwards(2)"}},
      {"previous chapter", &Form2::Controls::Image6, 5640, 855, {"PlayPrevChapter()"}},
      {"next chapter", &Form2::Controls::Image8, 6480, 855, {"PlayNextChapter()"}},
      {"main menu", &Form2::Controls::Image5, 7320, 1215, {"ShowMenu(3)"}},
      {"mute", &Form2::Controls::Image7, 8760, 615, {"SetMute(true)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P().Speed->SetCaption("x1");
    Disc().ClearCalls();
    const QPoint middle(ToPixels(c.left + c.width / 2), ToPixels(120));
    QWidget* hit = K().Controlls[1]->childAt(middle);
    ASSERT_EQ(hit, K().*c.hotspot);
    QTest::mouseClick(hit, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(Disc().Calls(), c.calls);
  }
}

TEST_F(FullScreenTest, TheBarsCueHotspotsCycleThePanelsCaptionWithoutTheOptionsSwap) {
  Play();
  Enter();
  Disc().ClearCalls();
  QStringList captions;
  for (auto click : {&Form2::Image11_Click, &Form2::Image11_Click, &Form2::Image9_Click}) {
    (Video().*click)();
    captions << P().Speed->Caption();
  }
  Panel().Image5_Click();  // the panel goes on from the bar's caption
  captions << P().Speed->Caption();
  EXPECT_EQ(captions, (QStringList{"x2", "x4", "x2", "x4"}));
  EXPECT_EQ(Disc().Calls(),
            (QStringList{"PlayForwards(2)", "PlayForwards(4)", "PlayBackwards(2)", "PlayForwards(4)"}));

  // The bar's forward step leaves the options hotspot as the panel left it.
  Panel().Image5_Click();
  Panel().Image5_Click();  // "x1": options shown
  Video().Image11_Click();
  EXPECT_EQ(P().Speed->Caption(), "x2");
  EXPECT_FALSE(P().Image12->isHidden());
  EXPECT_TRUE(P().Image15->isHidden());

  // The bar's play leaves the scan speed's caption; an unknown caption stays.
  Video().Image2_Click();
  EXPECT_EQ(P().Speed->Caption(), "x2");
  EXPECT_EQ(Disc().Rate(), 1.0);
  P().Speed->SetCaption("x3");
  Disc().ClearCalls();
  Video().Image9_Click();
  Video().Image11_Click();
  EXPECT_EQ(P().Speed->Caption(), "x3");
  EXPECT_TRUE(Disc().Calls().isEmpty());
}

TEST_F(FullScreenTest, TheBarsMuteChangesThePlayerOnlyAndThePanelFollowsItsOwnFlag) {
  const qint64 soundOn = P().Volume[0]->Picture().cacheKey();
  const qint64 muted = P().Volume[1]->Picture().cacheKey();
  Play();
  // Panel mute, then the bar's: sound again, the panel still shows muted.
  Panel().VolumeReal_Click();
  Video().Image7_Click();
  EXPECT_EQ(Disc().Mute(), false);
  EXPECT_TRUE(Panel().Muted);
  EXPECT_EQ(P().VolumeReal->Picture().cacheKey(), muted);
  Panel().VolumeReal_Click();  // flag and picture to sound on, the sound unchanged
  EXPECT_FALSE(Panel().Muted);
  EXPECT_EQ(P().VolumeReal->Picture().cacheKey(), soundOn);
  EXPECT_EQ(Disc().Mute(), false);

  // The bar's mute first: the panel's first click only catches up.
  Video().Image7_Click();
  EXPECT_EQ(Disc().Mute(), true);
  EXPECT_FALSE(Panel().Muted);
  Panel().VolumeReal_Click();
  EXPECT_EQ(Disc().Mute(), true);
  EXPECT_TRUE(Panel().Muted);
  Panel().VolumeReal_Click();
  EXPECT_EQ(Disc().Mute(), false);

  // A player that cannot say whether it is muted is left alone.
  Disc().Fail(SimulatedDisc::Member::Mute);
  Disc().ClearCalls();
  Video().Image7_Click();
  EXPECT_TRUE(Disc().Calls().isEmpty());
}

TEST_F(FullScreenTest, TheBarsStopReturnsToTheNormalWindowBeforeTheQuestion) {
  Play();
  Enter();
  bool normalWhenAsked = false;
  messageBoxes.whileOpen = [&](const FakeMessageBoxes::Box&) {
    normalWhenAsked = !Video().IsMaximized() && !StripShown() && Window()->geometry().topLeft() == normal.topLeft();
  };
  Video().Image3_Click();
  ASSERT_EQ(messageBoxes.shown.size(), 1u);
  EXPECT_TRUE(normalWhenAsked);
  EXPECT_EQ(Disc().CurrentState(), SimulatedDisc::State::Stopped);
  EXPECT_EQ(Disc().Visible(), false);
  EXPECT_FALSE(P().FullscreenTimer->Enabled());
}

TEST_F(FullScreenTest, HidingTheBarLeavesTheStripAndAClickOnTheStripBringsItBack) {
  Play();
  Enter();
  QTest::mouseClick(K().Image1, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(BarShown());
  EXPECT_TRUE(StripShown());
  EXPECT_TRUE(Video().IsMaximized());
  // The pointer disappears over the strip and is the arrow over the bar.
  const QImage pointer = K().Controlls[0]->cursor().pixmap().toImage();
  ASSERT_EQ(pointer.size(), QSize(32, 32));
  bool anyVisible = false;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) anyVisible |= qAlpha(pointer.pixel(x, y)) != 0;
  }
  EXPECT_FALSE(anyVisible);
  EXPECT_EQ(K().Controlls[1]->cursor().shape(), Qt::ArrowCursor);

  QTest::mouseClick(K().Controlls[0], Qt::LeftButton, {}, QPoint(Window()->width() - 5, 5));
  EXPECT_TRUE(BarShown());
  // A click on the bar between its hotspots does nothing.
  Disc().ClearCalls();
  Video().Controlls_Click(1);
  EXPECT_TRUE(BarShown());
  EXPECT_TRUE(StripShown());
  EXPECT_TRUE(Disc().Calls().isEmpty());
}

}  // namespace
}  // namespace vvz
