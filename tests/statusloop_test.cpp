// The status loop: digits, progress bar, bookmark, viewing minutes, the end of
// a title, and the subtitle hotspot and language captions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include "core/player/statusloop.h"
#include "core/store/layout.h"
#include "support/filmtest.h"
#include "support/storedump.h"

namespace vvz {
namespace {

using ::testing::ElementsAre;

TEST(StatusLoopArithmetic, TimesComeFromTheFixedCharacterPlaces) {
  struct Case {
    const char* current;
    const char* total;
    bool readable;
    double played;
    double length;
  };
  const Case cases[] = {
      {"00:01:05:10", "00:02:00:00", true, 65, 120},
      {"01:40:00:00", "01:40:00:00", true, 6000, 6000},
      {"0a:01:05:10", "00:02:00:00", true, 65, 120},  // a part is read as the number it begins with
      {"00:01:05:", "00:02:00:00", false, 1, 1},      // nine characters: no time
      {"00:01:05:1", "00:02:00:00", true, 65, 120},    // ten are enough
      {"", "00:02:00:00", false, 1, 1},
      {"00:01:05:10", "", false, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " of " + c.total);
    const TickTimes times = TimesOf(QString::fromLatin1(c.current), QString::fromLatin1(c.total));
    EXPECT_EQ(times.readable, c.readable);
    EXPECT_EQ(times.played, c.played);
    EXPECT_EQ(times.titleLength, c.length);
  }
}

TEST(StatusLoopArithmetic, DigitsCaptionsAndTwoDigitNumbers) {
  EXPECT_EQ(DigitAt("07", 1), 0);
  EXPECT_EQ(DigitAt("07", 2), 7);
  EXPECT_EQ(DigitAt("123", 2), 2);
  EXPECT_EQ(DigitAt("1", 2), 0);   // missing character
  EXPECT_EQ(DigitAt("-5", 1), 0);  // not a digit
  EXPECT_EQ(DigitAt("", 1), 0);
  EXPECT_EQ(TwoDigitText(7), "07");
  EXPECT_EQ(TwoDigitText(12), "12");
  EXPECT_EQ(TwoDigitText(123), "123");
  EXPECT_EQ(LanguageCaption("Arabisch"), "Englisch");
  EXPECT_EQ(LanguageCaption("arabisch"), "arabisch");
  EXPECT_EQ(LanguageCaption("Deutsch"), "Deutsch");
}

class StatusLoopTest : public FilmTest {
 protected:
  // A disc whose first title lasts two minutes, in two chapters.
  static SimDiscDescription TwoMinuteDisc(const QString& id = kFilmId) {
    SimDiscDescription disc = FilmDisc(id);
    disc.titles[0] = EvenChapters(TimeCode{0, 2, 0, 0}, 2);
    return disc;
  }

  void Play() { Panel().PlayDVD(); }
  void Tick1() { P().Timer1->Tick(); }
  void Tick2() { P().Timer2->Tick(); }
  // One counted second: the clock's second changes and the loop sees it.
  void CountSecond() {
    clock.Advance(1);
    Tick1();
  }
  // The pixel column of a place in the bar's scale, as the bar draws it.
  int Column(double units) {
    return static_cast<int>(std::floor(units * P().Progres->width() / P().Progres->ScaleWidth() + 0.5));
  }
  QColor BarAt(int column) { return P().Progres->Canvas().pixelColor(column, 4); }

  const QColor played{0, 224, 0};
  const QColor unplayed{0, 101, 0};
};

TEST_F(StatusLoopTest, TickShowsTimeTitleChapterAndTheBarWithItsOneUnitGap) {
  StartWith(TwoMinuteDisc());
  Play();
  Disc().PlayAtTimeInTitle(1, "00:01:05:10");
  // Whatever lay on the bar before stays in the gap after the played part.
  const QColor marker(200, 0, 0);
  P().Progres->FillBox(0, 0, P().Progres->ScaleWidth(), 150, marker);
  Tick1();

  EXPECT_EQ(TimeDigits(), "000105");
  EXPECT_EQ(TitleAndChapterDigits(), "01/02");
  EXPECT_EQ(Panel().TitleText, "01");
  EXPECT_EQ(Panel().ChapterText, "02");
  EXPECT_EQ(P().Progres->ScaleWidth(), 120);
  EXPECT_EQ(BarAt(0), played);
  EXPECT_EQ(BarAt(Column(65)), played);
  for (int x = Column(65) + 1; x < Column(66); ++x) EXPECT_EQ(BarAt(x), marker) << x;
  EXPECT_EQ(BarAt(Column(66)), unplayed);
  EXPECT_EQ(BarAt(P().Progres->width() - 1), unplayed);
  EXPECT_EQ(P().Label3->Caption(), "00:02:00");
}

TEST_F(StatusLoopTest, ATitleShorterThanASecondKeepsTheBarsLastScale) {
  SimDiscDescription disc = TwoMinuteDisc();
  disc.titles[1] = EvenChapters(TimeCode{0, 0, 0, 10}, 1);
  StartWith(disc);
  Play();
  Disc().PlayAtTimeInTitle(1, "00:01:00:00");
  Tick1();
  Disc().PlayAtTimeInTitle(2, "00:00:00:05");
  Tick1();
  // A scale of 0 is refused: the bar is drawn in the last one, as not played.
  EXPECT_EQ(P().Progres->ScaleWidth(), 120);
  EXPECT_EQ(BarAt(0), played);
  EXPECT_EQ(BarAt(Column(1)), unplayed);
  EXPECT_EQ(BarAt(P().Progres->width() - 1), unplayed);
  EXPECT_EQ(TimeDigits(), "000000");
}

TEST_F(StatusLoopTest, NumbersAboveNinetyNineShowTheirFirstTwoDigits) {
  SimDiscDescription disc = FilmDisc();
  for (int i = 0; i < 6; ++i) disc.titles.push_back(EvenChapters(TimeCode{0, 5, 0, 0}, 1));
  disc.titles.push_back(EvenChapters(TimeCode{0, 10, 0, 0}, 123));  // title 9
  StartWith(disc);
  Play();
  Disc().PlayAtTimeInTitle(9, "00:09:59:00");
  Tick1();
  EXPECT_EQ(Panel().ChapterText, "123");
  EXPECT_EQ(TitleAndChapterDigits(), "09/12");
  EXPECT_EQ(Stored(reg::kTitle), "9");
}

TEST_F(StatusLoopTest, WithoutATimeTheBarIsFullAndTheTimeDigitsStay) {
  StartWith(TwoMinuteDisc());
  Play();
  Disc().PlayAtTimeInTitle(1, "00:01:05:00");
  Tick1();
  Disc().Fail(SimulatedDisc::Member::CurrentTime);
  Disc().Fail(SimulatedDisc::Member::CurrentTitle);
  Tick1();
  EXPECT_EQ(TimeDigits(), "000105");
  EXPECT_EQ(TitleAndChapterDigits(), "01/02");  // the last title text stays
  EXPECT_EQ(P().Progres->ScaleWidth(), 1);
  for (int x : {0, P().Progres->width() / 2, P().Progres->width() - 1}) EXPECT_EQ(BarAt(x), played) << x;
  // The place could not be read: the stored one stays, the date is renewed.
  EXPECT_EQ(Stored(reg::kTime), "00:01:05:00");
}

TEST_F(StatusLoopTest, EveryTickWritesTheBookmarkOfTheDiscInThePlayer) {
  StartWith();
  Play();
  Disc().PlayAtTimeInTitle(2, "00:03:00:00");
  clock.Set(QDate(2024, 3, 15), QTime(20, 30, 5));
  Tick1();
  EXPECT_EQ(Stored(reg::kTime), "00:03:00:00");
  EXPECT_EQ(Stored(reg::kTitle), "2");
  EXPECT_EQ(Stored(reg::kDateTime), "15.03.24 um 20:30:05");

  // No identity: nothing is written for the disc.
  Disc().Advance(2000);
  Disc().Fail(SimulatedDisc::Member::DVDUniqueID);
  Tick1();
  EXPECT_EQ(Stored(reg::kTime), "00:03:00:00");
}

// Another program holds the store while the film plays: the ticks go on
// writing the bookmark and counting minutes, read back what they wrote, and
// all of it reaches the store file once the other program lets go.
TEST_F(StatusLoopTest, TicksWhileAnotherProgramHoldsTheStoreLoseNothing) {
  for (const char* how : {"write", "exclusive"}) {
    SCOPED_TRACE(how);
    StartWith();
    Play();
    Store(reg::kRunningTime, "41");
    Tick1();
    QProcess locker;
    locker.start(QStringLiteral(VVZ_BINARY_DIR "/tests/store_locker"), {StorePath(), QLatin1String(how)});
    ASSERT_TRUE(locker.waitForStarted() && locker.waitForReadyRead(30000));
    ASSERT_EQ(locker.readLine().trimmed(), "locked");

    Disc().PlayAtTimeInTitle(2, "00:03:00:00");
    for (int i = 0; i < 60; ++i) CountSecond();
    const QString time = Stored(reg::kTime);
    EXPECT_TRUE(time.startsWith(QStringLiteral("00:03:"))) << time.toStdString();
    EXPECT_EQ(Stored(reg::kRunningTime), "42");
    // Nothing has reached the file yet: no tick waited for the lock.
    EXPECT_THAT(SqlRows(StorePath(), QStringLiteral("SELECT CAST(data AS TEXT) FROM value WHERE name = 'Running Time' "
                                                    "AND path LIKE '%") + kFilmId + QLatin1Char('\'')),
                ElementsAre("41"));

    locker.closeWriteChannel();
    ASSERT_TRUE(locker.waitForFinished(30000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return SqlRows(StorePath(), QStringLiteral("SELECT CAST(data AS TEXT) FROM value WHERE name = 'Time'")) ==
                 QStringList{time};
        },
        10000));
    EXPECT_THAT(SqlRows(StorePath(), QStringLiteral("SELECT CAST(data AS TEXT) FROM value WHERE name = 'Running Time' "
                                                    "AND path LIKE '%") + kFilmId + QLatin1Char('\'')),
                ElementsAre("42"));
    Forms::DestroyAll();
  }
}

TEST_F(StatusLoopTest, SixtyChangesOfTheClocksSecondCountAMinuteForTheDiscAndForAll) {
  StartWith();
  Play();
  Store(reg::kRunningTime, "41");
  SaveRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, "1000");
  Tick1();  // the first tick counts the first second
  for (int i = 0; i < 3; ++i) Tick1();  // the same second again: nothing
  for (int i = 0; i < 58; ++i) CountSecond();
  EXPECT_EQ(Stored(reg::kRunningTime), "41");
  CountSecond();
  EXPECT_EQ(Stored(reg::kRunningTime), "42");
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, ""), "1001");
  EXPECT_EQ(Panel().SecondCount, 0);
}

TEST_F(StatusLoopTest, MinuteCountsGrowPastSixteenBitsAsDecimalText) {
  StartWith();
  Play();
  Store(reg::kRunningTime, "32767");
  SaveRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, "99999 Minuten");
  for (int i = 0; i < 60; ++i) CountSecond();
  EXPECT_EQ(Stored(reg::kRunningTime), "32768");
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, ""), "100000");
}

TEST_F(StatusLoopTest, APartMinuteCarriesOverToTheNextDisc) {
  const QString other = QStringLiteral("1990000000000002");
  StartWith();
  Play();
  for (int i = 0; i < 30; ++i) CountSecond();
  Panel().StopDVD();
  Disc().Insert(PlainDisc(other));
  Play();
  for (int i = 0; i < 30; ++i) CountSecond();
  EXPECT_EQ(Stored(reg::kRunningTime), "");
  EXPECT_EQ(Stored(reg::kRunningTime, other), "1");
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, ""), "1");
}

TEST_F(StatusLoopTest, WithoutIdentityOnlyTheAllDiscCountIsWritten) {
  StartWith();
  Play();
  Disc().Fail(SimulatedDisc::Member::DVDUniqueID);
  for (int i = 0; i < 60; ++i) CountSecond();
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, ""), "1");
  EXPECT_FALSE(store->OpenKey(reg::DVDRecord(kFilmId)));
}

TEST_F(StatusLoopTest, AtTheEndOfTheTitleTheBookmarkIsWrittenAndDeletedInTheSameTick) {
  StartWith(TwoMinuteDisc());
  Play();
  MakeKnown();
  Disc().PlayAtTimeInTitle(1, "00:02:00:00");
  Tick1();
  for (const QString& name : {reg::kTime, reg::kTitle, reg::kDateTime}) EXPECT_FALSE(Exists(name)) << name.toStdString();
  EXPECT_EQ(Stored(reg::kFilmTitle), "Der Film");
  Disc().PlayAtTimeInTitle(1, "00:01:00:00");
  Tick1();
  EXPECT_EQ(Stored(reg::kTime), "00:01:00:00");
}

TEST_F(StatusLoopTest, LanguageCaptionsFollowTheStreamsAndShowArabischAsEnglisch) {
  StartWith();
  Play();
  Tick2();
  // Stream 0 is remembered from the start: the caption waits for a change.
  EXPECT_EQ(P().Language->Caption(), "");
  Disc().SetCurrentAudioStream(2);
  Tick2();
  EXPECT_EQ(P().Language->Caption(), "Englisch");
  EXPECT_EQ(Panel().LastAudioStream, 2);
  Disc().SetCurrentAudioStream(0);
  Tick2();
  EXPECT_EQ(P().Language->Caption(), "Deutsch");

  // A caption is not rewritten while its stream stays.
  P().Language->SetCaption("gesetzt");
  Tick2();
  EXPECT_EQ(P().Language->Caption(), "gesetzt");
}

TEST_F(StatusLoopTest, SubtitleHotspotAndCaptionFollowTheSubtitleState) {
  SimDiscDescription disc = FilmDisc();
  disc.subtitleLanguages = {QStringLiteral("Deutsch"), QStringLiteral("Arabisch")};
  StartWith(disc);
  Play();
  Tick2();
  EXPECT_TRUE(P().Subs->isHidden());
  EXPECT_EQ(P().SubLanguage->Caption(), "");

  Disc().SetSubpictureOn(true);
  Tick2();
  EXPECT_FALSE(P().Subs->isHidden());
  EXPECT_EQ(P().SubLanguage->Caption(), "Deutsch");  // same stream, but the caption was empty
  Disc().SetCurrentSubpictureStream(1);
  Tick2();
  EXPECT_EQ(P().SubLanguage->Caption(), "Englisch");

  Disc().SetSubpictureOn(false);
  Tick2();
  EXPECT_TRUE(P().Subs->isHidden());
  EXPECT_EQ(P().SubLanguage->Caption(), "");

  // Turned on again with the same stream: filled at the next tick.
  Disc().SetSubpictureOn(true);
  Tick2();
  EXPECT_EQ(P().SubLanguage->Caption(), "Englisch");
  // A state that cannot be read: the hotspot ends hidden, the caption empty.
  Disc().Fail(SimulatedDisc::Member::SubpictureOn);
  Tick2();
  EXPECT_TRUE(P().Subs->isHidden());
  EXPECT_EQ(P().SubLanguage->Caption(), "");
}

TEST_F(StatusLoopTest, AnUnreadableLanguageLeavesTheCaptionButTakesTheStream) {
  SimDiscDescription disc = FilmDisc();
  disc.audioLanguages = {QStringLiteral("Deutsch"), QString()};
  StartWith(disc);
  Play();
  Disc().SetCurrentAudioStream(1);
  P().Language->SetCaption("Deutsch");
  Tick2();
  EXPECT_EQ(P().Language->Caption(), "Deutsch");
  EXPECT_EQ(Panel().LastAudioStream, 1);
  // An unreadable stream number changes nothing.
  Disc().Fail(SimulatedDisc::Member::CurrentAudioStream);
  Panel().LastAudioStream = 5;
  Tick2();
  EXPECT_EQ(Panel().LastAudioStream, 5);
}

}  // namespace
}  // namespace vvz
