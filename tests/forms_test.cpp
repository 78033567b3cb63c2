// The forms toolkit: window life, click rules, timers and the picture box's scale.

#include <gtest/gtest.h>

#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <cmath>
#include <limits>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/twips.h"

namespace vvz {
namespace {

// Made only through Forms::Get, which passes the FormKey and keeps one instance per type; its
// fields show which state survives an unload.
class SampleForm final : public Form {
 public:
  explicit SampleForm(FormKey) {}

  static SampleForm& instance() { return Forms::Get<SampleForm>(); }
  int loads = 0;       // a form variable: outlives unloading
  int ticks = 0;
  Label* caption = nullptr;  // a control: rebuilt at every load
  Timer* ticker = nullptr;

 protected:
  // Runs at every load. The label starts as "fresh", and the timer, enabled with a frame-length
  // interval, writes to that label on each tick.
  void CreateControls(FormWindow* window) override {
    caption = new Label(window, 0, 0, 1500, 300, QStringLiteral("fresh"));
    ticker = new Timer(window, Timer::kFrameMs, true, [this] {
      ++ticks;
      caption->SetCaption(QStringLiteral("tick"));
    });
  }
  void Form_Load() override { ++loads; }
  // Clears the pointers when the controls go, so code after an unload finds nullptr instead of a
  // deleted control.
  void ControlsDestroyed() override {
    caption = nullptr;
    ticker = nullptr;
  }
};

// A window on the shared skeleton: its controls exist from load to unload.
struct NoteControls {
  Label* Note = nullptr;
};

// FormWith supplies instance() and c(); c() loads the form whenever its controls do not exist yet.
class NoteForm final : public FormWith<NoteForm, NoteControls> {
 public:
  using FormWith::FormWith;

  int loads = 0;
  // LoadedControls is null before the first load and again after an unload.
  bool HasControls() const { return LoadedControls() != nullptr; }

 protected:
  void CreateControls(FormWindow* window) override {
    // Each load gets a new controls struct, which is filled here.
    Controls& k = NewControls();
    k.Note = new Label(window, 0, 0, 1500, 300, QStringLiteral("fresh"));
  }
  void Form_Load() override { ++loads; }
};

class FormsTest : public ::testing::Test {
 protected:
  // Destroying every form after each test keeps counters and loaded windows from carrying over to
  // the next test.
  void TearDown() override { Forms::DestroyAll(); }
};

TEST_F(FormsTest, VariablesOutliveUnloadWhileControlsStartAfresh) {
  SampleForm& form = SampleForm::instance();
  EXPECT_EQ(&form, &SampleForm::instance());
  form.Show();
  ASSERT_TRUE(form.caption);
  form.caption->SetCaption(QStringLiteral("changed"));
  EXPECT_TRUE(form.Visible());

  // Unloading hides the window and drops the controls but keeps loads.
  form.Unload();
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.caption, nullptr);

  // Showing the form again runs CreateControls and Form_Load anew.
  form.Show();
  EXPECT_EQ(form.loads, 2);
  EXPECT_EQ(form.caption->Caption(), "fresh");
}

TEST_F(FormsTest, AnUnloadedWindowsTimersStopBeforeTheWindowIsGone) {
  SampleForm& form = SampleForm::instance();
  form.Show();
  const QPointer<Timer> ticker = form.ticker;
  form.Unload();
  // The window waits for its deletion; its timer must not reach the
  // controls that are gone.
  ASSERT_TRUE(ticker);
  // Unload disables the timer while the window still exists.
  EXPECT_FALSE(ticker->Enabled());
  // A tick by hand on a disabled timer runs no handler, so nothing touches the deleted label.
  ticker->Tick();
  EXPECT_EQ(form.ticks, 0);
}

TEST_F(FormsTest, AWindowsControlsLoadItOnFirstUseAndGoWithItsUnload) {
  NoteForm& form = NoteForm::instance();
  EXPECT_EQ(&form, &NoteForm::instance());
  EXPECT_FALSE(form.HasControls());

  // The first c() loads the form, and later calls return the same controls.
  const QPointer<Label> first = form.c().Note;
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_EQ(form.c().Note, first);
  EXPECT_EQ(form.loads, 1);

  form.Unload();
  EXPECT_FALSE(form.HasControls());
  // After an unload, c() loads the form once more with new controls.
  EXPECT_EQ(form.c().Note->Caption(), "fresh");
  EXPECT_EQ(form.loads, 2);
}

TEST_F(FormsTest, ShowingAnOpenFormDoesNotLoadItAgain) {
  SampleForm& form = SampleForm::instance();
  form.Show();
  form.Show();
  EXPECT_EQ(form.loads, 1);
}

TEST_F(FormsTest, ClosingTheWindowUnloadsTheForm) {
  SampleForm& form = SampleForm::instance();
  form.Show();
  form.Window()->close();
  EXPECT_FALSE(form.IsLoaded());
}

TEST(Controls, ClickOnReleaseInsideAndDoubleClickInsteadOfTheSecondClick) {
  QWidget parent;
  parent.resize(200, 200);
  Image hotspot(&parent, 0, 0, 750, 750);  // 50 x 50 pixels
  int clicks = 0;
  int doubleClicks = 0;
  hotspot.onClick = [&] { ++clicks; };
  hotspot.onDblClick = [&] { ++doubleClicks; };
  parent.show();

  QTest::mouseClick(&hotspot, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks, 1);
  QTest::mouseDClick(&hotspot, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(doubleClicks, 1);
  // The double-click takes the place of the second click, so clicks stays at 1.
  EXPECT_EQ(clicks, 1);
  // Released outside: no click.
  QTest::mousePress(&hotspot, Qt::LeftButton, {}, QPoint(10, 10));
  // (120, 120) lies outside the 50-pixel square.
  QTest::mouseRelease(&hotspot, Qt::LeftButton, {}, QPoint(120, 120));
  EXPECT_EQ(clicks, 1);
}

TEST(Controls, TimerTicksOnlyWhileEnabled) {
  // This one test lets the timer run on its own.
  Timer::SetTickedByHand(false);
  // The guard puts hand ticking back even when an assertion ends the test early.
  const auto byHandAgain = qScopeGuard([] { Timer::SetTickedByHand(true); });
  int ticks = 0;
  Timer timer(nullptr, 1, false, [&] { ++ticks; });
  // A disabled timer ignores a tick by hand.
  timer.Tick();
  EXPECT_EQ(ticks, 0);
  timer.SetEnabled(true);
  timer.Tick();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timer.Interval(), 1);
  // Once enabled with a 1 ms interval, it must tick on its own at least twice more within 2 s.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 2000));
}

TEST(Controls, ARestingTimerStaysEnabledAndTicksAgainWhenWoken) {
  Timer::SetTickedByHand(false);
  const auto byHandAgain = qScopeGuard([] { Timer::SetTickedByHand(true); });
  int ticks = 0;
  Timer timer(nullptr, 1, true, [&] { ++ticks; });
  int clockTicks = 0;
  // The second timer shows that time passes while the first one rests.
  Timer clock(nullptr, 1, true, [&] { ++clockTicks; });
  // Rest stops the ticks but leaves the timer enabled.
  timer.Rest();
  // While the other timer ticks a few times this one runs no tick of its own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return clockTicks >= 4; }, 2000));
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_TRUE(timer.Resting());
  // A tick by hand still runs the handler and does not wake the timer.
  timer.Tick();
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(timer.Resting());

  // Woken by Wake, or by enabling it once more.
  using WakeUp = void (*)(Timer&);
  // Both ways of waking are tried in turn, each starting from rest.
  const WakeUp wakeUps[] = {[](Timer& t) { t.Wake(); }, [](Timer& t) { t.SetEnabled(true); }};
  for (WakeUp wakeUp : wakeUps) {
    timer.Rest();
    wakeUp(timer);
    EXPECT_FALSE(timer.Resting());
    const int before = ticks;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= before + 2; }, 2000));
  }
  // A disabled timer stays quiet when woken.
  timer.SetEnabled(false);
  timer.Rest();
  // Wake does not start a disabled timer.
  timer.Wake();
  const int before = ticks;
  clockTicks = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return clockTicks >= 4; }, 2000));
  EXPECT_EQ(ticks, before);
}

TEST(Controls, PictureBoxFillsInItsOwnScale) {
  // 4935 x 135 twips: 329 x 9 pixels, a scale of 120 units.
  PictureBox bar(nullptr, 0, 0, 4935, 135);
  // 4935 x 135 twips is 329 x 9 pixels, so one unit of the 120-unit scale is about 2.74 pixels.
  ASSERT_TRUE(bar.SetScaleWidth(120));
  // A zero scale is refused, and the old 120 stays.
  EXPECT_FALSE(bar.SetScaleWidth(0));
  EXPECT_EQ(bar.ScaleWidth(), 120);
  const QColor played(0, 224, 0);
  const QColor rest(0, 101, 0);
  bar.FillBox(0, 0, 65, 150, played);
  bar.FillBox(66, 0, 120, 150, rest);
  const QImage canvas = bar.Canvas();
  const double perUnit = 329.0 / 120;
  EXPECT_EQ(canvas.pixelColor(0, 4), played);
  EXPECT_EQ(canvas.pixelColor(int(65 * perUnit) - 1, 8), played);
  // Unit 65 ends at pixel 178.2, so pixel 177 is played; unit 66 starts at 180.95, so pixel 181 is
  // rest.
  EXPECT_EQ(canvas.pixelColor(int(66 * perUnit) + 1, 0), rest);
  EXPECT_EQ(canvas.pixelColor(328, 8), rest);
  // The strip between unit 65 and 66 keeps what was there before.
  EXPECT_EQ(canvas.pixelColor(int(65.5 * perUnit) + 1, 4), QColor(Qt::black));
}

TEST(Controls, PictureBoxTakesFillsFarOutsideItsScale) {
  PictureBox bar(nullptr, 0, 0, 4935, 135);
  // Fills far past the scale are held to the box's edges: with a 1e-300 scale, the fill to 1e300
  // still reaches the last pixel, 328.
  ASSERT_TRUE(bar.SetScaleWidth(1e-300));
  bar.FillBox(0, 0, 1e300, 150, Qt::green);
  EXPECT_EQ(bar.Canvas().pixelColor(328, 8), QColor(Qt::green));
  // A fill lying wholly to the left of the box draws nothing, so pixel 0 stays green.
  bar.FillBox(-1e300, 0, -1, 150, Qt::red);
  EXPECT_EQ(bar.Canvas().pixelColor(0, 8), QColor(Qt::green));
}

// Twips are divided by 15 and halves round up: 7.5 gives 1, but -7.5 gives 0, and -8 (-0.53) gives
// -1. Results beyond ±kMaxPixels, infinities included, are held at that limit, and NaN gives 0.
TEST(Twips, PixelsAreTheNearestAndHeldAtTheLimitForAnyNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double twips;
    int pixels;
  };
  const Case cases[] = {
      {0, 0},           {7, 0},          {7.5, 1},       {15, 1},         {-7.5, 0},
      {-8, -1},         {1470, 98},      {-1470, -98},   {251658225, kMaxPixels},
      {1e20, kMaxPixels}, {-1e20, -kMaxPixels}, {inf, kMaxPixels}, {-inf, -kMaxPixels},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(ToPixels(c.twips), c.pixels);
  }
}

}  // namespace
}  // namespace vvz
