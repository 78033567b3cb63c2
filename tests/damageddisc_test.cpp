// The DVD component on a disc it cannot read: Play on a disc that crashes
// libdvdread or libvlc's DVD module, or whose reading hangs, leaves the
// program running and the component as without a disc.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <signal.h>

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

}  // namespace
}  // namespace vvz
