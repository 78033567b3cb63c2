// The road of a disc through the program, on the simulated disc: a new disc
// gets its title, plays with the panel's displays and the record's bookmark
// and minutes, stops keeping its place, is counted and dated at its next
// start and resumes there, and the program ends dropping the place.

#include <gtest/gtest.h>

#include "library/dvdanpassung.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

class RoadTest : public FilmTest {
 protected:
  // One second of playing: the player and the clock move on, the player's
  // events arrive, both timers tick.
  void PlayOneSecond() {
    Disc().Advance(1000);
    Disc().DeliverEvents();
    clock.Advance(1);
    P().Timer1->Tick();
    P().Timer2->Tick();
  }
  QString LibraryMinutes() { return GetRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, QString()); }
};

TEST_F(RoadTest, ANewDiscIsNamedPlayedKeptResumedAndDroppedAtTheEnd) {
  clock.Set(QDate(2024, 3, 15), QTime(20, 30, 0));
  StartWith();

  // A new disc: Play, and its first notification brings the dialog.
  Panel().Image2_Click();
  EXPECT_TRUE(P().Timer1->Enabled());
  EXPECT_FALSE(DVDAnpassung::instance().IsLoaded());
  NextSecond();
  ASSERT_TRUE(DVDAnpassung::instance().Visible());
  EXPECT_TRUE(messageBoxes.shown.empty());
  DVDAnpassung::instance().c().Filmname->setText("Der Film");
  DVDAnpassung::instance().c().NEIN->setChecked(true);
  DVDAnpassung::instance().c().OK->click();
  EXPECT_EQ(Stored(reg::kFilmTitle), "Der Film");
  EXPECT_EQ(Stored(reg::kThemenDesktop), "0");
  EXPECT_EQ(Stored(reg::kPlayingCount), "1");
  EXPECT_EQ(Stored(reg::kLastView), "15.03.24");
  EXPECT_EQ(Stored(reg::kRunningTime), "0");

  // A minute of playing: digits, bar, captions, bookmark and minute counts.
  Disc().SetCurrentAudioStream(2);
  for (int i = 0; i < 60; ++i) PlayOneSecond();
  EXPECT_EQ(TimeDigits(), "000101");
  EXPECT_EQ(TitleAndChapterDigits(), "01/01");
  EXPECT_EQ(P().Progres->ScaleWidth(), 6000);
  EXPECT_EQ(P().Language->Caption(), "Englisch");
  EXPECT_EQ(Stored(reg::kTime), "00:01:01:00");
  EXPECT_EQ(Stored(reg::kTitle), "1");
  EXPECT_EQ(Stored(reg::kDateTime), "15.03.24 um 20:31:00");
  EXPECT_EQ(Stored(reg::kRunningTime), "1");
  EXPECT_EQ(LibraryMinutes(), "1");

  // Stop, keeping the place.
  messageBoxes.Answer(MessageBoxes::AnswerYes);
  Panel().Image4_Click();
  ASSERT_EQ(messageBoxes.shown.size(), 1u);
  EXPECT_EQ(messageBoxes.Last().text,
            "Möchten sie die Stelle 00:01:01:00 in Titel 1 Markieren um hier später fortzufahren?");
  EXPECT_EQ(messageBoxes.Last().title, "DVD: Der Film");
  EXPECT_EQ(Disc().CurrentState(), SimulatedDisc::State::Stopped);
  EXPECT_EQ(TimeDigits(), "000000");
  EXPECT_EQ(Stored(reg::kTime), "00:01:01:00");

  // The next day: Play again. The loop rewrites the bookmark before the
  // player's first notification; the start check still offers the kept place.
  clock.Set(QDate(2024, 3, 16), QTime(19, 0, 0));
  Panel().Image2_Click();
  for (int i = 0; i < 3; ++i) P().Timer1->Tick();
  EXPECT_EQ(Stored(reg::kTime), "00:00:00:00");
  EXPECT_EQ(Stored(reg::kPlayingCount), "1");
  messageBoxes.Answer(MessageBoxes::AnswerYes);
  NextSecond();
  EXPECT_EQ(Stored(reg::kPlayingCount), "2");
  EXPECT_EQ(Stored(reg::kLastView), "16.03.24");
  EXPECT_TRUE(P().AutoLanguage->Enabled());
  ASSERT_EQ(messageBoxes.shown.size(), 2u);
  EXPECT_EQ(messageBoxes.Last().text,
            "Der Film ist markiert vom 15.03.24 um 20:31:00.\nBei 00:01:01:00 im Titel 1\n"
            "Möchten sie an der Markierten Stelle fortfahren?");
  EXPECT_EQ(messageBoxes.Last().title, "DVD: Der Film markiert");
  EXPECT_EQ(Disc().TitleNumber(), 1);
  EXPECT_EQ(Disc().CurrentTime(), "00:01:01:00");
  PlayOneSecond();
  EXPECT_EQ(TimeDigits(), "000102");
  EXPECT_EQ(Stored(reg::kTime), "00:01:02:00");

  // Quit, dropping the place: the program ends with the player stopped.
  messageBoxes.Answer(MessageBoxes::AnswerNo);
  Panel().Image1_Click();
  ASSERT_EQ(messageBoxes.shown.size(), 3u);
  EXPECT_EQ(messageBoxes.Last().text,
            "Möchten sie die Stelle 00:01:02:00 in Titel 1 Markieren um hier später fortzufahren?");
  EXPECT_EQ(programEnds, 1);
  EXPECT_EQ(Disc().CurrentState(), SimulatedDisc::State::Stopped);
  for (const QString& name : {reg::kTime, reg::kTitle, reg::kDateTime}) EXPECT_FALSE(Exists(name)) << name.toStdString();
  EXPECT_EQ(Stored(reg::kFilmTitle), "Der Film");
  EXPECT_EQ(Stored(reg::kPlayingCount), "2");
  EXPECT_EQ(Stored(reg::kRunningTime), "1");
}

}  // namespace
}  // namespace vvz
