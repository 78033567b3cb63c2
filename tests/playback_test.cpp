// The playback commands: PlayDVD, StopDVD, the transport hotspots, the
// scan-speed cycle, mute and the subtitle hotspot.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QSizeGrip>
#include <QTest>

#include "core/player/speedcycle.h"
#include "support/filmtest.h"
#include "support/recordingstore.h"

namespace vvz {
namespace {

TEST(SpeedCycle, TheCaptionAloneDecidesTheNextSpeed) {
  struct Case {
    const char* before;
    CueDirection direction;
    const char* after;  // nullptr: no step
    double speed;
  };
  const Case cases[] = {
      {"x1", CueDirection::Forward, "x2", 2}, {"x2", CueDirection::Forward, "x4", 4},
      {"x4", CueDirection::Forward, "x8", 8}, {"x8", CueDirection::Forward, "x1", 1},
      {"x1", CueDirection::Reverse, "x8", 8}, {"x8", CueDirection::Reverse, "x4", 4},
      {"x4", CueDirection::Reverse, "x2", 2}, {"x2", CueDirection::Reverse, "x1", 1},
      {"X1", CueDirection::Forward, nullptr, 0}, {"", CueDirection::Reverse, nullptr, 0},
      {"x16", CueDirection::Forward, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + (c.direction == CueDirection::Forward ? " forward" : " reverse"));
    const auto step = NextSpeed(QString::fromLatin1(c.before), c.direction);
    ASSERT_EQ(step.has_value(), c.after != nullptr);
    if (!step) continue;
    EXPECT_EQ(step->caption, c.after);
    EXPECT_EQ(step->speed, c.speed);
  }
}

class PlaybackTest : public FilmTest {
 protected:
  void Play() { Panel().Image2_Click(); }
};

// Counts the paints of every widget and the size changes in one window.
class WindowActivity : public QObject {
 public:
  explicit WindowActivity(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~WindowActivity() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == window_) {
      if (event->type() == QEvent::Paint) ++paints[widget];
      if (event->type() == QEvent::Resize) ++resizes;
    }
    return false;
  }
  // Until the window's next repaint has painted the widget.
  bool PaintedSoon(QWidget* widget) {
    return QTest::qWaitFor([&] { return paints.value(widget) > 0; });
  }
  void Clear() {
    paints.clear();
    resizes = 0;
  }
  QHash<QWidget*, int> paints;
  int resizes = 0;

 private:
  QWidget* window_;
};

// The format detection goes on after Stop; while nothing changes its ticks
// redraw, resize and store nothing.
TEST_F(PlaybackTest, AfterStopTheFormatDetectionsTicksRedrawResizeAndStoreNothing) {
  PlayFilm();
  for (int i = 0; i < 3; ++i) Video().c().Size->Tick();
  messageBoxes.Answer(MessageBoxes::AnswerYes);
  Panel().Image4_Click();
  Disc().DeliverEvents();
  Form2::Controls& k = Video().c();
  ASSERT_TRUE(k.Size->Enabled());
  ASSERT_TRUE(k.Back->isVisible());
  // The first tick finds no answer after Stop and shows the 4:3 picture.
  WindowActivity activity(Video().Window());
  k.Size->Tick();
  ASSERT_EQ(k.Back->Picture().cacheKey(), k.Back43->Picture().cacheKey());
  ASSERT_TRUE(activity.PaintedSoon(k.Back));

  activity.Clear();
  RecordingStore recorder(Env().hkcu);
  Env().hkcu = &recorder;
  for (int i = 0; i < 5; ++i) k.Size->Tick();
  Env().hkcu = store.get();
  // The title picture, away from the idle picture, marks the next repaint.
  k.Head->update();
  ASSERT_TRUE(activity.PaintedSoon(k.Head));
  EXPECT_EQ(activity.paints.value(k.Back), 0);
  EXPECT_EQ(activity.resizes, 0);
  EXPECT_EQ(recorder.Writes(), QStringList{});
  // A change still shows at once.
  k.Back->SetPicture(k.Back169->Picture());
  EXPECT_TRUE(activity.PaintedSoon(k.Back));
}

// After Stop one tick of the format detection shows the 4:3 idle picture,
// then the timer rests while the engine stays stopped: the idle program wakes
// up for nothing. Whatever can change the tick's outcome wakes it.
TEST_F(PlaybackTest, AfterStopTheFormatDetectionRestsUntilTheEngineOrTheFormatChanges) {
  QString cinema = QStringLiteral("2.35:1");
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* formatAfterTick;
    bool restsAfterTick;  // the engine is still stopped
  };
  const Case cases[] = {
      {"the panel's Play", [this] { Play(); }, "16:9", false},
      {"a format from the panel", [&] { Video().LoadFormat(cinema); }, "4:3", true},
      {"an event from the engine", [this] { ASSERT_TRUE(Disc().ShowMenu(MenuRoot)); }, "4:3", false},
  };
  PlayFilm();
  Form2::Controls& k = Video().c();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    k.Size->Tick();
    ASSERT_EQ(Video().PictureFormat, "16:9");
    ASSERT_FALSE(k.Size->Resting());
    Disc().Stop();  // as at the end of a title
    Disc().DeliverEvents();
    k.Size->Tick();
    EXPECT_EQ(Video().PictureFormat, "4:3");
    EXPECT_EQ(k.Back->Picture().cacheKey(), k.Back43->Picture().cacheKey());
    EXPECT_TRUE(k.Size->Enabled());
    EXPECT_TRUE(k.Size->Resting());

    c.change();
    Disc().DeliverEvents();
    EXPECT_FALSE(k.Size->Resting());
    k.Size->Tick();
    EXPECT_EQ(Video().PictureFormat, c.formatAfterTick);
    EXPECT_EQ(k.Size->Resting(), c.restsAfterTick);
    // Playing again for the next case.
    if (Disc().CurrentState() != SimulatedDisc::State::Playing) Play();
    Disc().DeliverEvents();
  }
}

// Where the engine draws no picture the video area is black, the size grip
// included; when the engine stops drawing, the whole area is painted again.
TEST_F(PlaybackTest, TheVideoAreaIsBlackWhereNoPictureIsDrawn) {
  PlayFilm();
  Form2::Controls& k = Video().c();
  ASSERT_TRUE(k.DVD1Host->isVisible());
  auto allBlack = [](const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != qRgb(0, 0, 0)) return false;
      }
    }
    return !image.isNull();
  };
  EXPECT_TRUE(allBlack(k.DVD1Host->grab().toImage()));
  // The grip's ground, left of its marks.
  EXPECT_TRUE(allBlack(k.SizeGrip->grab(QRect(0, 0, 4, 4)).toImage()));

  WindowActivity activity(Video().Window());
  Disc().PlayAtTime("01:40:00:00");
  Disc().Stop();  // as at the end of a title: the engine stops drawing
  Disc().DeliverEvents();
  EXPECT_TRUE(activity.PaintedSoon(k.DVD1Host));
}

TEST_F(PlaybackTest, PlayShowsTheFilmStartsThePlayerAndTheTimers) {
  StartWith();
  P().Speed->SetCaption("x4");
  Play();
  EXPECT_EQ(P().Speed->Caption(), "x1");
  EXPECT_TRUE(Video().c().Back->isHidden());
  EXPECT_EQ(Disc().Visible(), true);
  EXPECT_EQ(Disc().CurrentState(), SimulatedDisc::State::Playing);
  EXPECT_FALSE(Video().CheckUpDone);
  EXPECT_TRUE(Video().c().Size->Enabled());
  EXPECT_TRUE(P().FullscreenTimer->Enabled());
  EXPECT_TRUE(P().Timer1->Enabled());
  EXPECT_TRUE(P().Timer2->Enabled());
  EXPECT_FALSE(P().AutoLanguage->Enabled());
}

TEST_F(PlaybackTest, PlayWithoutADiscStillShowsThePlayerAndRunsTheTimers) {
  SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, "Anna Muster");
  StartProgram();
  Play();
  EXPECT_EQ(Disc().Calls(), QStringList{"Play()"});
  EXPECT_TRUE(Video().c().Back->isHidden());
  EXPECT_TRUE(P().Timer1->Enabled());
  P().Timer1->Tick();
  P().Timer2->Tick();
  // No time: the bar is filled as played, the digits stay at zero.
  EXPECT_EQ(P().Progres->Canvas().pixelColor(P().Progres->width() - 1, 0), QColor(0, 224, 0));
  EXPECT_EQ(TimeDigits(), "000000");
}

TEST_F(PlaybackTest, StopAsksWhileStillPlayingThenResetsThePanel) {
  StartWith();
  Play();
  PlayerEvents events(Disc());
  Disc().PlayAtTimeInTitle(1, "00:25:30:00");
  NextSecond();
  P().Timer1->Tick();
  P().Timer2->Tick();
  Panel().Image5_Click();  // scanning at x2
  ASSERT_EQ(TimeDigits(), "002531");

  bool askedWhilePlaying = false;
  messageBoxes.whileOpen = [&](const FakeMessageBoxes::Box&) {
    askedWhilePlaying = P().Timer1->Enabled() && P().Timer2->Enabled() && P().FullscreenTimer->Enabled() &&
                        Disc().CurrentState() == SimulatedDisc::State::Playing;
  };
  Panel().Image4_Click();
  ASSERT_EQ(messageBoxes.shown.size(), 1u);
  EXPECT_TRUE(askedWhilePlaying);
  EXPECT_FALSE(P().Timer1->Enabled());
  EXPECT_FALSE(P().Timer2->Enabled());
  EXPECT_FALSE(P().FullscreenTimer->Enabled());
  EXPECT_EQ(Disc().CurrentState(), SimulatedDisc::State::Stopped);
  EXPECT_EQ(TimeDigits(), "000000");
  EXPECT_EQ(TitleAndChapterDigits(), "00/00");
  EXPECT_EQ(P().Language->Caption(), "");
  EXPECT_EQ(P().SubLanguage->Caption(), "");
  const QImage bar = P().Progres->Canvas();
  for (int x : {0, bar.width() / 2, bar.width() - 1}) EXPECT_EQ(bar.pixelColor(x, 0), QColor(0, 101, 0)) << x;
  EXPECT_EQ(Disc().Visible(), false);
  EXPECT_FALSE(Video().c().Back->isHidden());
  // Stop leaves the scan speed, the options swap and the mute flag alone.
  EXPECT_EQ(P().Speed->Caption(), "x2");
  EXPECT_TRUE(P().Image12->isHidden());
  EXPECT_FALSE(P().Image15->isHidden());
}

TEST_F(PlaybackTest, FilmCommandsDoNothingWhileNoFilmIsShown) {
  StartWith();
  for (auto click : {&Form1::Image3_Click, &Form1::Image4_Click, &Form1::Image5_Click, &Form1::Image6_Click,
                     &Form1::Image17_Click, &Form1::Image18_Click, &Form1::Image11_Click}) {
    (Panel().*click)();
  }
  EXPECT_EQ(Disc().Calls(), QStringList{});
  EXPECT_EQ(P().Speed->Caption(), "x1");
  EXPECT_FALSE(P().Image12->isHidden());
  EXPECT_TRUE(messageBoxes.shown.empty());
}

TEST_F(PlaybackTest, FilmCommandsCallThePlayerWhileAFilmIsShown) {
  StartWith();
  Play();
  Disc().ClearCalls();
  Panel().Image3_Click();
  Panel().Image2_Click();
  Panel().Image17_Click();
  Panel().Image18_Click();
  Panel().Image11_Click();
  EXPECT_EQ(Disc().Calls(), (QStringList{"Pause()", "Play()", "PlayNextChapter()", "PlayPrevChapter()", "ShowMenu(3)"}));
}

TEST_F(PlaybackTest, CueClicksFollowTheCycleAndSwapTheOptionsHotspotOnlyForward) {
  StartWith();
  Play();
  Disc().ClearCalls();
  QStringList captions;
  std::vector<bool> optionsShown;
  for (int i = 0; i < 4; ++i) {
    Panel().Image5_Click();
    captions << P().Speed->Caption();
    optionsShown.push_back(!P().Image12->isHidden() && P().Image15->isHidden());
  }
  EXPECT_EQ(captions, (QStringList{"x2", "x4", "x8", "x1"}));
  EXPECT_EQ(optionsShown, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(Disc().Calls(), (QStringList{"PlayForwards(2)", "PlayForwards(4)", "PlayForwards(8)", "PlayForwards(1)"}));

  Disc().ClearCalls();
  captions.clear();
  Panel().Image5_Click();  // x2: the options hotspot hides
  for (int i = 0; i < 4; ++i) {
    Panel().Image6_Click();
    captions << P().Speed->Caption();
  }
  EXPECT_EQ(captions, (QStringList{"x1", "x8", "x4", "x2"}));
  EXPECT_EQ(Disc().Calls(), (QStringList{"PlayForwards(2)", "PlayBackwards(1)", "PlayBackwards(8)", "PlayBackwards(4)",
                                         "PlayBackwards(2)"}));
  // Reverse leaves the hotspots as the last forward step set them.
  EXPECT_TRUE(P().Image12->isHidden());
  EXPECT_LT(Disc().Rate(), 0);
}

TEST_F(PlaybackTest, ARefusedSpeedStillShowsTheNewCaptionAndAnUnknownCaptionStays) {
  StartWith(PlainDisc());  // no scanning allowed
  Play();
  Disc().ClearCalls();
  Panel().Image5_Click();
  EXPECT_EQ(P().Speed->Caption(), "x2");
  EXPECT_EQ(Disc().Calls(), QStringList{"PlayForwards(2)"});
  EXPECT_EQ(Disc().Rate(), 1.0);

  P().Speed->SetCaption("x3");
  P().Image12->show();
  Disc().ClearCalls();
  Panel().Image5_Click();
  Panel().Image6_Click();
  EXPECT_EQ(P().Speed->Caption(), "x3");
  EXPECT_TRUE(Disc().Calls().isEmpty());
  EXPECT_TRUE(P().Image12->isHidden());
  EXPECT_FALSE(P().Image15->isHidden());
}

TEST_F(PlaybackTest, MuteFollowsThePanelsFlagAndOutlastsStopAndPlay) {
  StartWith();
  Disc().Fail(SimulatedDisc::Member::SetMute);
  Panel().VolumeReal_Click();  // refused by the player: flag and picture flip all the same
  EXPECT_TRUE(Panel().Muted);
  EXPECT_EQ(P().VolumeReal->Picture().cacheKey(), P().Volume[1]->Picture().cacheKey());
  Disc().HealAll();
  Panel().VolumeReal_Click();
  Panel().VolumeReal_Click();
  EXPECT_EQ(Disc().Calls(), (QStringList{"SetMute(true)", "SetMute(false)", "SetMute(true)"}));
  EXPECT_EQ(Disc().Mute(), true);

  Play();
  Panel().StopDVD();
  Play();
  EXPECT_TRUE(Panel().Muted);
  EXPECT_EQ(P().VolumeReal->Picture().cacheKey(), P().Volume[1]->Picture().cacheKey());
}

TEST_F(PlaybackTest, SubtitleHotspotTogglesAndAnUnreadableStateTurnsSubtitlesOff) {
  StartWith();
  Panel().Subs_Click();
  EXPECT_EQ(Disc().SubpictureOn(), true);
  Panel().Subs_Click();
  EXPECT_EQ(Disc().SubpictureOn(), false);
  Disc().SetSubpictureOn(true);
  Disc().ClearCalls();
  Disc().Fail(SimulatedDisc::Member::SubpictureOn);
  Panel().Subs_Click();
  EXPECT_EQ(Disc().Calls(), QStringList{"SetSubpictureOn(false)"});
}

TEST_F(PlaybackTest, EjectWithoutAFilmRunsStopWholeAndOpensTheTray) {
  StartWith();
  P().Timer1->SetEnabled(true);  // whatever ran, stop switches it off
  Panel().Image7_Click();
  EXPECT_FALSE(P().Timer1->Enabled());
  EXPECT_EQ(Disc().Calls(), (QStringList{"Stop()", "Eject()"}));
  EXPECT_TRUE(Disc().TrayOpen());
}

}  // namespace
}  // namespace vvz
