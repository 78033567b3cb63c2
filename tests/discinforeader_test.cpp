// Reading a disc's structure in the helper process: the same answer as the
// reader in this process for a sound disc, and "no disc" for every way the
// helper can fail, first of all a crash of libdvdread or libdvdnav on a
// damaged disc.

#include "platform/vlc/discinforeader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>

#include "platform/disc/discinfotext.h"
#include "support/sampledisc.h"

namespace vvz {
namespace {

QString Tool(const QString& name) {
  return qEnvironmentVariable("VVZ_TOOLS_DIR", QStringLiteral(VVZ_BINARY_DIR "/tests")) + '/' + name;
}

const QString kFake = Tool("fake_discinfo");
// For the tests that are not about the time limit: a minute, which no reading
// of these discs comes near however slow or busy the machine (a few seconds
// under the sanitizers on two busy cores).
constexpr int kNoLimitMs = 60'000;

TEST(ReadDiscInfoInHelper, GivesWhatTheReaderGivesInProcess) {
  QTemporaryDir dir;
  const QString iso = test::MakeSampleIso(dir.path());
  ASSERT_FALSE(iso.isEmpty());
  for (const QString& source : {test::SampleDisc(), test::SampleDisc() + "/VIDEO_TS", iso, test::IntactIfoSet()}) {
    SCOPED_TRACE(source.toStdString());
    const auto here = ReadDiscInfo(source);
    const auto there = ReadDiscInfoInHelper(source, DefaultDiscInfoHelper(), kNoLimitMs);
    ASSERT_TRUE(here);
    ASSERT_TRUE(there);
    EXPECT_EQ(there->titles.size(), 2u);
    // The text holds every field, in one form for one disc.
    EXPECT_EQ(DiscInfoText(*there), DiscInfoText(*here));
  }
}

TEST(ReadDiscInfoInHelper, ADiscThatCrashesTheReaderOrTheNavigationIsNoDisc) {
  // The set without damage reads, VOBs or not.
  ASSERT_TRUE(ReadDiscInfoInHelper(test::IntactIfoSet(), DefaultDiscInfoHelper(), kNoLimitMs));
  struct Case {
    QString disc;
    bool readsInProcess;  // libdvdread alone takes it
  };
  for (const Case& c : {Case{test::DamagedDisc(), false}, Case{test::BadJumpDisc(), true}}) {
    SCOPED_TRACE(c.disc.toStdString());
    // The damage really ends the helper (under AddressSanitizer too, which
    // would otherwise end it with an exit code)...
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":abort_on_error=1");
    helper.setProcessEnvironment(environment);
    helper.start(DefaultDiscInfoHelper(), {c.disc});
    ASSERT_TRUE(helper.waitForFinished(30000));
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);
    // ...and is no disc.
    EXPECT_FALSE(ReadDiscInfoInHelper(c.disc, DefaultDiscInfoHelper(), kNoLimitMs));
    if (c.readsInProcess) {
      EXPECT_TRUE(ReadDiscInfo(c.disc)) << "only the walk through the disc's start finds it";
    }
  }
}

TEST(ReadDiscInfoInHelper, EveryFailureOfTheHelperIsNoDisc) {
  const int limitMs = 1500;
  ASSERT_TRUE(ReadDiscInfoInHelper("valid", kFake, kNoLimitMs)) << "the stand-in itself works";
  for (const char* mode : {"valid-exit3", "valid-then-hang", "mute-hang", "crash", "crash-after-half", "flood",
                           "garbage", "unknown-mode"}) {
    SCOPED_TRACE(mode);
    EXPECT_FALSE(ReadDiscInfoInHelper(mode, kFake, limitMs));
  }
  EXPECT_FALSE(ReadDiscInfoInHelper(test::SampleDisc(), Tool("no-such-helper"), limitMs));
  EXPECT_FALSE(ReadDiscInfoInHelper(QString(), DefaultDiscInfoHelper(), limitMs));
}

TEST(ReadDiscInfoInHelper, AHelperCannotTakeMoreThanAGigabyteOfMemory) {
  // The stand-in takes 2 GiB when nothing stops it...
  QProcess unlimited;
  unlimited.start(kFake, {"valid-in-2gib"});
  ASSERT_TRUE(unlimited.waitForFinished(30000));
  ASSERT_EQ(unlimited.exitCode(), 0);
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit, so its build has none";
#endif
  // ...and cannot as the helper.
  EXPECT_FALSE(ReadDiscInfoInHelper("valid-in-2gib", kFake, 1500));
}

// A slow medium: the helper takes far longer than the stall limit in all,
// but reads a block at a time well within it, and its answer counts.
TEST(ReadDiscInfoInHelper, ASlowReadThatMakesProgressIsWaitedFor) {
  constexpr int kBlockDelayMs = 600;  // the sample disc's start is 7 blocks: over 4 s
  constexpr int kStallLimitMs = 1500;
  qputenv("VVZ_DISCINFO_BLOCK_DELAY_MS", QByteArray::number(kBlockDelayMs));
  const auto slow = ReadDiscInfoInHelper(test::SampleDisc(), DefaultDiscInfoHelper(), kStallLimitMs);
  qunsetenv("VVZ_DISCINFO_BLOCK_DELAY_MS");
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->uniqueId, ReadDiscInfoInHelper(test::SampleDisc(), DefaultDiscInfoHelper())->uniqueId);
}

TEST(ReadDiscInfoInHelper, AHelperPastItsTimeIsKilled) {
  QTemporaryDir dir;
  const QString pidFile = dir.filePath("pid");
  EXPECT_FALSE(ReadDiscInfoInHelper("hang:" + pidFile, kFake, 1500));
  QFile file(pidFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the helper ran";
  const pid_t pid = file.readAll().trimmed().toInt();
  ASSERT_GT(pid, 0);
  // Gone, not left behind as a process or a zombie.
  EXPECT_NE(::kill(pid, 0), 0);
}

}  // namespace
}  // namespace vvz
