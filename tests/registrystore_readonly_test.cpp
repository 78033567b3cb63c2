// A store that may not be written is read whole and left exactly as it was:
// the registry helpers read what it holds, their writes change nothing, and
// the user is told once that changes are not kept. File modes do not bind
// root, so as root the store is used by an unprivileged user.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "platform/registrystore.h"
#include "support/unprivileged.h"

// Lets gtest print a QString in a failure message as quoted text. It is found through
// argument-dependent lookup because QString lives in the global namespace.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vvz {
namespace {

using ::testing::ElementsAreArray;

// The helper programs are looked up in the folder named by VVZ_TOOLS_DIR when it is set, otherwise
// in the build tree's tests folder fixed at compile time.
QString ToolPath(const char* name) {
  const QString dir = qEnvironmentVariable("VVZ_TOOLS_DIR", QStringLiteral(VVZ_BINARY_DIR "/tests"));
  return dir + QLatin1Char('/') + QLatin1String(name);
}

const QString kUser = QStringLiteral("Software\\Vandrel Soft\\Vevizevi RAR Avarud\\User Information");
const QString kDVDs = QStringLiteral("Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs");
// The record is a subkey of kDVDs, so listing the subkeys of kDVDs yields the single name "0815".
const QString kRecord = kDVDs + QStringLiteral("\\0815");

// An ASSERT failing here returns only from this helper. The test goes on, but gtest has already
// marked it failed.
void Write(RegistryStore& store, const QString& key, const QString& name, const QString& text) {
  const auto opened = store.CreateKey(key);
  ASSERT_TRUE(opened);
  ASSERT_TRUE(store.SetValue(*opened, name, RegValue{RegType::Sz, text.toUtf8()}));
}

void ChangeMode(const QString& path, int mode) {
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0) << path.toStdString();
}

// Every entry of the folder with its mode and a hash of its bytes.
QStringList Snapshot(const QString& folder) {
  QStringList entries;
  for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QString path = folder + QLatin1Char('/') + name;
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    entries << QStringLiteral("%1 %2 %3")
                   .arg(name)
                   .arg(status.st_mode & 07777, 0, 8)
                   .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
  }
  return entries;
}

TEST(RegistryStoreReadOnly, AStoreThatMayNotBeWrittenIsReadWholeAndLeftAsItWas) {
  // As root, file modes would not stop the writes, so the client has to run as an unprivileged
  // user. Without one the test cannot arrange a read-only store.
  const std::optional<UnboundUser> user = UnboundUser::Find();
  if (!user) GTEST_SKIP() << "running as root and there is no unprivileged user \"nobody\" to use the store as";
  QTemporaryDir programs;
  // The programs folder must be searchable by the unprivileged user for the client placed there to
  // run.
  ChangeMode(programs.path(), 0755);
  const QString client = user->Runnable(ToolPath("store_client"), programs.path());
  ASSERT_TRUE(QFileInfo(client).isExecutable()) << client.toStdString();

  struct Case {
    const char* what;
    int folderMode;
    int fileMode;
    // A nonzero logMode means the -wal and -shm files are copied too, with this mode, as a crash
    // would leave them.
    int logMode;  // 0: the last run ended cleanly and left no log files
    // The first line the client must print for the may-write request. It states whether this user
    // may write the file and the folder.
    const char* mayWrite;
  };
  const Case cases[] = {
      {"file and folder read-only", 0555, 0444, 0, "file no, folder no"},
      {"file read-only", 0700, 0444, 0, "file no, folder yes"},
      {"folder read-only", 0555, 0600, 0, "file yes, folder no"},
      {"after a crash, everything read-only", 0555, 0444, 0444, "file no, folder no"},
      {"after a crash, the log files read-only", 0700, 0600, 0444, "file yes, folder yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store is made in one folder and copied, as it is on disk, into the
    // one it is used in; after a crash the record is only in the log.
    QTemporaryDir making;
    const QString made = making.filePath(QStringLiteral("hkcu.sqlite3"));
    QTemporaryDir top;
    ChangeMode(top.path(), 0755);
    ASSERT_TRUE(user->Own(top.path()));
    const QString folder = top.filePath(QStringLiteral("vevizevi"));
    const QString path = folder + QStringLiteral("/hkcu.sqlite3");
    ASSERT_TRUE(QDir().mkdir(folder));
    {
      auto store = RegistryStore::Open(made);
      ASSERT_NE(store, nullptr);
      Write(*store, kUser, QStringLiteral("Name"), QStringLiteral("Max Muster"));
    }
    {
      auto store = RegistryStore::Open(made);
      ASSERT_NE(store, nullptr);
      Write(*store, kRecord, QStringLiteral("Time"), QStringLiteral("00:10:00:00"));
      // Copying while this second store is still open captures the -wal and -shm files beside the
      // main file. The copied main file is missing the "Time" record, which lives only in the log.
      if (c.logMode) {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
          ASSERT_TRUE(QFile::copy(made + suffix, path + suffix));
          ASSERT_TRUE(user->Own(path + suffix));
          ChangeMode(path + suffix, suffix.isEmpty() ? c.fileMode : c.logMode);
        }
      }
    }
    // For a clean end the copy is made after the store has closed, so only the main file travels.
    if (!c.logMode) {
      ASSERT_TRUE(QFile::copy(made, path));
      ASSERT_TRUE(user->Own(path));
      ChangeMode(path, c.fileMode);
    }
    // The folder's owner and mode are set last, because the files had to be copied into it first.
    ASSERT_TRUE(user->Own(folder));
    ChangeMode(folder, c.folderMode);
    const QStringList before = Snapshot(folder);

    QProcess process;
    user->RunAs(process);
    const QString userKey = kUser + QLatin1Char('|');
    // Each argument after "may-write" is one request, and each request prints one line. A read
    // prints the value or the name, and a write prints "done".
    process.start(client, {path, QStringLiteral("may-write"),
                           // What is stored.
                           QStringLiteral("get|") + userKey + QStringLiteral("Name"), QStringLiteral("keys|") + kDVDs,
                           QStringLiteral("get|") + kRecord + QStringLiteral("|Time"),
                           // Every kind of write.
                           QStringLiteral("save|") + userKey + QStringLiteral("Name|Erika Mustermann"),
                           QStringLiteral("save|Software\\Neu|x|1"),
                           QStringLiteral("delete-value|") + kRecord + QStringLiteral("|Time"),
                           QStringLiteral("delete-key|") + kRecord,
                           // Still what was stored.
                           QStringLiteral("get|") + userKey + QStringLiteral("Name"), QStringLiteral("keys|") + kDVDs,
                           QStringLiteral("get|") + kRecord + QStringLiteral("|Time"),
                           QStringLiteral("get|Software\\Neu|x")});
    if (!process.waitForStarted()) {
      // The folder is made writable again before skipping, so the temporary folder can still be
      // removed.
      ChangeMode(folder, 0700);
      GTEST_SKIP() << "the store client cannot be started as the unprivileged user: "
                   << process.errorString().toStdString();
    }
    ASSERT_TRUE(process.waitForFinished(60000));
    // This runs before any assertion that could end the case, so cleanup works even when a check
    // below fails.
    ChangeMode(folder, 0700);  // so that the folder can be removed
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    ASSERT_EQ(process.exitCode(), 0) << errors.toStdString();

    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.isEmpty());
    // If the first line differs from mayWrite, this user was able to write despite the modes, and
    // nothing here can be judged.
    if (lines[0] != QLatin1String(c.mayWrite)) {
      GTEST_SKIP() << "this user may write what is read-only (" << lines[0].toStdString()
                   << "), so a read-only store cannot be arranged";
    }
    // There are thirteen lines: mayWrite, three reads, four "done", then the same three reads
    // unchanged. The read of "Software\Neu|x" gives an empty line because the save never stuck,
    // and the trailing newline gives the final empty string.
    EXPECT_THAT(lines, ElementsAreArray({QString::fromLatin1(c.mayWrite), QStringLiteral("Max Muster"),
                                         QStringLiteral("0815"), QStringLiteral("00:10:00:00"), QStringLiteral("done"),
                                         QStringLiteral("done"), QStringLiteral("done"), QStringLiteral("done"),
                                         QStringLiteral("Max Muster"), QStringLiteral("0815"),
                                         QStringLiteral("00:10:00:00"), QString(), QString()}));
    EXPECT_EQ(errors.count(QStringLiteral("changes are not kept")), 1) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("moved aside"))) << errors.toStdString();
    EXPECT_EQ(Snapshot(folder), before) << "files, bytes and modes unchanged";
  }
}

}  // namespace
}  // namespace vvz
