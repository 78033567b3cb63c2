// The windows with the real DVD component on both sample discs (no picture,
// no sound): the bookmark the status loop keeps at chapter and title
// boundaries, the resume offer and the time jump dialog at chapter starts,
// and the disc-menu buttons of the language and chapter dialogs. The status
// loop's Timer1 ticks once for every reading of the store; every wait is for
// a reported or stored place.

#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

#include "core/dialogs/chapter.h"
#include "core/dialogs/languageopt.h"
#include "core/dialogs/timejump.h"
#include "platform/disc/ifo.h"
#include "platform/vlc/vlcdvdplayer.h"
#include "support/discfacts.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

const QStringList kHeadless = {"--vout=dummy", "--aout=dummy", "--quiet"};
constexpr int kTimeoutMs = 30000;
const QString kStoredDate = QStringLiteral("01.02.24 um 21:15:00");

// One reading of the bookmark and of the panel's title and chapter digits.
struct Reading {
  QString title;
  QString time;
  QString digits;  // "tt/cc"
  bool written;    // by the status loop from a place the player reported
};

class RealDiscWindowsTest : public FilmTest, public ::testing::WithParamInterface<test::DiscFacts> {
 protected:
  const test::DiscFacts disc = GetParam();

  void SetUp() override {
    FilmTest::SetUp();
    UseDvdPlayer([this] { return std::make_unique<VlcDvdPlayer>(disc.path, kHeadless); });
    const auto info = ReadDiscInfo(disc.path);
    ASSERT_TRUE(info);
    id = info->uniqueId;
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
    MakeKnown(QStringLiteral("Der Film"), id);
    StartProgram();
  }

  VlcDvdPlayer& Dvd() { return static_cast<VlcDvdPlayer&>(Video().DVD1()); }

  // A status tick, and what it left in the store and on the panel.
  Reading Tick() {
    P().Timer1->Tick();
    Reading s{Stored(reg::kTitle, id), Stored(reg::kTime, id), TitleAndChapterDigits(),
              Dvd().CurrentTime().has_value()};
    ticks.push_back(s);
    return s;
  }
  bool TickUntil(const std::function<bool(const Reading&)>& done) {
    return QTest::qWaitFor([&] { return done(Tick()); }, kTimeoutMs);
  }
  using FilmTest::Stored;

  // Plays until the player reports a place in a title (or, on a disc that
  // starts in its menu, the menu).
  void PlayToTheStart() {
    Panel().PlayDVD();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dvd().CurrentTitle() || Dvd().CurrentMenu(); }, kTimeoutMs));
  }
  void StartTitle(int title, const QString& time) {
    ASSERT_TRUE(Dvd().PlayAtTimeInTitle(title, time));
    const std::int64_t ms = disc.Ms(time);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Dvd().CurrentTitle() == title && disc.Ms(Dvd().CurrentTime()) >= ms; }, kTimeoutMs));
  }

  // Every bookmark stored names a place of the disc, and the digits shown
  // with it are its title and chapter.
  void ExpectEveryStoredPlaceConsistent() {
    for (const Reading& s : ticks) {
      if (s.time.isEmpty() || !s.written) continue;
      const int title = s.title.toInt();
      ASSERT_TRUE(title == 1 || title == 2) << s.title.toStdString();
      const std::int64_t ms = disc.Ms(s.time);
      EXPECT_LE(ms, disc.Ms(disc.Length(title))) << s.time.toStdString();
      EXPECT_EQ(s.digits, QStringLiteral("%1/%2").arg(title, 2, 10, QChar('0')).arg(disc.ChapterOf(title, ms), 2, 10,
                                                                                       QChar('0')))
          << s.title.toStdString() << " " << s.time.toStdString();
    }
  }

  QString id;
  std::vector<Reading> ticks;
};

// Resumed from a bookmark at, just before or just after a chapter's start,
// the film plays on in that chapter, and so the panel shows it and the
// status loop stores it.
TEST_P(RealDiscWindowsTest, AResumedBookmarkPlaysInItsChapter) {
  for (const auto& [start, frames] : {std::pair(disc.chapters1[2], 0), std::pair(disc.chapters1[1], -1),
                                      std::pair(disc.chapters1[3], 1)}) {
    const QString time = disc.FramesFrom(start, frames);
    SCOPED_TRACE(time.toStdString());
    const std::int64_t ms = disc.Ms(time);
    StoreBookmark(time, "1", kStoredDate, id);
    messageBoxes.shown.clear();
    ticks.clear();
    Panel().PlayDVD();  // the offer is answered Yes
    ASSERT_TRUE(TickUntil([&](const Reading& s) {
      return s.written && s.title == "1" && disc.Ms(s.time) >= ms - 1600 &&
             disc.Ms(s.time) < ms + 1500;
    })) << messageBoxes.shown.size() << " questions; stored " << Stored(reg::kTime, id).toStdString()
      << " title " << Dvd().CurrentTitle().value_or(-1) << " menu " << Dvd().CurrentMenu().value_or(-1);
    ASSERT_FALSE(messageBoxes.shown.empty());
    EXPECT_TRUE(messageBoxes.Last().text.contains(time));
    const Reading landed = ticks.back();
    EXPECT_EQ(landed.digits, QStringLiteral("01/%1").arg(disc.ChapterOf(1, ms), 2, 10, QChar('0')));
    ExpectEveryStoredPlaceConsistent();
    Panel().StopDVD();  // kept: Yes
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Dvd().CurrentTitle(); }, kTimeoutMs));
  }
}

// The time jump dialog's OK at, just before and just after a chapter's
// start, and with a frame count equal to the rate.
TEST_P(RealDiscWindowsTest, TheTimeJumpLandsInTheChapterTyped) {
  ASSERT_NO_FATAL_FAILURE(PlayToTheStart());
  ASSERT_NO_FATAL_FAILURE(StartTitle(1, "00:00:01:00"));
  const QString rate = QString::number(disc.fps);
  struct Case {
    QString seconds, frames;
    std::int64_t ms;
  };
  const auto secondsOf = [&](const QString& code) { return QString::number(TimeCode::Parse(code)->seconds); };
  const auto framesOf = [&](const QString& code) { return QString::number(TimeCode::Parse(code)->frames); };
  const QString before = disc.FramesFrom(disc.chapters1[2], -1);
  const QString after = disc.FramesFrom(disc.chapters1[1], 1);
  const Case cases[] = {
      {secondsOf(disc.chapters1[3]), "0", disc.Ms(disc.chapters1[3])},
      {secondsOf(before), framesOf(before), disc.Ms(before)},
      {secondsOf(after), framesOf(after), disc.Ms(after)},
      // The rate's frame count is the next second.
      {"4", rate, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.seconds + ":" + c.frames).toStdString());
    const std::int64_t from = disc.Ms(Dvd().CurrentTime());
    P().Image14[1]->onClick();
    TimeJump::Controls& k = TimeJump::instance().c();
    k.Sekunden->setText(c.seconds);
    k.Bilder->setText(c.frames);
    EXPECT_EQ(k.Bilder->text(), c.frames);
    k.OK->click();
    ticks.clear();
    ASSERT_TRUE(TickUntil([&](const Reading& s) {
      const std::int64_t ms = disc.Ms(s.time);
      return std::abs(ms - from) > 1500 && ms >= c.ms - 1600 && ms < c.ms + 1500;
    }));
    EXPECT_EQ(ticks.back().digits, QStringLiteral("01/%1").arg(disc.ChapterOf(1, c.ms), 2, 10, QChar('0')));
    ExpectEveryStoredPlaceConsistent();
  }
}

// A title played to its end leaves no bookmark; one that runs on into
// another leaves the other's place, never its own time with the other's
// number.
TEST_P(RealDiscWindowsTest, ATitlePlayedToItsEndLeavesNoBookmark) {
  ASSERT_NO_FATAL_FAILURE(PlayToTheStart());
  const int last = disc.title1RunsOn ? 2 : 1;
  const QString length = disc.Length(last);
  ASSERT_NO_FATAL_FAILURE(StartTitle(last, disc.FramesFrom(length, -3 * disc.fps)));
  ASSERT_TRUE(TickUntil([&](const Reading& s) { return s.title == QString::number(last); }));
  // Played out: into the main menu, or the end of the disc.
  ASSERT_TRUE(TickUntil([&](const Reading& s) { return s.time.isEmpty() && !Exists(reg::kTime, id); }));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Tick().time.isEmpty());
  EXPECT_FALSE(Exists(reg::kTitle, id));
  EXPECT_FALSE(Exists(reg::kDateTime, id));
  ExpectEveryStoredPlaceConsistent();

  if (disc.title1RunsOn) {
    // Title 1 into title 2: its end deletes the bookmark, then title 2's
    // own places follow.
    ticks.clear();
    ASSERT_NO_FATAL_FAILURE(StartTitle(1, disc.FramesFrom(disc.length1, -3 * disc.fps)));
    ASSERT_TRUE(TickUntil([&](const Reading& s) { return s.title == "2" && disc.Ms(s.time) >= 1000; }));
    ExpectEveryStoredPlaceConsistent();
    bool deleted = false;
    for (const Reading& s : ticks) {
      if (s.time.isEmpty()) deleted = true;
      if (s.title == "2") {
        EXPECT_LT(disc.Ms(s.time), 2500) << s.time.toStdString();
      }
    }
    EXPECT_TRUE(deleted) << "the end of title 1 left its bookmark";
  }
}

// Across a jump from one title into another, every bookmark stored is a
// place of the title it names.
TEST_P(RealDiscWindowsTest, TheStoredPlacesAcrossATitleChangeBelongToTheirTitle) {
  ASSERT_NO_FATAL_FAILURE(PlayToTheStart());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(StartTitle(1, "00:00:09:00"));
    ASSERT_TRUE(TickUntil([&](const Reading& s) { return s.title == "1" && disc.Ms(s.time) >= 9'000; }));
    ticks.clear();
    ASSERT_TRUE(Dvd().PlayAtTimeInTitle(2, "00:00:02:00"));
    ASSERT_TRUE(TickUntil([&](const Reading& s) { return s.title == "2" && disc.Ms(s.time) >= 2'500; }));
    ExpectEveryStoredPlaceConsistent();
    for (const Reading& s : ticks) {
      const std::int64_t ms = disc.Ms(s.time);
      if (s.title == "2") {
        EXPECT_TRUE(ms >= 400 && ms < 3'500) << s.time.toStdString();
      }
      if (s.title == "1") {
        EXPECT_GE(ms, 9'000) << s.time.toStdString();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothDiscs, RealDiscWindowsTest, ::testing::Values(test::PalDisc(), test::NtscDisc()),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialogs' disc-menu buttons close their dialog only when the menu
// shows: on the NTSC disc's main menu before any title, and in title 2 (whose
// title set has no menus), the dialog stays open; in title 1 every menu
// opens.
class RealDiscMenuButtonsTest : public RealDiscWindowsTest {
 protected:
  struct Button {
    const char* what;
    std::function<QPushButton*()> open;  // opens the dialog, gives the button
    std::function<bool()> loaded;
    int menu;
  };
  std::vector<Button> Buttons() {
    return {
        {"audio menu",
         [this] {
           P().Image19[0]->onClick();
           return LanguageOpt::instance().c().ShowLanguageMenue;
         },
         [] { return LanguageOpt::instance().IsLoaded(); }, MenuAudio},
        {"subtitle menu",
         [this] {
           P().Image19[0]->onClick();
           return LanguageOpt::instance().c().ShowSubpictureMenue;
         },
         [] { return LanguageOpt::instance().IsLoaded(); }, MenuSubtitle},
        {"chapter menu",
         [this] {
           P().Image8[0]->onClick();
           return Chapter::instance().c().KapitelMenü;
         },
         [] { return Chapter::instance().IsLoaded(); }, MenuChapter},
    };
  }
  void ExpectStaysOpen(const Button& button) {
    button.open()->click();
    EXPECT_TRUE(button.loaded()) << button.what;
    EXPECT_FALSE(Dvd().CurrentMenu() == button.menu) << button.what;
    LanguageOpt::instance().Unload();
    Chapter::instance().Unload();
  }
};

TEST_P(RealDiscMenuButtonsTest, EachButtonClosesItsDialogOnlyWhenItsMenuShows) {
  ASSERT_NO_FATAL_FAILURE(PlayToTheStart());
  ASSERT_TRUE(Dvd().CurrentMenu());  // the main menu
  for (const Button& button : Buttons()) ExpectStaysOpen(button);

  for (const Button& button : Buttons()) {
    SCOPED_TRACE(button.what);
    ASSERT_NO_FATAL_FAILURE(StartTitle(1, "00:00:02:00"));
    button.open()->click();
    EXPECT_FALSE(button.loaded());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dvd().CurrentMenu() == button.menu; }, kTimeoutMs));
  }

  ASSERT_NO_FATAL_FAILURE(StartTitle(2, "00:00:01:00"));
  for (const Button& button : Buttons()) ExpectStaysOpen(button);
}

INSTANTIATE_TEST_SUITE_P(Ntsc, RealDiscMenuButtonsTest, ::testing::Values(test::NtscDisc()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vvz
