// The disc start check, the bookmark questions and the quit hotspot.

#include <gtest/gtest.h>

#include "library/dvdanpassung.h"
#include "support/designfolder.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

// The bookmark stored before play; the resume offer has to repeat this time and date word for
// word.
const QString kStoredTime = QStringLiteral("01:02:03:04");
const QString kStoredDate = QStringLiteral("01.02.24 um 21:15:00");

// Adds to FilmTest a way to start playback and deliver the player's first notification, which is
// when the start check runs.
class StartCheckTest : public FilmTest {
 protected:
  // Play, and the player's first notification after it.
  void PlayAndNotify() {
    // PlayDVD only arms the check. The count, date and questions come with the notification that
    // NextSecond brings.
    Panel().PlayDVD();
    NextSecond();
  }
  QWidget* VideoWindow() { return Video().Window(); }
};

// A disc that was never made known gets the DVDAnpassung dialog even with a bookmark stored. There
// is no resume offer, no count, no last-view date, and the automatic language stays off.
TEST_F(StartCheckTest, ADiscWithoutTitleAndDontAskAgainGetsTheDialogAndNothingElse) {
  StartWith();
  StoreBookmark(kStoredTime, "2", kStoredDate);
  // Earlier window calls are dropped so that only the calls made during the check are compared:
  // the single false is the video window giving up its top place once.
  windowManager.calls.clear();
  PlayAndNotify();
  EXPECT_TRUE(DVDAnpassung::instance().Visible());
  EXPECT_TRUE(messageBoxes.shown.empty());
  EXPECT_FALSE(P().AutoLanguage->Enabled());
  EXPECT_FALSE(Exists(reg::kLastView));
  EXPECT_FALSE(Exists(reg::kPlayingCount));
  // The video window stepped back for the dialog.
  EXPECT_EQ(windowManager.CallsFor(VideoWindow()), std::vector<bool>{false});
}

TEST_F(StartCheckTest, AKnownDiscIsDatedCountedAndGetsTheAutomaticLanguage) {
  // The playing count is stored as text.
  struct Case {
    const char* stored;  // nullptr: none
    const char* counted;
  };
  // No stored count gives "1". "12 Mal" gives 13, so only the leading number is read. 32767 and
  // 99999 show that the count is not held to sixteen bits or to five digits.
  const Case cases[] = {{nullptr, "1"}, {"7", "8"}, {"12 Mal", "13"}, {"32767", "32768"}, {"99999", "100000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    StartWith();
    MakeKnown();
    if (c.stored) Store(reg::kPlayingCount, c.stored);
    // A fixed clock makes the last-view date predictable; it is stored as day.month.two-digit
    // year.
    clock.Set(QDate(2024, 5, 6), QTime(18, 0, 0));
    PlayAndNotify();
    EXPECT_EQ(Stored(reg::kPlayingCount), c.counted);
    EXPECT_EQ(Stored(reg::kLastView), "06.05.24");
    EXPECT_TRUE(P().AutoLanguage->Enabled());
    EXPECT_FALSE(DVDAnpassung::instance().IsLoaded());
    EXPECT_TRUE(messageBoxes.shown.empty());  // no bookmark, no offer
    // Each case destroys the forms and deletes the disc's record, so the next case starts as a
    // fresh disc.
    Forms::DestroyAll();
    DeleteRegKey(HKEY_CURRENT_USER, reg::DVDRecord(kFilmId));
  }
}

// Only a stored "1" shows the theme desktop. "0", an empty value, " 1" and "1.0" all leave the
// panel picture as it was.
TEST_F(StartCheckTest, OnlyThemenDesktopOfExactlyOneShowsTheThemeDesktop) {
  // The bitmap is painted in this colour, so the panel picture's colour shows whether the theme
  // file was loaded.
  constexpr QRgb kTheme = 0xff20a040;
  struct Case {
    const char* stored;
    bool theme;
  };
  const Case cases[] = {{"1", true}, {"0", false}, {"", false}, {" 1", false}, {"1.0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    StartWith();
    // The theme bitmap is looked up under the program folder by the film's title.
    WriteFileUnder(programFolder.Path(), "Theme Desktop/Der Film.bmp", PanelBitmap(kTheme));
    MakeKnown();
    Store(reg::kThemenDesktop, c.stored);
    PlayAndNotify();
    EXPECT_EQ(ColourOf(Panel().Picture()) == kTheme, c.theme);
    Forms::DestroyAll();
    DeleteRegKey(HKEY_CURRENT_USER, reg::DVDRecord(kFilmId));
  }
}

// A second play call is the only thing that arms the check again. Later seconds and a chapter
// change during the same play leave the count at 1.
TEST_F(StartCheckTest, ManyNotificationsRunTheCheckOncePerPlay) {
  StartWith();
  MakeKnown();
  PlayAndNotify();
  for (int i = 0; i < 5; ++i) NextSecond();
  Disc().PlayNextChapter();
  EXPECT_EQ(Stored(reg::kPlayingCount), "1");
  // Play again while the film plays arms the check once more.
  Panel().PlayDVD();
  // PlayDVD itself counts nothing; the count reaches 2 only once notifications follow.
  EXPECT_EQ(Stored(reg::kPlayingCount), "1");
  NextSecond();
  NextSecond();
  EXPECT_EQ(Stored(reg::kPlayingCount), "2");
}

// When the unique id cannot be read, the disc is treated as unknown: the dialog appears and no
// count is stored.
TEST_F(StartCheckTest, AnUnreadableIdentityCountsAsANewDisc) {
  StartWith();
  MakeKnown();
  Disc().Fail(SimulatedDisc::Member::DVDUniqueID);
  PlayAndNotify();
  EXPECT_TRUE(DVDAnpassung::instance().Visible());
  EXPECT_EQ(Stored(reg::kPlayingCount), "");
}

// With a film title, the offer names the film and the caption names the title. With only
// Don't-ask-again stored, the offer still appears, but it says "Diese DVD" and the caption shows
// the disc id.
TEST_F(StartCheckTest, ResumeOfferTextsAndCaptions) {
  struct Case {
    const char* filmTitle;   // nullptr: none, "Don't ask again" instead
    const char* text;
    const char* caption;
  };
  const Case cases[] = {
      {"Der Film",
       "Der Film ist markiert vom 01.02.24 um 21:15:00.\nBei 01:02:03:04 im Titel 2\n"
       "Möchten sie an der Markierten Stelle fortfahren?",
       "DVD: Der Film markiert"},
      {nullptr,
       "Diese DVD ist markiert vom 01.02.24 um 21:15:00.\nBei 01:02:03:04 im Titel 2\n"
       "Möchten sie an der Markierten Stelle fortfahren?",
       "DVD: 4711000000000001 markiert"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    StartWith();
    if (c.filmTitle) {
      MakeKnown(QString::fromUtf8(c.filmTitle));
    } else {
      Store(reg::kDontAskAgain, "yes");
    }
    StoreBookmark(kStoredTime, "2", kStoredDate);
    // Boxes from earlier steps are cleared so that exactly the one offer is checked.
    messageBoxes.shown.clear();
    PlayAndNotify();
    ASSERT_EQ(messageBoxes.shown.size(), 1u);
    const auto& box = messageBoxes.Last();
    EXPECT_EQ(box.text, QString::fromUtf8(c.text));
    EXPECT_EQ(box.title, QString::fromUtf8(c.caption));
    EXPECT_EQ(box.buttons, MessageBoxes::Buttons::YesNo);
    EXPECT_EQ(box.icon, MessageBoxes::Icon::Question);
    Forms::DestroyAll();
    DeleteRegKey(HKEY_CURRENT_USER, reg::DVDRecord(kFilmId));
  }
}

// The keep question at Stop takes its time and title from the player's place. The caption is "DVD:
// " followed by the film title, or by the disc id when there is none.
TEST_F(StartCheckTest, KeepQuestionTextsAndCaptions) {
  struct Case {
    const char* filmTitle;  // nullptr: none
    const char* caption;
  };
  const Case cases[] = {{"Der Film", "DVD: Der Film"}, {nullptr, "DVD: 4711000000000001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    StartWith();
    if (c.filmTitle) MakeKnown(QString::fromUtf8(c.filmTitle));
    Panel().PlayDVD();
    Disc().PlayAtTimeInTitle(2, "00:04:05:06");
    messageBoxes.shown.clear();
    Panel().StopDVD();
    ASSERT_EQ(messageBoxes.shown.size(), 1u);
    EXPECT_EQ(messageBoxes.Last().text, "Möchten sie die Stelle 00:04:05:06 in Titel 2 Markieren um hier später fortzufahren?");
    EXPECT_EQ(messageBoxes.Last().title, QString::fromUtf8(c.caption));
    Forms::DestroyAll();
    DeleteRegKey(HKEY_CURRENT_USER, reg::DVDRecord(kFilmId));
  }
}

// No answer is queued, and the offer leads to a jump to the stored place. While the box is open,
// the video window is off the top. Afterwards it is topmost again, and the skip flag keeps the
// next question away.
TEST_F(StartCheckTest, ResumeOfferYesJumpsToTheStoredPlace) {
  StartWith();
  MakeKnown();
  StoreBookmark("00:05:00:00", "2", kStoredDate);
  bool offeredWhileOffTop = false;
  messageBoxes.whileOpen = [&](const FakeMessageBoxes::Box&) {
    // Runs while the box is open; it records whether the video window had stepped back by then.
    offeredWhileOffTop = !windowManager.IsTopmost(VideoWindow());
  };
  PlayAndNotify();
  EXPECT_TRUE(offeredWhileOffTop);
  EXPECT_TRUE(windowManager.IsTopmost(VideoWindow()));
  EXPECT_TRUE(Disc().Calls().contains("PlayAtTimeInTitle(2, 00:05:00:00)"));
  EXPECT_EQ(Disc().CurrentTime(), "00:05:00:00");
  EXPECT_TRUE(Video().SkipBookmarkQuestion);
}

// No removes only the time, title and date entries. The film title stays, the count still goes
// from 3 to 4, and the film stays in title 1. A later Stop asks again, which makes the second box.
TEST_F(StartCheckTest, ResumeOfferNoDeletesTheBookmarkAndTheNextStopStillAsks) {
  StartWith();
  MakeKnown();
  Store(reg::kPlayingCount, "3");
  StoreBookmark("00:05:00:00", "2", kStoredDate);
  messageBoxes.Answer(MessageBoxes::AnswerNo);
  PlayAndNotify();
  for (const QString& name : {reg::kTime, reg::kTitle, reg::kDateTime}) EXPECT_FALSE(Exists(name)) << name.toStdString();
  EXPECT_EQ(Stored(reg::kFilmTitle), "Der Film");
  EXPECT_EQ(Stored(reg::kPlayingCount), "4");
  EXPECT_EQ(Disc().TitleNumber(), 1);  // no jump
  Panel().StopDVD();
  EXPECT_EQ(messageBoxes.shown.size(), 2u);
}

// The title "zwei" is not a number, so the offer is shown but no jump is made. The skip flag is
// set all the same.
TEST_F(StartCheckTest, ResumeOfferWithATitleThatIsNoNumberMakesNoJump) {
  StartWith();
  MakeKnown();
  StoreBookmark("00:05:00:00", "zwei", kStoredDate);
  PlayAndNotify();
  ASSERT_EQ(messageBoxes.shown.size(), 1u);
  EXPECT_FALSE(Disc().Calls().join(' ').contains("PlayAtTimeInTitle"));
  EXPECT_TRUE(Video().SkipBookmarkQuestion);
}

// The timer overwrites the stored time before the first notification arrives. The offer must still
// use the place and date stored before PlayDVD, and it jumps there.
TEST_F(StartCheckTest, ResumeOfferIsBuiltOnTheBookmarkStoredBeforeThisPlay) {
  StartWith();
  MakeKnown();
  StoreBookmark("00:05:00:00", "2", kStoredDate);
  Panel().PlayDVD();
  // The loop rewrites the bookmark several times before the player's first
  // notification reaches the start check.
  for (int i = 0; i < 3; ++i) P().Timer1->Tick();
  ASSERT_EQ(Stored(reg::kTime), "00:00:00:00");
  NextSecond();
  ASSERT_EQ(messageBoxes.shown.size(), 1u);
  EXPECT_TRUE(messageBoxes.Last().text.contains("Bei 00:05:00:00 im Titel 2"));
  EXPECT_TRUE(messageBoxes.Last().text.contains(kStoredDate));
  EXPECT_EQ(Disc().TitleNumber(), 2);
  EXPECT_EQ(Disc().CurrentTime(), "00:05:00:00");
}

// For each answer, only the three bookmark entries depend on it. The film title, theme desktop and
// count stay.
TEST_F(StartCheckTest, KeepQuestionYesKeepsNoDeletesExactlyTheBookmark) {
  for (int answer : {int(MessageBoxes::AnswerYes), int(MessageBoxes::AnswerNo)}) {
    SCOPED_TRACE(answer);
    StartWith();
    MakeKnown();
    Store(reg::kThemenDesktop, "1");
    Panel().PlayDVD();
    // After the events arrive the count is 1, and the tick writes the bookmark at 00:30:00:00 in
    // title 1. Image4_Click then puts the question.
    Disc().PlayAtTimeInTitle(1, "00:30:00:00");
    Disc().DeliverEvents();
    P().Timer1->Tick();
    messageBoxes.Answer(answer);
    Panel().Image4_Click();
    EXPECT_EQ(Exists(reg::kTime), answer == MessageBoxes::AnswerYes);
    EXPECT_EQ(Exists(reg::kTitle), answer == MessageBoxes::AnswerYes);
    EXPECT_EQ(Exists(reg::kDateTime), answer == MessageBoxes::AnswerYes);
    EXPECT_EQ(Stored(reg::kFilmTitle), "Der Film");
    EXPECT_EQ(Stored(reg::kThemenDesktop), "1");
    EXPECT_EQ(Stored(reg::kPlayingCount), "1");
    Forms::DestroyAll();
    DeleteRegKey(HKEY_CURRENT_USER, reg::DVDRecord(kFilmId));
  }
}

// If the id, time or title cannot be read, no question is shown. The bookmark keeps what the tick
// wrote, and the player still ends stopped.
TEST_F(StartCheckTest, AQuestionThatCannotBePutTogetherLeavesTheBookmark) {
  for (auto member : {SimulatedDisc::Member::DVDUniqueID, SimulatedDisc::Member::CurrentTime,
                      SimulatedDisc::Member::CurrentTitle}) {
    StartWith();
    MakeKnown();
    Panel().PlayDVD();
    P().Timer1->Tick();
    messageBoxes.shown.clear();
    messageBoxes.Answer(MessageBoxes::AnswerNo);  // an earlier No must not count
    // Both a queued No and a preset BookmarkAnswer of No are in place, so that neither may delete
    // the bookmark when no box appeared.
    Video().BookmarkAnswer = MessageBoxes::AnswerNo;
    Disc().Fail(member);
    Panel().StopDVD();
    EXPECT_TRUE(messageBoxes.shown.empty());
    EXPECT_EQ(Stored(reg::kTime), "00:00:00:00");
    EXPECT_EQ(Disc().CurrentState(), SimulatedDisc::State::Stopped);
    Forms::DestroyAll();
    // No box took the queued No. Clearing it keeps it from answering a box in the next case.
    messageBoxes.answers.clear();
    DeleteRegKey(HKEY_CURRENT_USER, reg::DVDRecord(kFilmId));
  }
}

// A pause sets the skip flag. Play after it counts again but offers nothing and moves no window.
// Stop still asks its question, and the player's Stop event then clears the flag.
TEST_F(StartCheckTest, PauseSuppressesOnlyTheResumeOfferAndLeavesTheWindowOrderAlone) {
  StartWith();
  MakeKnown();
  // The film plays and is checked; the loop keeps its place as the bookmark.
  PlayAndNotify();
  ASSERT_EQ(Stored(reg::kPlayingCount), "1");
  ASSERT_TRUE(messageBoxes.shown.empty());
  P().Timer1->Tick();
  ASSERT_FALSE(Stored(reg::kTime).isEmpty());
  // The user pauses, then presses Play to go on.
  Panel().Image3_Click();
  Disc().DeliverEvents();  // PauseOn: the skip flag is set
  EXPECT_TRUE(Video().SkipBookmarkQuestion);
  windowManager.calls.clear();
  Panel().Image2_Click();  // resumes; the check runs at the next notification
  NextSecond();
  // Checked again, but no offer of the place the loop has just written.
  EXPECT_EQ(Stored(reg::kPlayingCount), "2");
  EXPECT_TRUE(messageBoxes.shown.empty());
  EXPECT_TRUE(windowManager.CallsFor(VideoWindow()).empty());
  // Stop clears the flag for its own question.
  Panel().StopDVD();
  EXPECT_EQ(messageBoxes.shown.size(), 1u);
  Disc().DeliverEvents();
  EXPECT_FALSE(Video().SkipBookmarkQuestion);  // the player's Stop event
}

// Without a pause, Play on a playing film offers the place the loop wrote.
TEST_F(StartCheckTest, PlayAgainWithoutAPauseOffersThePlaceTheLoopWrote) {
  // Without a pause, the tick's bookmark from one second in is what a second Play offers.
  StartWith();
  MakeKnown();
  PlayAndNotify();
  P().Timer1->Tick();
  Panel().Image2_Click();
  NextSecond();
  EXPECT_EQ(Stored(reg::kPlayingCount), "2");
  ASSERT_EQ(messageBoxes.shown.size(), 1u);
  EXPECT_TRUE(messageBoxes.Last().text.contains("Bei 00:00:01:00 im Titel 1"));
}

// The player's events reach the window from the event loop, after Play has
// returned and PlayDVD has armed the check: the check runs at Play's own
// notification, once.
TEST_F(StartCheckTest, TheCheckRunsOnceAtPlaysOwnNotification) {
  // Image2_Click returns before the player's events arrive. The count comes from DeliverEvents,
  // and later seconds and chapter events leave it at 1.
  StartWith();
  MakeKnown();
  Panel().Image2_Click();
  EXPECT_EQ(Stored(reg::kPlayingCount), "");  // nothing inside the click
  Disc().DeliverEvents();
  EXPECT_EQ(Stored(reg::kPlayingCount), "1");
  EXPECT_TRUE(P().AutoLanguage->Enabled());
  for (int i = 0; i < 3; ++i) NextSecond();
  Disc().PlayNextChapter();
  Disc().DeliverEvents();
  EXPECT_EQ(Stored(reg::kPlayingCount), "1");
}

// No film is loaded, so Image1_Click ends the program at once without asking.
TEST_F(StartCheckTest, QuitWithoutAFilmEndsAtOnce) {
  StartWith();
  Panel().Image1_Click();
  EXPECT_EQ(programEnds, 1);
  EXPECT_TRUE(messageBoxes.shown.empty());
}

// The skip flag from a pause does not suppress the quit question. Whatever the answer, Timer2
// stops, the player is stopped and the program ends; the bookmark is kept only on Yes.
TEST_F(StartCheckTest, QuitWithAFilmAsksStopsThePlayerAndEndsWhateverTheAnswer) {
  for (int answer : {int(MessageBoxes::AnswerYes), int(MessageBoxes::AnswerNo)}) {
    SCOPED_TRACE(answer);
    // The end counter and the ending state are reset, so that each case must end the program
    // exactly once.
    programEnds = 0;
    ResetProgramEnding();
    StartWith();
    MakeKnown();
    Panel().PlayDVD();
    P().Timer1->Tick();
    Disc().Pause();  // the skip flag does not hold back the exit question
    Disc().DeliverEvents();
    ASSERT_TRUE(Video().SkipBookmarkQuestion);
    messageBoxes.Answer(answer);
    Panel().Image1_Click();
    EXPECT_EQ(messageBoxes.shown.size(), 1u);
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(P().Timer2->Enabled());
    EXPECT_EQ(Disc().CurrentState(), SimulatedDisc::State::Stopped);
    EXPECT_EQ(Exists(reg::kTime), answer == MessageBoxes::AnswerYes);
    Forms::DestroyAll();
    messageBoxes.shown.clear();
    DeleteRegKey(HKEY_CURRENT_USER, reg::DVDRecord(kFilmId));
  }
}

}  // namespace
}  // namespace vvz
