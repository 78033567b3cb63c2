/*
 * Checks the single-instance lock, both inside one process and across processes. The first test
 * builds SingleInstance objects on a lock path directly. The others start the helper tool
 * instance_holder, or the real vevizevi binary, with HOME and the XDG folders set for each run.
 * They read the first line the holder prints ("first" or "second"), then close its input and wait
 * for it to end. Prepare must set the environment before the process starts; Ask does both steps
 * and reads the answer.
 */
#include "platform/singleinstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <vector>

#include "support/unprivileged.h"

// Lets gtest print QString values in failed expectations as quoted text instead of raw bytes.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vvz {
namespace {

TEST(SingleInstance, SecondHolderSeesTheFirstAndALeftoverLockIsFree) {
  QTemporaryDir dir;
  const QString path = dir.filePath("vevizevi.lock");
  {
    SingleInstance first(path);
    EXPECT_FALSE(first.AnotherInstanceRuns());
    // Both objects live in this scope, so the second one is built while the first still holds the
    // lock; both are gone before the leftover file is written.
    SingleInstance second(path);
    EXPECT_TRUE(second.AnotherInstanceRuns());
  }
  // A lock left by a process that no longer exists (a crash) does not block.
  QProcess gone;
  gone.start("true", {});
  ASSERT_TRUE(gone.waitForFinished());
  // Once the process has ended, processId() may report 0; in that case 999999 is written instead,
  // on the assumption that no live process has that number.
  const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
  QFile leftover(path);
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  // The file uses the same three-line layout as the lock cases further down: process number,
  // program name, then this host's name. Only the process is gone.
  leftover.write(QByteArray::number(deadPid) + "\nvevizevi_tests\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  leftover.close();
  SingleInstance next(path);
  EXPECT_FALSE(next.AnotherInstanceRuns());
}

// --- Between processes -------------------------------------------------------------

QString ToolPath(const char* name) {
  // With VVZ_TOOLS_DIR unset, "instance_holder" resolves to VVZ_BINARY_DIR
  // "/tests/instance_holder".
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
  // Removing the variable, rather than setting it to an empty string, makes the started program
  // run with no runtime folder at all.
  if (folders.runtime.isEmpty()) {
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  } else {
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folders.runtime);
  }
  process.setProcessEnvironment(env);
}

// Starts a holder of the lock and reads its answer.
QString Ask(QProcess& holder, const QString& home, const Folders& folders,
            const QString& program = ToolPath("instance_holder")) {
  Prepare(holder, home, folders);
  holder.start(program, {});
  // Returns "(no answer)" if the process cannot start or prints nothing within 30 seconds, so the
  // comparison fails with a readable value instead of hanging.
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
  // This holder stays running and keeps the lock until its input is closed further down.
  ASSERT_EQ(Ask(first, home, {config, run1}), QStringLiteral("first"));

  struct Case {
    const char* what;
    Folders folders;
    const char* answer;
  };
  // The answers show that the lock follows the config store (XDG_CONFIG_HOME), not the runtime
  // folder.
  const Case cases[] = {
      {"same store, other runtime folder", {config, run2}, "second"},
      {"same store, no runtime folder", {config, QString()}, "second"},
      {"other store, same runtime folder", {otherConfig, run1}, "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QProcess next;
    EXPECT_EQ(Ask(next, home, c.folders), QString::fromLatin1(c.answer));
    // Holders that answered "first" here are only waited on after their input is closed.
    next.closeWriteChannel();
    EXPECT_TRUE(next.waitForFinished(30000));
  }

  // The program itself, started a second time on the store, ends at once
  // without creating, opening or changing it.
  const QStringList before = QDir(config + QStringLiteral("/vevizevi")).entryList(QDir::AllEntries | QDir::Hidden);
  QProcess program;
  Prepare(program, home, {config, run2});
  // The real program is started while the first holder still owns the store, using a different
  // runtime folder than that holder.
  program.start(QStringLiteral(VVZ_BINARY_DIR "/vevizevi"), {});
  ASSERT_TRUE(program.waitForStarted());
  if (!program.waitForFinished(30000)) {
    program.kill();
    program.waitForFinished();
    FAIL() << "the second program did not end";
  }
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  // The store's folder must list exactly the same entries as before the second program started.
  EXPECT_EQ(QDir(config + QStringLiteral("/vevizevi")).entryList(QDir::AllEntries | QDir::Hidden), before);
  EXPECT_FALSE(QFileInfo::exists(config + QStringLiteral("/vevizevi/hkcu.sqlite3")));

  // Once the first has ended, the store is free.
  first.closeWriteChannel();
  // Only after the first holder has ended may a holder on the same store answer "first" again.
  ASSERT_TRUE(first.waitForFinished(30000));
  QProcess after;
  EXPECT_EQ(Ask(after, home, {config, run2}), QStringLiteral("first"));
  after.closeWriteChannel();
  EXPECT_TRUE(after.waitForFinished(30000));
}

// In a folder where no lock file can be made the program still starts, and
// a second one is still noticed: the folder itself is locked.
TEST(SingleInstance, AFolderWhereNoLockFileCanBeMadeStillStartsTheProgram) {
  const std::optional<UnboundUser> user = UnboundUser::Find();
  // The test process may be running as root; the program is started as an unprivileged user so
  // that the folder permissions below actually apply to it.
  if (!user) GTEST_SKIP() << "running as root and there is no unprivileged user \"nobody\" to start the program as";
  QTemporaryDir dir;
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  ASSERT_TRUE(user->Own(dir.path()));
  const QString folder = dir.filePath(QStringLiteral("vevizevi"));
  ASSERT_TRUE(QDir().mkdir(folder));
  ASSERT_TRUE(user->Own(folder));
  // Mode 0555 lets the user enter and list the folder but not create a lock file in it.
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
  const QString program = user->Runnable(ToolPath("instance_holder"), dir.path());
  ASSERT_FALSE(program.isEmpty());

  // A second round checks that nothing left over from the first round blocks the store.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    QProcess holder;
    user->RunAs(holder);
    EXPECT_EQ(Ask(holder, dir.path(), {dir.path(), QString()}, program), QStringLiteral("first"));
    QProcess second;
    user->RunAs(second);
    EXPECT_EQ(Ask(second, dir.path(), {dir.path(), QString()}, program), QStringLiteral("second"));
    EXPECT_TRUE(second.waitForFinished(30000));
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(30000));
  }
  // The folder must still be empty afterwards, and its mode is then set back to 0700.
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  ::chmod(QFile::encodeName(folder).constData(), 0700);
}

// Whatever is at the lock's place, of any content, type or age, the first
// program starts and a second is noticed; when the first ends, the next one
// starts. Nothing there is waited for.
TEST(SingleInstance, WhateverIsAtTheLockFilesPlaceNeverKeepsTheProgramFromStarting) {
  struct Case {
    const char* what;
    std::function<void(const QString& lock)> make;
  };
  // Each case's make builds what lies at the lock path before any holder starts.
  auto write = [](const QByteArray& bytes) {
    return [bytes](const QString& lock) {
      QFile file(lock);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    };
  };
  QByteArray noise(4096, '\0');
  // These bytes are a fixed arithmetic pattern, not random ones: byte 0 is (0*7919+13)%256 = 13,
  // and byte 1 is 7932%256 = 252.
  for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 256);
  const Case cases[] = {
      {"nothing", [](const QString&) {}},
      {"an empty file", write("")},
      {"random bytes", write(noise)},
      {"a lock of a process on another host", write("4242\nvevizevi\nanother-host.example\n")},
      {"a lock naming a running process here", write(QByteArray::number(qApp->applicationPid()) + "\nvevizevi\n" +
                                                     QSysInfo::machineHostName().toUtf8() + "\n")},
      {"an old file",
       [](const QString& lock) {
         QFile file(lock);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("1\n");
         file.close();
         // Sets both the access and the modification time to one second after the epoch.
         const struct timespec times[2] = {{1, 0}, {1, 0}};
         ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lock).constData(), times, 0), 0);
       }},
      {"a file no one may read",
       [](const QString& lock) {
         QFile file(lock);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.close();
         // Mode 0 takes every permission away from the file.
         ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0), 0);
       }},
      {"an empty folder", [](const QString& lock) { ASSERT_TRUE(QDir().mkdir(lock)); }},
      {"a folder with files",
       [](const QString& lock) {
         ASSERT_TRUE(QDir().mkdir(lock));
         QFile file(lock + QStringLiteral("/inside"));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       }},
      {"a link to nowhere",
       [](const QString& lock) { ASSERT_TRUE(QFile::link(lock + QStringLiteral(".nowhere"), lock)); }},
      {"a link to a file",
       [](const QString& lock) {
         QFile target(lock + QStringLiteral(".target"));
         ASSERT_TRUE(target.open(QIODevice::WriteOnly));
         ASSERT_TRUE(QFile::link(target.fileName(), lock));
       }},
      {"a pipe", [](const QString& lock) { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/vevizevi")));
    // This path is inside the store's folder and sits next to hkcu.sqlite3.
    const QString lock = config + QStringLiteral("/vevizevi/hkcu.sqlite3.lock");
    c.make(lock);
    // An ASSERT inside make only returns from the lambda, so its failure has to be checked here to
    // stop the test.
    if (::testing::Test::HasFatalFailure()) return;

    QProcess first;
    EXPECT_EQ(Ask(first, dir.path(), {config, QString()}), QStringLiteral("first"));
    QProcess second;
    EXPECT_EQ(Ask(second, dir.path(), {config, QString()}), QStringLiteral("second"));
    // A holder that answered "second" is waited on without closing its input.
    EXPECT_TRUE(second.waitForFinished(30000));
    first.closeWriteChannel();
    EXPECT_TRUE(first.waitForFinished(30000));
    // Whatever is at the lock path, the first holder must write nothing to stderr.
    EXPECT_EQ(first.readAllStandardError(), QByteArray());
    QProcess next;
    // After the first holder has ended, the same leftover must not block the next one.
    EXPECT_EQ(Ask(next, dir.path(), {config, QString()}), QStringLiteral("first"));
    next.closeWriteChannel();
    EXPECT_TRUE(next.waitForFinished(30000));
  }
}

// Where nothing can be locked at all (the store's folder is a file), a line
// on stderr says so and the program runs.
TEST(SingleInstance, APlaceThatCannotBeLockedIsSaidAndKeepsNoOneOut) {
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("config"));
  ASSERT_TRUE(QDir().mkpath(config));
  // A regular file takes the place of the store's folder, so nothing can be locked inside it.
  QFile notAFolder(config + QStringLiteral("/vevizevi"));
  ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
  notAFolder.close();

  QProcess holder;
  EXPECT_EQ(Ask(holder, dir.path(), {config, QString()}), QStringLiteral("first"));
  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished(30000));
  const QString said = QString::fromLocal8Bit(holder.readAllStandardError());
  EXPECT_TRUE(said.startsWith(QStringLiteral("vevizevi: cannot lock ") + config)) << said.toStdString();
  // The holder must write exactly one line to stderr, so a multi-line report fails here.
  EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
}

// Without a display the program says so in one line and fails, instead of
// Qt's abort with its advice to reinstall.
TEST(SingleInstance, WithoutADisplayTheProgramSaysSoInOneLine) {
  QTemporaryDir dir;
  // One run has no DISPLAY at all; the other names the display ":4711", which the test expects no
  // server to answer.
  for (const char* display : {"", ":4711"}) {
    SCOPED_TRACE(display);
    QProcess program;
    Prepare(program, dir.path(), {dir.path(), QString()});
    QProcessEnvironment env = program.processEnvironment();
    // With these variables removed, Qt has no other platform to turn to, so only DISPLAY decides.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (*display) {
      env.insert(QStringLiteral("DISPLAY"), QLatin1String(display));
    } else {
      env.remove(QStringLiteral("DISPLAY"));
    }
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VVZ_BINARY_DIR "/vevizevi"), {});
    ASSERT_TRUE(program.waitForStarted());
    if (!program.waitForFinished(30000)) {
      program.kill();
      program.waitForFinished();
      FAIL() << "the program did not end";
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // Exit code 1 marks a failed start, unlike the 0 of a second instance that quits.
    EXPECT_EQ(program.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(said.startsWith(QStringLiteral("vevizevi: no display can be opened"))) << said.toStdString();
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
  }
}

}  // namespace
}  // namespace vvz
