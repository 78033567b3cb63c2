// Integration tests of the DVD component on libvlc, playing the sample disc
// (scripts/make-sample-disc.sh) without picture or sound.

#include "platform/vlc/vlcdvdplayer.h"

#include <unistd.h>

#include "platform/pathbytes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QtCore/qtestsupport_core.h>

#include "platform/timecode.h"
#include "support/sampledisc.h"

namespace vvz {
namespace {

const QStringList kHeadless = {"--vout=dummy", "--aout=dummy", "--quiet"};
// Generous: the machine may be busy with other builds and tests.
constexpr int kTimeoutMs = 20000;

bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kTimeoutMs); }

std::int64_t Ms(const std::optional<QString>& timeCode) {
  const auto code = timeCode ? TimeCode::Parse(*timeCode) : std::nullopt;
  return code ? code->Milliseconds(25.0) : -1;
}

class VlcDvdPlayerTest : public ::testing::Test {
 protected:
  std::unique_ptr<VlcDvdPlayer> player = std::make_unique<VlcDvdPlayer>(test::SampleDisc(), kHeadless);

  // Plays from the disc's start (title 1) until time runs.
  void StartPlaying() {
    ASSERT_TRUE(player->Play());
    ASSERT_TRUE(WaitFor([&] { return player->CurrentTitle() == 1 && Ms(player->CurrentTime()) > 0; }));
  }
  // The chapter changes at once, the time follows a little later.
  bool WaitForPlace(int title, int chapter, std::int64_t fromMs) {
    return WaitFor([&] {
      return player->CurrentTitle() == title && player->CurrentChapter() == chapter &&
             Ms(player->CurrentTime()) >= fromMs;
    });
  }
};

TEST_F(VlcDvdPlayerTest, ReportsTheDiscAsItIs) {
  StartPlaying();
  const auto id = player->DVDUniqueID();
  ASSERT_TRUE(id);
  EXPECT_TRUE(id->front().isDigit());
  EXPECT_EQ(player->GetNumberOfChapters(1), 4);
  EXPECT_EQ(player->GetNumberOfChapters(2), 2);
  EXPECT_EQ(player->GetNumberOfChapters(3), std::nullopt);
  EXPECT_EQ(player->TotalTitleTime(), "00:00:40:00");
  EXPECT_EQ(player->FramesPerSecond(), 25.0);
  const auto shape = player->AspectRatio();
  ASSERT_TRUE(shape);
  EXPECT_EQ(std::pair(shape->Width, shape->Height), std::pair(16, 9));

  EXPECT_EQ(player->AudioStreamsAvailable(), 3);
  EXPECT_EQ(player->GetAudioLanguage(0), "Deutsch");
  EXPECT_EQ(player->GetAudioLanguage(1), "Englisch");
  EXPECT_EQ(player->GetAudioLanguage(2), "Arabisch");
  EXPECT_EQ(player->GetAudioLanguage(3), std::nullopt);
  EXPECT_EQ(player->SubpictureStreamsAvailable(), 1);
  EXPECT_EQ(player->GetSubpictureLanguage(0), "Deutsch");
  EXPECT_EQ(player->GetSubpictureLanguage(1), std::nullopt);
  EXPECT_EQ(player->GetSubpictureLanguage(-1), std::nullopt);

  // Title 2 is another title set: 4:3, English only, no subtitles.
  ASSERT_TRUE(player->PlayAtTimeInTitle(2, "00:00:00:00"));
  ASSERT_TRUE(WaitFor([&] { return player->CurrentTitle() == 2; }));
  EXPECT_EQ(player->TotalTitleTime(), "00:00:12:00");
  const auto narrow = player->AspectRatio();
  ASSERT_TRUE(narrow);
  EXPECT_EQ(std::pair(narrow->Width, narrow->Height), std::pair(4, 3));
  EXPECT_EQ(player->AudioStreamsAvailable(), 1);
  EXPECT_EQ(player->GetAudioLanguage(0), "Englisch");
  EXPECT_EQ(player->SubpictureStreamsAvailable(), 0);
}

TEST_F(VlcDvdPlayerTest, IdentityIsTheSameAtEveryOpening) {
  StartPlaying();
  const auto first = player->DVDUniqueID();
  player = std::make_unique<VlcDvdPlayer>(test::SampleDisc(), kHeadless);
  EXPECT_EQ(player->DVDUniqueID(), std::nullopt);  // not read before Play
  ASSERT_TRUE(player->Play());
  EXPECT_EQ(player->DVDUniqueID(), first);
}

TEST_F(VlcDvdPlayerTest, PlaysAnIsoImage) {
  StartPlaying();
  const auto id = player->DVDUniqueID();
  QTemporaryDir dir;
  const QString iso = test::MakeSampleIso(dir.path());
  ASSERT_FALSE(iso.isEmpty());
  player = std::make_unique<VlcDvdPlayer>(iso, kHeadless);
  StartPlaying();
  EXPECT_EQ(player->DVDUniqueID(), id);
  EXPECT_EQ(player->TotalTitleTime(), "00:00:40:00");
}

// A disc folder whose name is not valid UTF-8 plays: its path goes to the
// disc reader's helper and to libvlc as the same bytes.
TEST_F(VlcDvdPlayerTest, PlaysADiscFolderWhoseNameIsNotValidUtf8) {
  QTemporaryDir dir;
  const QByteArray folder = QFile::encodeName(dir.path()) + "/Film-\xff\xfe-\xc3(";
  ASSERT_EQ(::symlink(QFile::encodeName(test::SampleDisc()).constData(), folder.constData()), 0);
  player = std::make_unique<VlcDvdPlayer>(PathFromBytes(folder), kHeadless);
  StartPlaying();
  EXPECT_EQ(player->TotalTitleTime(), "00:00:40:00");
}

TEST_F(VlcDvdPlayerTest, StepsThroughChapters) {
  StartPlaying();
  EXPECT_FALSE(player->PlayPrevChapter());  // already in the first
  ASSERT_TRUE(player->PlayChapter(3));
  ASSERT_TRUE(WaitForPlace(1, 3, 20'000));
  ASSERT_TRUE(player->PlayNextChapter());
  ASSERT_TRUE(WaitForPlace(1, 4, 30'000));
  EXPECT_FALSE(player->PlayNextChapter());  // the last one
  ASSERT_TRUE(player->PlayPrevChapter());
  ASSERT_TRUE(WaitFor([&] { return player->CurrentChapter() == 3 && Ms(player->CurrentTime()) < 30'000; }));
  for (int chapter : {0, 5, -1}) EXPECT_FALSE(player->PlayChapter(chapter)) << chapter;
}

TEST_F(VlcDvdPlayerTest, PlaysFromATime) {
  StartPlaying();
  // Positions are found to the disc's granularity (half a second).
  ASSERT_TRUE(player->PlayAtTime("00:00:25:00"));
  ASSERT_TRUE(WaitForPlace(1, 3, 24'500));

  ASSERT_TRUE(player->PlayAtTimeInTitle(2, "00:00:07:00"));
  ASSERT_TRUE(WaitForPlace(2, 2, 6'500));

  // Past the end of the title, frames past the frame rate, no time code.
  for (const char* bad : {"00:00:12:01", "00:00:05:26", "5 s", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(player->PlayAtTime(bad));
    EXPECT_FALSE(player->PlayAtTimeInTitle(2, bad));
  }
  EXPECT_FALSE(player->PlayAtTimeInTitle(3, "00:00:01:00"));
  EXPECT_FALSE(player->PlayAtTimeInTitle(0, "00:00:01:00"));
}

TEST_F(VlcDvdPlayerTest, ChangesAudioAndSubtitles) {
  StartPlaying();
  EXPECT_TRUE(WaitFor([&] { return player->CurrentAudioStream() == 0; }));
  // libvlc meets the other streams only as the disc plays on.
  ASSERT_TRUE(WaitFor([&] { return player->SetCurrentAudioStream(2); }));
  EXPECT_TRUE(WaitFor([&] { return player->CurrentAudioStream() == 2; }));
  EXPECT_FALSE(player->SetCurrentAudioStream(3));
  EXPECT_EQ(player->CurrentAudioStream(), 2);

  EXPECT_EQ(player->SubpictureOn(), false);
  EXPECT_EQ(player->CurrentSubpictureStream(), 0);
  ASSERT_TRUE(WaitFor([&] { return player->SetSubpictureOn(true); }));
  EXPECT_TRUE(WaitFor([&] { return player->SubpictureOn() == true; }));
  EXPECT_EQ(player->CurrentSubpictureStream(), 0);
  EXPECT_FALSE(player->SetCurrentSubpictureStream(1));
  EXPECT_TRUE(player->SetCurrentSubpictureStream(0));
  ASSERT_TRUE(player->SetSubpictureOn(false));
  EXPECT_TRUE(WaitFor([&] { return player->SubpictureOn() == false; }));
}

TEST_F(VlcDvdPlayerTest, ShowsTheMenusTheDiscHas) {
  StartPlaying();
  EXPECT_FALSE(player->ShowMenu(MenuChapter));
  EXPECT_FALSE(player->ShowMenu(MenuSubtitle));
  EXPECT_FALSE(player->ShowMenu(2));  // no title menu either
  EXPECT_EQ(player->CurrentTitle(), 1);

  ASSERT_TRUE(player->ShowMenu(MenuAudio));
  ASSERT_TRUE(WaitFor([&] { return player->CurrentMenu() == MenuAudio; }));
  EXPECT_EQ(player->CurrentTitle(), std::nullopt);
  EXPECT_EQ(player->CurrentTime(), std::nullopt);
  ASSERT_TRUE(player->ShowMenu(MenuRoot));
  ASSERT_TRUE(WaitFor([&] { return player->CurrentMenu() == MenuRoot; }));
  EXPECT_FALSE(player->ShowMenu(MenuChapter));
  EXPECT_EQ(player->CurrentMenu(), MenuRoot);
  // The streams are still those of the title that played.
  EXPECT_EQ(player->AudioStreamsAvailable(), 3);

  // Title 2's title set has no menus at all.
  ASSERT_TRUE(player->PlayAtTimeInTitle(2, "00:00:00:00"));
  ASSERT_TRUE(WaitFor([&] { return player->CurrentTitle() == 2; }));
  EXPECT_FALSE(player->ShowMenu(MenuRoot));
}

TEST_F(VlcDvdPlayerTest, ScansForwardsAndBackwards) {
  StartPlaying();
  ASSERT_TRUE(player->PlayAtTime("00:00:30:00"));
  ASSERT_TRUE(WaitFor([&] { return Ms(player->CurrentTime()) >= 29'000; }));
  ASSERT_TRUE(player->PlayBackwards(8.0));
  EXPECT_TRUE(WaitFor([&] { return Ms(player->CurrentTime()) < 20'000; }));
  ASSERT_TRUE(player->PlayForwards(1.0));  // normal play again
  const std::int64_t resumed = Ms(player->CurrentTime());
  EXPECT_TRUE(WaitFor([&] { return Ms(player->CurrentTime()) > resumed + 1'000; }));
  ASSERT_TRUE(player->PlayForwards(4.0));
  EXPECT_TRUE(WaitFor([&] { return Ms(player->CurrentTime()) > resumed + 10'000; }));
  EXPECT_FALSE(player->PlayForwards(0.0));
  EXPECT_FALSE(player->PlayBackwards(-2.0));
}

TEST_F(VlcDvdPlayerTest, RaisesItsEventsOnTheUiThread) {
  std::vector<std::string> events;
  bool allOnUiThread = true;
  const auto record = [&](const char* name) {
    events.emplace_back(name);
    allOnUiThread = allOnUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
  };
  QObject::connect(player.get(), &DvdPlayer::DVDNotify, [&](long, QVariant, QVariant) { record("notify"); });
  QObject::connect(player.get(), &DvdPlayer::PauseOn, [&](bool) { record("pause"); });
  QObject::connect(player.get(), &DvdPlayer::Stopped, [&](bool) { record("stop"); });
  const auto seen = [&](const char* name) { return std::find(events.begin(), events.end(), name) != events.end(); };

  StartPlaying();
  EXPECT_TRUE(WaitFor([&] { return seen("notify"); }));
  EXPECT_FALSE(seen("stop"));  // starting is no stop
  ASSERT_TRUE(player->Pause());
  EXPECT_TRUE(WaitFor([&] { return seen("pause"); }));
  ASSERT_TRUE(player->Stop());
  EXPECT_TRUE(WaitFor([&] { return seen("stop"); }));
  EXPECT_TRUE(allOnUiThread);
}

TEST_F(VlcDvdPlayerTest, ReportsThePlayingTimeEverySecond) {
  // Each report: the second it names and the disc's own time when it came.
  struct Report {
    int second;
    std::int64_t discMs;
  };
  std::vector<Report> reports;
  QObject::connect(player.get(), &DvdPlayer::DVDNotify, [&](long code, QVariant second, QVariant) {
    if (code == EventCurrentTime) reports.push_back({second.toInt(), Ms(player->CurrentTime())});
  });

  // The first comes with the first second of the disc, not at a chapter.
  ASSERT_TRUE(player->Play());
  ASSERT_TRUE(WaitFor([&] { return !reports.empty(); }));
  EXPECT_LT(reports.front().discMs, 1'500);

  // Mid-title, from any moment, the next one is about a second away.
  ASSERT_TRUE(player->PlayAtTime("00:00:03:00"));
  ASSERT_TRUE(WaitFor([&] { return Ms(player->CurrentTime()) >= 3'200; }));
  const std::int64_t asked = Ms(player->CurrentTime());
  const size_t before = reports.size();
  ASSERT_TRUE(WaitFor([&] { return reports.size() > before && reports.back().discMs >= asked; }));
  EXPECT_LT(reports.back().discMs - asked, 1'500);

  // One report for each second the disc plays through, naming that second.
  // libvlc's clock moves in steps of about half a second; a busy machine may
  // let one step span two seconds.
  reports.clear();
  ASSERT_TRUE(WaitFor([&] { return Ms(player->CurrentTime()) >= 7'500; }));
  ASSERT_GE(reports.size(), 2u);
  for (size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      EXPECT_GE(reports[i].second - reports[i - 1].second, 1);
      EXPECT_LE(reports[i].second - reports[i - 1].second, 2);
    }
    EXPECT_NEAR(reports[i].discMs / 1000, reports[i].second, 1);
  }

  // A jump back is reported, even by a single second.
  ASSERT_TRUE(WaitFor([&] { return Ms(player->CurrentTime()) >= 8'200; }));
  // What was raised before the jump is delivered before it: libvlc's events
  // and then the component's.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  reports.clear();
  ASSERT_TRUE(player->PlayAtTime("00:00:07:00"));
  ASSERT_TRUE(WaitFor([&] { return !reports.empty(); }));
  EXPECT_NEAR(reports.front().second, 7, 1);
  EXPECT_LT(reports.front().discMs, 8'000);

  // None while paused or stopped. libvlc's events come in order: once the
  // pause is told, what was queued before it has arrived.
  bool paused = false;
  bool stopped = false;
  QObject::connect(player.get(), &DvdPlayer::PauseOn, [&](bool) { paused = true; });
  QObject::connect(player.get(), &DvdPlayer::Stopped, [&](bool) { stopped = true; });
  ASSERT_TRUE(player->Pause());
  ASSERT_TRUE(WaitFor([&] { return paused; }));
  reports.clear();
  EXPECT_FALSE(QTest::qWaitFor([&] { return !reports.empty(); }, 1'500)) << "a report while paused";
  ASSERT_TRUE(player->Stop());
  ASSERT_TRUE(WaitFor([&] { return stopped; }));
  EXPECT_FALSE(QTest::qWaitFor([&] { return !reports.empty(); }, 1'500)) << "a report while stopped";
}

TEST_F(VlcDvdPlayerTest, PausesStopsAndEjects) {
  bool pauseOn = false;
  QObject::connect(player.get(), &DvdPlayer::PauseOn, [&](bool) { pauseOn = true; });
  StartPlaying();
  ASSERT_TRUE(player->Pause());
  ASSERT_TRUE(WaitFor([&] { return pauseOn; }));
  const auto paused = player->CurrentTime();
  ASSERT_TRUE(paused);
  EXPECT_FALSE(QTest::qWaitFor([&] { return player->CurrentTime() != paused; }, 500)) << "the time moved while paused";
  ASSERT_TRUE(player->Play());
  EXPECT_TRUE(WaitFor([&] { return Ms(player->CurrentTime()) > Ms(paused); }));

  ASSERT_TRUE(player->Stop());
  EXPECT_EQ(player->CurrentTime(), std::nullopt);
  EXPECT_EQ(player->CurrentTitle(), std::nullopt);
  EXPECT_FALSE(player->Pause());
  EXPECT_TRUE(player->DVDUniqueID());  // the disc is still in

  // A folder has no tray: Eject lets go of the disc.
  ASSERT_TRUE(player->Eject());
  EXPECT_EQ(player->DVDUniqueID(), std::nullopt);
  StartPlaying();
}

TEST_F(VlcDvdPlayerTest, RestsAtTheEndOfTheLastTitle) {
  int stops = 0;
  QObject::connect(player.get(), &DvdPlayer::Stopped, [&](bool) { ++stops; });
  StartPlaying();
  ASSERT_TRUE(player->PlayAtTimeInTitle(2, "00:00:10:00"));  // title 2 ends the disc
  ASSERT_TRUE(WaitFor([&] { return stops > 0; }));
  EXPECT_FALSE(QTest::qWaitFor([&] { return stops > 1; }, 300)) << "stopped twice";
  // The position is the end of the title, so a bookmark there can be told.
  EXPECT_EQ(player->CurrentTitle(), 2);
  EXPECT_EQ(player->CurrentChapter(), 2);
  EXPECT_EQ(player->CurrentTime(), "00:00:12:00");
  EXPECT_EQ(player->TotalTitleTime(), "00:00:12:00");
  EXPECT_FALSE(player->PlayChapter(1));
  // Play starts the disc again.
  StartPlaying();
  EXPECT_EQ(stops, 1);
}

TEST(VlcDvdPlayerWithoutDisc, FailsEveryQueryAndCommand) {
  QTemporaryDir notADisc;
  for (const QString& source : {QString(), QStringLiteral("/nonexistent/dvd"), notADisc.path()}) {
    SCOPED_TRACE(source.toStdString());
    VlcDvdPlayer player(source, kHeadless);
    // stderr says why nothing plays.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(player.Play());
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string why = source.isEmpty() ? "vevizevi: no disc drive found"
                                             : "vevizevi: no readable disc in " + source.toStdString() + "\n";
    EXPECT_NE(said.find(why), std::string::npos) << said;
    EXPECT_FALSE(player.Pause());
    EXPECT_FALSE(player.Stop());
    EXPECT_FALSE(player.PlayForwards(2.0));
    EXPECT_FALSE(player.PlayBackwards(2.0));
    EXPECT_FALSE(player.PlayNextChapter());
    EXPECT_FALSE(player.PlayChapter(1));
    EXPECT_FALSE(player.PlayAtTime("00:00:01:00"));
    EXPECT_FALSE(player.PlayAtTimeInTitle(1, "00:00:01:00"));
    EXPECT_FALSE(player.ShowMenu(MenuRoot));
    EXPECT_FALSE(player.SetCurrentAudioStream(0));
    EXPECT_FALSE(player.SetSubpictureOn(true));
    EXPECT_EQ(player.DVDUniqueID(), std::nullopt);
    EXPECT_EQ(player.GetNumberOfChapters(1), std::nullopt);
    EXPECT_EQ(player.CurrentTime(), std::nullopt);
    EXPECT_EQ(player.TotalTitleTime(), std::nullopt);
    EXPECT_EQ(player.CurrentTitle(), std::nullopt);
    EXPECT_EQ(player.AudioStreamsAvailable(), std::nullopt);
    EXPECT_EQ(player.GetAudioLanguage(0), std::nullopt);
    EXPECT_EQ(player.SubpictureOn(), std::nullopt);
    EXPECT_EQ(player.AspectRatio(), std::nullopt);
    EXPECT_EQ(player.FramesPerSecond(), std::nullopt);
  }
  EXPECT_FALSE(VlcDvdPlayer(QString(), kHeadless).Eject());
}

}  // namespace
}  // namespace vvz
