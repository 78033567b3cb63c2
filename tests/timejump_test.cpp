// The time jump dialog: the rules of its four fields, the position OK hands
// to the player, the dialog on the simulated disc, and Fehler.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/dialogs/timefields.h"
#include "core/dialogs/timejump.h"
#include "platform/forms/controls.h"
#include "platform/twips.h"
#include "support/dialogchecks.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

// The C locale reads '.' as the decimal mark and German reads ','. The rule cases below run in C
// unless they name German.
const QLocale kC = QLocale::c();
const QLocale kGerman(QLocale::German, QLocale::Germany);

// ---- The rules as values ----

TEST(TitleTimeOfDay, ReadsTheLengthAsATimeOfDay) {
  // An empty hms means the text must be refused.
  struct Case {
    const char* text;
    std::optional<std::array<int, 3>> hms;
  };
  // Only a time of day passes: 24:00:00, a minute of 60, a trailing colon or dashes are all
  // refused.
  const Case cases[] = {
      {"01:52:43", std::array{1, 52, 43}}, {"00:10:00", std::array{0, 10, 0}}, {"23:59:59", std::array{23, 59, 59}},
      {"", std::nullopt},                  {"24:00:00", std::nullopt},         {"01:60:00", std::nullopt},
      {"1:52:43:", std::nullopt},          {"01-52-43", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto title = TitleTimeOfDay(QString::fromLatin1(c.text));
    // ASSERT, so *c.hms is never read when presence already differs.
    ASSERT_EQ(title.has_value(), c.hms.has_value());
    if (title) {
      EXPECT_EQ((std::array{title->hours, title->minutes, title->seconds}), *c.hms);
    }
  }
}

// Each case sets one field, runs only that field's rules and checks the field's text. A text kept
// as typed, spaces included, means the rule left it alone. For example, minutes 59 in hour 1 of a
// 01:52:43 title become 52.
TEST(TimeFieldRules, EachFieldIsHeldWithinThePositionsATitleHas) {
  // A title of 01:52:43 at 25 frames per second, unless a case says otherwise.
  struct Case {
    TimeField changed;
    TimeFields before;  // hours, minutes, seconds, frames
    const char* after;  // the changed field's text after its rules
    bool noTitle = false;
    bool noFrameRate = false;
  };
  using F = TimeField;
  // A value past a limit becomes the limit: the title's hours, its minutes in the last hour, its
  // seconds in the last minute, or the frame rate. Minutes or seconds of 60 or more become 0
  // first, which is why minutes 75 in hour 1 give 0 and not 52.
  const Case cases[] = {
      // Hours: never past the title's hours; anything but a number is taken as past them.
      {F::Stunden, {"2", "0", "0", "0"}, "1"},
      {F::Stunden, {"10", "0", "0", "0"}, "1"},
      {F::Stunden, {"0", "0", "0", "0"}, "0"},
      {F::Stunden, {"1", "0", "0", "0"}, "1"},
      {F::Stunden, {" 1 ", "0", "0", "0"}, " 1 "},
      {F::Stunden, {"", "0", "0", "0"}, "1"},
      {F::Stunden, {"x", "0", "0", "0"}, "1"},
      {F::Stunden, {"1,5", "0", "0", "0"}, "1"},  // no number in this format
      // Minutes: below 60, and within the title in its last hour.
      {F::Minuten, {"0", "60", "0", "0"}, "0"},
      {F::Minuten, {"0", "75", "0", "0"}, "0"},
      {F::Minuten, {"0", "", "0", "0"}, "0"},
      {F::Minuten, {"0", "a", "0", "0"}, "0"},
      {F::Minuten, {"1", "59", "0", "0"}, "52"},
      {F::Minuten, {"01", "59", "0", "0"}, "52"},
      {F::Minuten, {"0", "59", "0", "0"}, "59"},
      {F::Minuten, {"1", " 52", "0", "0"}, " 52"},
      {F::Minuten, {"1", "75", "0", "0"}, "0"},
      {F::Minuten, {"x", "10", "0", "0"}, "52"},  // hours unreadable: the title's minutes
      // Seconds: the same, within the title's last minute.
      {F::Sekunden, {"0", "0", "60", "0"}, "0"},
      {F::Sekunden, {"0", "0", "a", "0"}, "0"},
      {F::Sekunden, {"1", "52", "50", "0"}, "43"},
      {F::Sekunden, {"1", "51", "50", "0"}, "50"},
      {F::Sekunden, {"0", "52", "50", "0"}, "50"},
      {F::Sekunden, {"1", "52", " 43", "0"}, " 43"},
      // Frames: up to the frame rate itself, never compared with the title.
      {F::Bilder, {"0", "0", "0", "40"}, "25"},
      {F::Bilder, {"0", "0", "0", "25"}, "25"},
      {F::Bilder, {"0", "0", "0", "25.0"}, "25.0"},
      {F::Bilder, {"0", "0", "0", "24"}, "24"},
      {F::Bilder, {"0", "0", "0", "b"}, "25"},
      {F::Bilder, {"1", "52", "43", "24"}, "24"},
      // Without a title length only the rule of 60 and the frames rule act.
      {F::Stunden, {"9", "0", "0", "0"}, "9", true},
      {F::Stunden, {"x", "0", "0", "0"}, "x", true},
      {F::Minuten, {"1", "59", "0", "0"}, "59", true},
      {F::Minuten, {"1", "75", "0", "0"}, "0", true},
      {F::Sekunden, {"1", "52", "61", "0"}, "0", true},
      {F::Bilder, {"0", "0", "0", "40"}, "25", true},
      // Without a frame rate the frames keep their text.
      {F::Bilder, {"0", "0", "0", "40"}, "40", false, true},
      {F::Bilder, {"0", "0", "0", "b"}, "b", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "field " << static_cast<int>(c.changed) << ": "
                                      << c.before.hours.toStdString() << " : " << c.before.minutes.toStdString()
                                      << " : " << c.before.seconds.toStdString() << " : "
                                      << c.before.frames.toStdString() << (c.noTitle ? ", no title" : "")
                                      << (c.noFrameRate ? ", no frame rate" : ""));
    // The limits are built fresh for each case, so clearing the title or the frame rate affects
    // that case alone.
    TimeLimits limits{TitleHms{1, 52, 43}, 25.0, kC};
    if (c.noTitle) limits.title.reset();
    if (c.noFrameRate) limits.framesPerSecond.reset();
    const TimeFields after = AfterRules(c.changed, c.before, limits);
    EXPECT_EQ(after[c.changed], c.after);
    // A field's rules change that field alone.
    for (TimeField other : {F::Stunden, F::Minuten, F::Sekunden, F::Bilder}) {
      if (other != c.changed) {
        EXPECT_EQ(after[other], c.before[other]);
      }
    }
  }
}

TEST(TimeFieldRules, NumbersAreReadAndWrittenInTheUsersFormat) {
  const TimeLimits german{TitleHms{1, 52, 43}, 29.97, kGerman};
  // In German "0,5" is a number below 1 and stays. "1,5" is past hour 1 and becomes 1. "0.5" is no
  // number there and is treated as past the hours.
  EXPECT_EQ(AfterRules(TimeField::Stunden, {"0,5", "0", "0", "0"}, german).hours, "0,5");
  EXPECT_EQ(AfterRules(TimeField::Stunden, {"1,5", "0", "0", "0"}, german).hours, "1");
  EXPECT_EQ(AfterRules(TimeField::Stunden, {"0.5", "0", "0", "0"}, german).hours, "1");
  EXPECT_EQ(AfterRules(TimeField::Minuten, {"1", "59,5", "0", "0"}, german).minutes, "52");
  // A frame limit is written back with the locale's decimal mark: 29.97 becomes "29,97" in German
  // and "29.97" in C.
  EXPECT_EQ(AfterRules(TimeField::Bilder, {"0", "0", "0", "30"}, german).frames, "29,97");
  const TimeLimits c{TitleHms{1, 52, 43}, 29.97, kC};
  EXPECT_EQ(AfterRules(TimeField::Bilder, {"0", "0", "0", "30"}, c).frames, "29.97");
  EXPECT_EQ(AfterRules(TimeField::Stunden, {"0.5", "0", "0", "0"}, c).hours, "0.5");
}

// Numbers are rounded and padded to two digits in the given locale. "1.5" hours and "2.4" minutes
// both become 02, and German "29,97" frames become 30. 100 keeps three digits and -1 becomes -01.
// Unreadable text such as "x" or an empty field is copied as it is.
TEST(JumpTimeText, EachFieldGetsTwoDigitsAndTextStaysAsItIs) {
  struct Case {
    TimeFields fields;
    const char* text;
    QLocale locale = kC;
  };
  const Case cases[] = {
      {{"1", "5", "3", "7"}, "01:05:03:07"},
      {{"0", "0", "0", "0"}, "00:00:00:00"},
      {{"01", "59", "0", "25"}, "01:59:00:25"},
      {{" 12 ", "0", "0", "0"}, "12:00:00:00"},
      {{"100", "0", "0", "0"}, "100:00:00:00"},
      {{"1.5", "2.4", "0", "0"}, "02:02:00:00"},
      {{"1,5", "0", "0", "29,97"}, "02:00:00:30", kGerman},
      {{"-1", "0", "0", "0"}, "-01:00:00:00"},
      {{"x", "0", "", "0"}, "x:00::00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JumpTimeText(c.fields, c.locale), c.text);
  }
}

// ---- The dialog ----

class TimeJumpTest : public FilmTest {
 protected:
  // Opens the dialog through the Image14 hotspot at index 1 and returns its controls.
  TimeJump::Controls& Open() {
    P().Image14[1]->onClick();
    return Dialog().c();
  }
  TimeJump& Dialog() { return TimeJump::instance(); }
  // The four field texts in on-screen order: hours, minutes, seconds, frames.
  QStringList FieldTexts() {
    auto& k = Dialog().c();
    return {k.Stunden->text(), k.Minuten->text(), k.Sekunden->text(), k.Bilder->text()};
  }
};

// Positions are given in twips and converted with ToPixels. The boxes start at 360 and lie 600
// twips apart; the colon labels start at 885, 600 apart.
TEST_F(TimeJumpTest, TheWindowAndItsControls) {
  PlayFilm();
  TimeJump::Controls& k = Open();
  FormWindow* window = Dialog().Window();
  ExpectFixedDialog(window, "Zeitsprung", 3375, 1695);
  // The window and its frame share the grey 192,192,192 background, and the fake window manager
  // reports the window as topmost.
  EXPECT_EQ(window->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(k.Frame1->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_TRUE(windowManager.IsTopmost(window));

  EXPECT_EQ(k.Frame1->title(), "Wo soll es hingehen?");
  auto twips = [](double l, double t, double w, double h) {
    return QRect(ToPixels(l), ToPixels(t), ToPixels(w), ToPixels(h));
  };
  EXPECT_EQ(k.Frame1->geometry(), twips(120, 120, 3135, 975));
  const std::pair<QWidget*, double> boxes[] = {{k.Stunden, 360}, {k.Minuten, 960}, {k.Sekunden, 1560}, {k.Bilder, 2160}};
  for (const auto& [box, left] : boxes) {
    EXPECT_EQ(box->parentWidget(), k.Frame1);
    EXPECT_EQ(box->geometry(), twips(left, 480, 495, 285)) << left;
  }
  EXPECT_EQ(k.Label2->Caption(), "Stunden : Minuten : Sekunden : Frames");
  EXPECT_EQ(k.Label2->pos(), QPoint(ToPixels(120), ToPixels(240)));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(k.Label1[i]->Caption(), ":");
    EXPECT_EQ(k.Label1[i]->pos(), QPoint(ToPixels(885 + 600 * i), ToPixels(510)));
  }
  EXPECT_EQ(k.OK->text(), "OK");
  EXPECT_EQ(k.OK->geometry(), twips(120, 1200, 3135, 375));
  // Timer1 is enabled at 5 ms from the start, but it ticks only when a test calls Tick, because
  // test_main sets timers to be ticked by hand.
  EXPECT_TRUE(k.Timer1->Enabled());
  EXPECT_EQ(k.Timer1->Interval(), 5);

  EXPECT_EQ(FieldTexts(), (QStringList{"0", "0", "0", "0"}));
  // The fields start at 0. TitleLength is read at opening; the film played here lasts 01:40:00.
  EXPECT_EQ(Dialog().TitleLength, "01:40:00");
}

// Ten launchers: the Image14 hotspots plus the hour, colon, minute and second boxes. Before
// PlayDVD none of them opens the dialog. After it, each opens the dialog, and closing the window
// unloads it again.
TEST_F(TimeJumpTest, TheWholeTimeDisplayOpensItWhileAFilmIsShown) {
  StartWith();
  std::vector<std::function<void()>> launchers;
  for (Image* hotspot : P().Image14) launchers.push_back(hotspot->onClick);
  for (auto* boxes : {&P().VStunde, &P().Doppelpunkt, &P().VMinute, &P().VSekunde}) {
    for (PictureBox* box : *boxes) launchers.push_back(box->onClick);
  }
  // Pinning the count makes a missing or extra launcher fail here instead of quietly shrinking the
  // loops.
  ASSERT_EQ(launchers.size(), 10u);
  for (auto& launch : launchers) {
    ASSERT_TRUE(launch);
    launch();
    EXPECT_FALSE(Dialog().IsLoaded());
  }
  Panel().PlayDVD();
  for (auto& launch : launchers) {
    launch();
    EXPECT_TRUE(Dialog().Visible());
    Dialog().Window()->close();
    EXPECT_FALSE(Dialog().IsLoaded());
  }
  // The hidden time labels are never shown and open nothing.
  for (Label* label : {P().Label1[0], P().Label1[1], P().Label1[2], P().Label2[0], P().Label2[1], P().Label3}) {
    EXPECT_TRUE(label->isHidden());
    EXPECT_FALSE(label->onClick);
  }
}

// Clicking a launcher while the dialog is open shows it again without resetting its fields.
TEST_F(TimeJumpTest, ShowingTheOpenDialogKeepsWhatWasTyped) {
  PlayFilm();
  TimeJump::Controls& k = Open();
  k.Minuten->setText("25");
  P().VMinute[0]->onClick();
  EXPECT_EQ(Dialog().c().Minuten->text(), "25");
}

TEST_F(TimeJumpTest, WritingAFieldRunsItsRulesAtOnceAndNested) {
  PlayFilm();
  TimeJump::Controls& k = Open();
  QStringList seen;
  QObject::connect(k.Minuten, &QLineEdit::textChanged, k.Minuten, [&](const QString& text) { seen << text; });
  k.Minuten->setText("75");
  // The rule writes while "75" is still being delivered: the write reaches the
  // listener first. Its nested rerun writes nothing more.
  EXPECT_EQ(seen, (QStringList{"0", "75"}));
  EXPECT_EQ(k.Minuten->text(), "0");

  // Against the 01:40:00 title: hours 3 become 1, and minutes 59 in hour 1 become 40. Seconds 30
  // in minute 40 of hour 1 become 0, since the title ends at 01:40:00. Frames 26 become the frame
  // rate, 25.
  k.Stunden->setText("3");
  EXPECT_EQ(k.Stunden->text(), "1");
  k.Minuten->setText("59");
  EXPECT_EQ(k.Minuten->text(), "40");
  k.Sekunden->setText("30");
  EXPECT_EQ(k.Sekunden->text(), "0");
  k.Bilder->setText("26");
  EXPECT_EQ(k.Bilder->text(), "25");
  // Lowering the hours leaves the other fields alone.
  k.Stunden->setText("0");
  EXPECT_EQ(FieldTexts(), (QStringList{"0", "40", "0", "25"}));
}

// The four fields are joined into one PlayAtTime call. The timer is fetched before the click so it
// can still be checked after OK unloads the dialog.
TEST_F(TimeJumpTest, OkJumpsToTheTypedPositionAndCloses) {
  PlayFilm();
  TimeJump::Controls& k = Open();
  Timer* timer = k.Timer1;
  k.Minuten->setText("25");
  k.Sekunden->setText("30");
  k.Bilder->setText("12");
  k.OK->click();
  EXPECT_EQ(Disc().Calls(), QStringList{"PlayAtTime(00:25:30:12)"});
  EXPECT_EQ(Disc().CurrentTime(), "00:25:30:12");
  EXPECT_FALSE(Dialog().IsLoaded());
  EXPECT_FALSE(timer->Enabled());
}

// Even after a minute of play, untouched fields jump back to 00:00:00:00.
TEST_F(TimeJumpTest, OkWithUntouchedFieldsJumpsToTheStart) {
  PlayFilm();
  Disc().Advance(60000);
  Open().OK->click();
  EXPECT_EQ(Disc().Calls(), QStringList{"PlayAtTime(00:00:00:00)"});
  EXPECT_EQ(Disc().CurrentTime(), "00:00:00:00");
}

// The fields end at 01:59:00:00, past the 01:40:00 title. The simulated disc refuses a time code
// past the title's length, so the position stays where play left it. The dialog still closes, and
// no message box appears.
TEST_F(TimeJumpTest, APositionPastTheEndIsRefusedAndTheDialogClosesSilently) {
  PlayFilm();
  Disc().Advance(60000);
  TimeJump::Controls& k = Open();
  // Minutes first, then the hours: the minutes are not checked again.
  k.Minuten->setText("59");
  k.Stunden->setText("1");
  EXPECT_EQ(FieldTexts(), (QStringList{"1", "59", "0", "0"}));
  k.OK->click();
  EXPECT_EQ(Disc().Calls(), QStringList{"PlayAtTime(01:59:00:00)"});
  EXPECT_EQ(Disc().CurrentTime(), "00:01:01:00");
  EXPECT_FALSE(Dialog().IsLoaded());
  EXPECT_TRUE(messageBoxes.shown.empty());
}

// Closing by the window's close button sends no command and keeps nothing typed.
TEST_F(TimeJumpTest, TheCloseButtonClosesWithoutAJump) {
  PlayFilm();
  Open().Minuten->setText("10");
  Dialog().Window()->close();
  EXPECT_FALSE(Dialog().IsLoaded());
  EXPECT_EQ(Disc().Calls(), QStringList{});
  // The next opening starts from zero again.
  EXPECT_EQ(Open().Minuten->text(), "0");
}

// PlayAtTimeInTitle switches to title 2. TitleLength follows only on the next Tick, and that tick
// leaves the 30 already typed unchecked.
TEST_F(TimeJumpTest, TheTimerFollowsTheTitleLengthWithoutCheckingTheFields) {
  PlayFilm();
  TimeJump::Controls& k = Open();
  k.Minuten->setText("30");
  Disc().PlayAtTimeInTitle(2, "00:00:00:00");  // 00:10:00:00
  EXPECT_EQ(Dialog().TitleLength, "01:40:00");
  k.Timer1->Tick();
  EXPECT_EQ(Dialog().TitleLength, "00:10:00");
  EXPECT_EQ(k.Minuten->text(), "30");
  // The next change is checked against the new length.
  k.Minuten->setText("45");
  EXPECT_EQ(k.Minuten->text(), "10");

  // The length stays when it cannot be read, and while the dialog is closed.
  Disc().Fail(SimulatedDisc::Member::TotalTitleTime);
  k.Timer1->Tick();
  EXPECT_EQ(Dialog().TitleLength, "00:10:00");
  Dialog().Window()->close();
  // Reopening keeps the last length read, so hours 2 are held to 0 by the ten-minute title.
  Open();
  EXPECT_EQ(Dialog().TitleLength, "00:10:00");
  Dialog().c().Stunden->setText("2");
  EXPECT_EQ(Dialog().c().Stunden->text(), "0");
}

// With TotalTitleTime failing, TitleLength stays empty. Hours 9 and minutes 59 stay as typed.
// Seconds 61 hit the rule of 60 and become 0, and frames 30 are held to 25.
TEST_F(TimeJumpTest, WithoutALengthOnlyTheRuleOf60AndTheFramesRuleAct) {
  PlayFilm();
  Disc().Fail(SimulatedDisc::Member::TotalTitleTime);
  TimeJump::Controls& k = Open();
  EXPECT_EQ(Dialog().TitleLength, "");
  k.Stunden->setText("9");
  k.Minuten->setText("59");
  k.Sekunden->setText("61");
  k.Bilder->setText("30");
  EXPECT_EQ(FieldTexts(), (QStringList{"9", "59", "0", "25"}));

  // The timer takes the length over as soon as it can be read.
  Disc().Heal(SimulatedDisc::Member::TotalTitleTime);
  k.Timer1->Tick();
  EXPECT_EQ(Dialog().TitleLength, "01:40:00");
  k.Stunden->setText("5");
  EXPECT_EQ(k.Stunden->text(), "1");
}

// The frame limit comes from the player's FramesPerSecond: 40 becomes 30 on a 30 fps disc. Once
// that query fails, even a non-number is left as typed.
TEST_F(TimeJumpTest, TheFramesRuleAsksThePlayerForItsFrameRate) {
  PlayFilm(PlainDisc());  // 30 frames per second
  TimeJump::Controls& k = Open();
  k.Bilder->setText("40");
  EXPECT_EQ(k.Bilder->text(), "30");
  Disc().Fail(SimulatedDisc::Member::FramesPerSecond);
  k.Bilder->setText("x");
  EXPECT_EQ(k.Bilder->text(), "x");
}

// The message quotes the disc's TotalTitleTime in full time-code form, 01:40:00:00, not the
// dialog's HH:MM:SS TitleLength. Exactly one critical box with an OK button is shown.
TEST_F(TimeJumpTest, FehlerTellsTheTitlesLength) {
  PlayFilm();
  Open();
  Dialog().Fehler();
  ASSERT_EQ(messageBoxes.shown.size(), 1u);
  const auto& box = messageBoxes.Last();
  EXPECT_EQ(box.text, "Dieser Titel hat nur eine Länge von 01:40:00:00");
  EXPECT_EQ(box.title, "Fehler!");
  EXPECT_EQ(box.icon, MessageBoxes::Icon::Critical);
  EXPECT_EQ(box.buttons, MessageBoxes::Buttons::Ok);

  // Without a length to tell, the box is skipped.
  Disc().Fail(SimulatedDisc::Member::TotalTitleTime);
  Dialog().Fehler();
  EXPECT_EQ(messageBoxes.shown.size(), 1u);
}

}  // namespace
}  // namespace vvz
