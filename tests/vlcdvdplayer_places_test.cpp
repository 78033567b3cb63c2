// The places the DVD component on libvlc reports at chapter and title
// boundaries, and its disc menus, on both sample discs
// (scripts/make-sample-disc.sh, scripts/make-menu-disc.sh), without picture
// or sound. Every wait is for a reported place.

#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>

#include <vector>

#include "platform/timecode.h"
#include "platform/vlc/vlcdvdplayer.h"
#include "support/discfacts.h"

namespace vvz {
namespace {

const QStringList kHeadless = {"--vout=dummy", "--aout=dummy", "--quiet"};
constexpr int kTimeoutMs = 30000;

using Disc = test::DiscFacts;

// One reading of the place.
struct Sample {
  std::optional<int> title;
  std::optional<QString> time;
  std::optional<int> chapter;
  std::optional<QString> total;
};

std::string Describe(const Sample& s) {
  return QStringLiteral("title %1 time %2 chapter %3 of %4")
      .arg(s.title ? QString::number(*s.title) : "-", s.time.value_or("-"),
           s.chapter ? QString::number(*s.chapter) : "-", s.total.value_or("-"))
      .toStdString();
}

class PlacesTest : public ::testing::TestWithParam<Disc> {
 protected:
  const Disc disc = GetParam();
  VlcDvdPlayer player{disc.path, kHeadless};
  std::vector<Sample> samples;  // every reading since the last Clear

  Sample Read() {
    Sample s{player.CurrentTitle(), player.CurrentTime(), player.CurrentChapter(), player.TotalTitleTime()};
    samples.push_back(s);
    return s;
  }
  std::int64_t MsOf(const Sample& s) const { return disc.Ms(s.time); }

  // Reads the place again and again until `done` holds for a reading.
  bool ReadUntil(const std::function<bool(const Sample&)>& done) {
    return QTest::qWaitFor([&] { return done(Read()); }, kTimeoutMs);
  }

  // Every reading is a place whose parts belong together: a title of the
  // disc, a time within it and the chapter that time lies in.
  void ExpectEverySampleConsistent() {
    for (const Sample& s : samples) {
      if (!s.title && !s.time && !s.chapter) continue;  // no place (a menu)
      ASSERT_TRUE(s.title && s.time && s.chapter && s.total) << Describe(s);
      EXPECT_EQ(*s.total, disc.Length(*s.title)) << Describe(s);
      EXPECT_LE(MsOf(s), disc.Ms(disc.Length(*s.title))) << Describe(s);
      EXPECT_EQ(*s.chapter, disc.ChapterOf(*s.title, MsOf(s))) << Describe(s);
    }
  }

  // Plays title 1 from its start until its time runs. The NTSC disc starts
  // in its main menu.
  void StartTitle1() {
    ASSERT_TRUE(player.Play());
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.CurrentTitle() == 1 || player.CurrentMenu(); }, kTimeoutMs));
    if (player.CurrentMenu()) {
      ASSERT_TRUE(player.PlayAtTimeInTitle(1, "00:00:00:00"));
    }
    ASSERT_TRUE(ReadUntil([&](const Sample& s) { return s.title == 1 && MsOf(s) > 0; }));
  }
};

// A jump to a time at, just before and just after each chapter start lands
// in the chapter of that time and never before the time (by more than the
// margin before a chapter's end), and the place reported on the way is
// either the one before the jump or the one it went to.
enum class JumpBy { TimeJump, Bookmark };

TEST_P(PlacesTest, JumpsAroundChapterStartsLandInTheirChapter) {
  for (JumpBy by : {JumpBy::TimeJump, JumpBy::Bookmark}) {
    SCOPED_TRACE(by == JumpBy::TimeJump ? "time jump" : "bookmark");
    ASSERT_NO_FATAL_FAILURE(StartTitle1());
    // Each jump goes a chapter away from the one before.
    for (int frames : {0, -1, -12, 1}) {
      for (size_t k = 1; k < disc.chapters1.size(); ++k) {
        const QString target = disc.FramesFrom(disc.chapters1[k], frames);
        SCOPED_TRACE(target.toStdString());
        const std::int64_t targetMs = disc.Ms(target);
        const int chapter = static_cast<int>(frames < 0 ? k : k + 1);
        ASSERT_EQ(disc.ChapterOf(1, targetMs), chapter);

        samples.clear();
        const Sample before = Read();
        ASSERT_TRUE(by == JumpBy::TimeJump ? player.PlayAtTime(target) : player.PlayAtTimeInTitle(1, target));
        const auto old = [&](const Sample& s) {
          return s.title == before.title && std::abs(MsOf(s) - MsOf(before)) < 1000;
        };
        ASSERT_TRUE(ReadUntil([&](const Sample& s) { return s.title == 1 && !old(s) && MsOf(s) >= targetMs + 300; }));
        ExpectEverySampleConsistent();
        bool landed = false;
        for (const Sample& s : samples) {
          if (old(s) && !landed) continue;
          EXPECT_GE(MsOf(s), targetMs - 1600) << Describe(s);
          // Never a chapter early; on a busy machine the film may have run
          // on into the next chapter before the first place is read.
          if (!landed) {
            EXPECT_GE(s.chapter, chapter) << "landed at " << Describe(s);
          }
          landed = true;
        }
        EXPECT_TRUE(landed);
      }
    }
    ASSERT_TRUE(player.Stop());
  }
}

TEST_P(PlacesTest, AFrameCountEqualToTheRateIsTheNextSecond) {
  ASSERT_NO_FATAL_FAILURE(StartTitle1());
  EXPECT_EQ(player.FramesPerSecond(), disc.fps);
  const QString whole = QString::number(disc.fps);
  EXPECT_FALSE(player.PlayAtTime("00:00:05:" + QString::number(disc.fps + 1)));
  ASSERT_TRUE(player.PlayAtTime("00:00:05:" + whole));
  // 6 s lies far from a chapter's end: the jump lands within a unit of the
  // disc (under a second).
  // Played on from the start instead, the time would pass 3 s first.
  ASSERT_TRUE(ReadUntil([&](const Sample& s) { return MsOf(s) >= 3'000; }));
  EXPECT_GE(MsOf(samples.back()), 5'000);
  EXPECT_LE(MsOf(samples.back()), 7'000);
}

// Title 1 played to its end is reported at its length (the current time
// equal to the title's, which deletes a bookmark); when it runs on, the next
// title's place follows with its own times only.
TEST_P(PlacesTest, ATitlePlayedToItsEndIsReportedAtItsEnd) {
  ASSERT_NO_FATAL_FAILURE(StartTitle1());
  const std::int64_t length = disc.Ms(disc.length1);
  ASSERT_TRUE(player.PlayAtTime(TimeCode::FromMilliseconds(length - 3000, disc.fps).Text()));
  ASSERT_TRUE(ReadUntil([&](const Sample& s) { return s.title == 1 && MsOf(s) >= length - 4000; }));
  samples.clear();
  if (disc.title1RunsOn) {
    ASSERT_TRUE(ReadUntil([&](const Sample& s) { return s.title == 2 && MsOf(s) >= 1000; }));
  } else {
    int stops = 0;
    QObject::connect(&player, &DvdPlayer::Stopped, [&](bool) { ++stops; });
    ASSERT_TRUE(ReadUntil([&](const Sample&) { return stops > 0; }));
    const Sample rest = Read();
    EXPECT_EQ(rest.title, 1);
    EXPECT_EQ(rest.time, disc.length1);
  }
  ExpectEverySampleConsistent();

  bool endTold = false;
  bool inTitle2 = false;
  for (const Sample& s : samples) {
    if (s.title == 1 && s.time == disc.length1) {
      endTold = true;
      EXPECT_EQ(s.chapter, static_cast<int>(disc.chapters1.size()));
    }
    if (s.title == 2) inTitle2 = true;
    if (inTitle2) {
      EXPECT_EQ(s.title, 2) << "back to an old place: " << Describe(s);
    }
    // Title 2 starts from its beginning: no time of title 1 comes with it.
    if (s.title == 2) {
      EXPECT_LT(MsOf(s), 3000) << Describe(s);
    }
  }
  EXPECT_TRUE(endTold) << "the end of title 1 was never reported";
}

// A jump into another title reports the old place until the new title's
// own time has come, never the old time with the new title.
TEST_P(PlacesTest, AJumpIntoAnotherTitleReportsNoOldTimeWithIt) {
  ASSERT_NO_FATAL_FAILURE(StartTitle1());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(player.PlayAtTimeInTitle(1, "00:00:09:00"));
    ASSERT_TRUE(ReadUntil([&](const Sample& s) { return s.title == 1 && MsOf(s) >= 9'300; }));
    samples.clear();
    ASSERT_TRUE(player.PlayAtTimeInTitle(2, "00:00:02:00"));
    ASSERT_TRUE(ReadUntil([&](const Sample& s) { return s.title == 2 && MsOf(s) >= 2'500; }));
    ExpectEverySampleConsistent();
    for (const Sample& s : samples) {
      if (s.title == 2) {
        EXPECT_GE(MsOf(s), 2'000 - 1600) << Describe(s);
        EXPECT_LT(MsOf(s), 3'500) << Describe(s);
      } else {
        EXPECT_EQ(s.title, 1) << Describe(s);
        EXPECT_GE(MsOf(s), 9'000) << Describe(s);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothDiscs, PlacesTest, ::testing::Values(test::PalDisc(), test::NtscDisc()),
                         [](const auto& info) { return std::string(info.param.name); });

// The NTSC disc: its last title ends into the main menu, which it shows as
// the title's end; its menus are there only from a title of their title set.
class MenuDiscTest : public PlacesTest {};

TEST_P(MenuDiscTest, TheLastTitleEndsIntoTheMainMenuAtItsEnd) {
  ASSERT_NO_FATAL_FAILURE(StartTitle1());
  const std::int64_t length = disc.Ms(disc.length2);
  ASSERT_TRUE(player.PlayAtTimeInTitle(2, TimeCode::FromMilliseconds(length - 3000, disc.fps).Text()));
  ASSERT_TRUE(ReadUntil([&](const Sample& s) { return s.title == 2 && MsOf(s) >= length - 4000; }));
  samples.clear();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Read().title == 2 && player.CurrentMenu(); }, kTimeoutMs));
  ExpectEverySampleConsistent();
  // In the menu the place stays the title's end.
  for (int i = 0; i < 3; ++i) {
    const Sample s = Read();
    EXPECT_EQ(s.title, 2);
    EXPECT_EQ(s.time, disc.length2);
    EXPECT_EQ(s.total, disc.length2);
  }
  // A title started from the menu has its own place, from its start.
  samples.clear();
  ASSERT_TRUE(player.PlayAtTimeInTitle(1, "00:00:00:00"));
  ASSERT_TRUE(ReadUntil([&](const Sample& s) { return s.title == 1 && MsOf(s) >= 500; }));
  ExpectEverySampleConsistent();
  for (const Sample& s : samples) {
    if (s.title == 1) {
      EXPECT_LT(MsOf(s), 2'500) << Describe(s);
    }
  }
}

TEST_P(MenuDiscTest, ShowsAMenuOnlyWhereItCanBeReached) {
  const int menus[] = {MenuRoot, MenuSubtitle, MenuAudio, MenuChapter};
  // The disc starts in its main menu: before any title no title set's menu
  // can be called.
  ASSERT_TRUE(player.Play());
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.CurrentMenu().has_value(); }, kTimeoutMs));
  for (int menu : menus) EXPECT_FALSE(player.ShowMenu(menu)) << menu;
  EXPECT_EQ(player.CurrentTitle(), std::nullopt);

  // From title 1 every menu of its title set.
  for (int menu : menus) {
    SCOPED_TRACE(menu);
    ASSERT_TRUE(player.PlayAtTimeInTitle(1, "00:00:02:00"));
    ASSERT_TRUE(ReadUntil([&](const Sample& s) { return s.title == 1 && MsOf(s) >= 2'000; }));
    ASSERT_TRUE(player.ShowMenu(menu));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.CurrentMenu() == menu; }, kTimeoutMs));
    EXPECT_EQ(player.CurrentTitle(), std::nullopt);
    EXPECT_EQ(player.CurrentTime(), std::nullopt);
  }
  // One menu to another.
  ASSERT_TRUE(player.ShowMenu(MenuAudio));
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.CurrentMenu() == MenuAudio; }, kTimeoutMs));

  // Title 2's title set has none.
  ASSERT_TRUE(player.PlayAtTimeInTitle(2, "00:00:01:00"));
  ASSERT_TRUE(ReadUntil([&](const Sample& s) { return s.title == 2 && MsOf(s) >= 1'000; }));
  for (int menu : menus) EXPECT_FALSE(player.ShowMenu(menu)) << menu;
  EXPECT_EQ(player.CurrentTitle(), 2);
}

TEST_P(MenuDiscTest, ReportsItsStreams) {
  ASSERT_NO_FATAL_FAILURE(StartTitle1());
  EXPECT_EQ(player.TotalTitleTime(), disc.length1);
  EXPECT_EQ(player.GetNumberOfChapters(1), 5);
  EXPECT_EQ(player.AudioStreamsAvailable(), 3);
  EXPECT_EQ(player.GetAudioLanguage(0), "Englisch");
  EXPECT_EQ(player.GetAudioLanguage(1), "Deutsch");
  EXPECT_EQ(player.GetAudioLanguage(2), "Französisch");
  EXPECT_EQ(player.SubpictureStreamsAvailable(), 2);
  EXPECT_EQ(player.GetSubpictureLanguage(0), "Deutsch");
  EXPECT_EQ(player.GetSubpictureLanguage(1), "Englisch");
  const auto shape = player.AspectRatio();
  ASSERT_TRUE(shape);
  EXPECT_EQ(std::pair(shape->Width, shape->Height), std::pair(16, 9));
}

INSTANTIATE_TEST_SUITE_P(Ntsc, MenuDiscTest, ::testing::Values(test::NtscDisc()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vvz
