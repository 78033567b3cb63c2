#include "platform/singleinstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "support/unprivileged.h"

static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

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

// --- Between processes -------------------------------------------------------------

QString ToolPath(const char* name) {
  const QString dir = qEnvironmentVariable("VVZ_TOOLS_DIR", QStringLiteral(VVZ_BINARY_DIR "/tests"));
  return dir + QLatin1Char('/') + QLatin1String(name);
}

// The folders a program is started with.
struct Folders {
  QString config;
  QString runtime;  // empty: unset
};

void Prepare(QProcess& process, const QString& home, const Folders& folders) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), folders.config);
  if (folders.runtime.isEmpty()) {
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  } else {
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folders.runtime);
  }
  process.setProcessEnvironment(env);
}

// Starts a holder of the lock and reads its answer.
QString Ask(QProcess& holder, const QString& home, const Folders& folders) {
  Prepare(holder, home, folders);
  holder.start(ToolPath("instance_holder"), {});
  if (!holder.waitForStarted() || !holder.waitForReadyRead(30000)) return QStringLiteral("(no answer)");
  return QString::fromLatin1(holder.readLine().trimmed());
}

TEST(SingleInstance, OneStoreHasOneProgramWhateverTheRuntimeFolder) {
  QTemporaryDir dir;
  const QString home = dir.path();
  const QString config = dir.filePath(QStringLiteral("config"));
  const QString otherConfig = dir.filePath(QStringLiteral("other-config"));
  for (const char* name : {"run-1", "run-2"}) ASSERT_TRUE(QDir(dir.path()).mkdir(QLatin1String(name)));
  const QString run1 = dir.filePath(QStringLiteral("run-1"));
  const QString run2 = dir.filePath(QStringLiteral("run-2"));

  QProcess first;
  ASSERT_EQ(Ask(first, home, {config, run1}), QStringLiteral("first"));

  struct Case {
    const char* what;
    Folders folders;
    const char* answer;
  };
  const Case cases[] = {
      {"same store, other runtime folder", {config, run2}, "second"},
      {"same store, no runtime folder", {config, QString()}, "second"},
      {"other store, same runtime folder", {otherConfig, run1}, "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QProcess next;
    EXPECT_EQ(Ask(next, home, c.folders), QString::fromLatin1(c.answer));
    next.closeWriteChannel();
    EXPECT_TRUE(next.waitForFinished(30000));
  }

  // The program itself, started a second time on the store, ends at once
  // without creating, opening or changing it.
  const QStringList before = QDir(config + QStringLiteral("/vevizevi")).entryList(QDir::AllEntries | QDir::Hidden);
  QProcess program;
  Prepare(program, home, {config, run2});
  program.start(QStringLiteral(VVZ_BINARY_DIR "/vevizevi"), {});
  ASSERT_TRUE(program.waitForStarted());
  if (!program.waitForFinished(30000)) {
    program.kill();
    program.waitForFinished();
    FAIL() << "the second program did not end";
  }
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(QDir(config + QStringLiteral("/vevizevi")).entryList(QDir::AllEntries | QDir::Hidden), before);
  EXPECT_FALSE(QFileInfo::exists(config + QStringLiteral("/vevizevi/hkcu.sqlite3")));

  // Once the first has ended, the store is free.
  first.closeWriteChannel();
  ASSERT_TRUE(first.waitForFinished(30000));
  QProcess after;
  EXPECT_EQ(Ask(after, home, {config, run2}), QStringLiteral("first"));
  after.closeWriteChannel();
  EXPECT_TRUE(after.waitForFinished(30000));
}

// In a folder where no lock can be made the program still starts: it finds
// its store read-only there, so two of them cannot write it twice.
TEST(SingleInstance, ALockThatCannotBeMadeKeepsNoOneOut) {
  const std::optional<UnboundUser> user = UnboundUser::Find();
  if (!user) GTEST_SKIP() << "running as root and there is no unprivileged user \"nobody\" to start the program as";
  QTemporaryDir dir;
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  ASSERT_TRUE(user->Own(dir.path()));
  const QString folder = dir.filePath(QStringLiteral("vevizevi"));
  ASSERT_TRUE(QDir().mkdir(folder));
  ASSERT_TRUE(user->Own(folder));
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    QProcess holder;
    user->RunAs(holder);
    EXPECT_EQ(Ask(holder, dir.path(), {dir.path(), QString()}), QStringLiteral("first"));
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(30000));
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  ::chmod(QFile::encodeName(folder).constData(), 0700);
}

}  // namespace
}  // namespace vvz
