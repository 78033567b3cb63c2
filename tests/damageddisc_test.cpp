// The DVD component on a disc it cannot read: Play on a disc that crashes
// libdvdread or libvlc's DVD module, or whose reading hangs, leaves the
// program running and the component as without a disc.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <signal.h>

#include <QSignalSpy>
#include <QTemporaryFile>
#include <QtCore/qtestsupport_core.h>

#include <unistd.h>

#include "platform/dvdengine.h"
#include "platform/vlc/vlcdvdplayer.h"
#include "support/sampledisc.h"

namespace vvz {
namespace {

const QStringList kHeadless = {"--vout=dummy", "--aout=dummy", "--quiet"};

// What the component answers to Play and to everything after it.
QStringList AnswersAfterPlay(VlcDvdPlayer& player) {
  const auto text = [](const auto& answer) { return answer ? QVariant(*answer).toString() : QStringLiteral("none"); };
  QStringList answers;
  answers << text(std::optional(player.Play())) << text(player.DVDUniqueID()) << text(player.GetNumberOfChapters(1))
          << text(player.CurrentTitle()) << text(player.CurrentTime()) << text(player.TotalTitleTime())
          << text(player.AudioStreamsAvailable()) << text(player.GetAudioLanguage(0))
          << text(player.FramesPerSecond()) << text(player.CurrentMenu())
          << text(std::optional(player.PlayChapter(1))) << text(std::optional(player.ShowMenu(MenuRoot)))
          << text(std::optional(player.Pause())) << text(std::optional(player.Stop()))
          << text(std::optional(player.Play()));
  return answers;
}

TEST(DamagedDisc, PlayIsAsWithoutADisc) {
  VlcDvdPlayer none(QString(), kHeadless);
  const QStringList withoutDisc = AnswersAfterPlay(none);
  ASSERT_EQ(withoutDisc.front(), "false");

  for (const QString& disc : {test::DamagedDisc(), test::BadJumpDisc()}) {
    SCOPED_TRACE(disc.toStdString());
    VlcDvdPlayer damaged(disc, kHeadless);
    EXPECT_EQ(AnswersAfterPlay(damaged), withoutDisc);
  }
}

TEST(DamagedDisc, AReadingThatHangsIsCutOffAndIsNoDisc) {
  QTemporaryDir dir;
  // The stand-in helper reads the source as the way it fails.
  VlcDvdPlayer player("hang:" + dir.filePath("pid"), kHeadless);
  player.SetDiscInfoHelper(qEnvironmentVariable("VVZ_TOOLS_DIR", QStringLiteral(VVZ_BINARY_DIR "/tests")) +
                           "/fake_discinfo");
  VlcDvdPlayer none(QString(), kHeadless);
  EXPECT_EQ(AnswersAfterPlay(player), AnswersAfterPlay(none));
  QFile pidFile(dir.filePath("pid"));
  ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly)) << "the helper ran";
  const pid_t pid = pidFile.readAll().trimmed().toInt();
  ASSERT_GT(pid, 0);
  EXPECT_NE(::kill(pid, 0), 0) << "the helper is gone";
}

// Discs that play and then end libvlc's DVD module at a place, each played
// through the engine process: the player survives with a stop, says so on
// stderr, and plays the intact disc put in next.
struct FaultAt {
  const char* disc;
  const char* where;
  std::function<bool(DvdPlayer&)> goThere;
};

const FaultAt kFaultsAt[] = {
    {"menujump", "the root menu", [](DvdPlayer& dvd) { return dvd.ShowMenu(MenuRoot); }},
    {"titleendjump", "the end of title 1", [](DvdPlayer& dvd) { return dvd.PlayAtTime("00:00:39:00"); }},
    {"chaptermenu", "the chapter menu", [](DvdPlayer& dvd) { return dvd.ShowMenu(MenuChapter); }},
    {"audiomenu", "the audio menu", [](DvdPlayer& dvd) { return dvd.ShowMenu(MenuAudio); }},
};

TEST(DamagedDisc, AFaultOfTheDiscLibrariesEndsTheEngineAndNotThePlayer) {
  constexpr int kTimeoutMs = 20000;
  for (const FaultAt& fault : kFaultsAt) {
    SCOPED_TRACE(fault.where);
    QTemporaryDir folder;
    const QString drive = folder.filePath("drive");
    ASSERT_TRUE(QFile::link(test::DamagedDiscCopy(fault.disc), drive));
    DvdEngineClient dvd(QStringLiteral(VVZ_BINARY_DIR "/vevizevi-engine"), drive, kHeadless);
    QSignalSpy stopped(&dvd, &DvdPlayer::Stopped);

    // What the player and the engine write meanwhile.
    QTemporaryFile log;
    ASSERT_TRUE(log.open());
    std::fflush(stderr);
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(log.handle(), STDERR_FILENO);
    ASSERT_TRUE(dvd.Play());
    const bool playing = QTest::qWaitFor([&] { return dvd.CurrentTitle() == 1; }, kTimeoutMs);
    // The command's own answer may be lost with the engine: it is not asked.
    if (playing) fault.goThere(dvd);
    const bool ended = QTest::qWaitFor([&] { return !dvd.EngineRunning(); }, kTimeoutMs);
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    log.seek(0);
    const QByteArray said = log.readAll();
    std::fwrite(said.constData(), 1, static_cast<size_t>(said.size()), stderr);

    ASSERT_TRUE(playing) << "the damaged disc plays up to the damage";
    ASSERT_TRUE(ended) << "the engine ends at the damage";
    EXPECT_TRUE(QTest::qWaitFor([&] { return stopped.count() == 1; }, kTimeoutMs));
    EXPECT_EQ(dvd.CurrentTitle(), std::nullopt);
    EXPECT_EQ(dvd.DVDUniqueID(), std::nullopt);
    EXPECT_TRUE(said.contains("vevizevi: the video engine crashed")) << said.constData();

    // The intact disc in the drive plays in a new engine.
    QFile::remove(drive);
    ASSERT_TRUE(QFile::link(test::SampleDisc(), drive));
    ASSERT_TRUE(dvd.Play());
    EXPECT_TRUE(QTest::qWaitFor([&] { return dvd.CurrentTitle() == 1 && dvd.CurrentTime().has_value(); }, kTimeoutMs));
  }
}

}  // namespace
}  // namespace vvz
