#include "platform/singleinstance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace vvz {
namespace {

TEST(SingleInstance, SecondHolderSeesTheFirstAndALeftoverLockIsFree) {
  QTemporaryDir dir;
  const QString path = dir.filePath("vevizevi.lock");
  {
    SingleInstance first(path);
    EXPECT_FALSE(first.AnotherInstanceRuns());
    SingleInstance second(path);
    EXPECT_TRUE(second.AnotherInstanceRuns());
  }
  // A lock left by a process that no longer exists (a crash) does not block.
  QProcess gone;
  gone.start("true", {});
  ASSERT_TRUE(gone.waitForFinished());
  const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
  QFile leftover(path);
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.write(QByteArray::number(deadPid) + "\nvevizevi_tests\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  leftover.close();
  SingleInstance next(path);
  EXPECT_FALSE(next.AnotherInstanceRuns());
}

}  // namespace
}  // namespace vvz
