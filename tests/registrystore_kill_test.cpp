// A writer killed with SIGKILL at any moment leaves a store that opens, is
// whole, and holds every write that had returned.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <random>
#include <thread>

#include "platform/registrystore.h"
#include "support/storedump.h"

static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vvz {
namespace {

QString ToolPath(const char* name) {
  const QString dir = qEnvironmentVariable("VVZ_TOOLS_DIR", QStringLiteral(VVZ_BINARY_DIR "/tests"));
  return dir + QLatin1Char('/') + QLatin1String(name);
}

// The numbers the writer printed: complete lines only.
std::vector<long long> Acknowledged(const QByteArray& output) {
  std::vector<long long> numbers;
  const qsizetype end = output.lastIndexOf('\n');
  if (end < 0) return numbers;
  for (const QByteArray& line : output.left(end).split('\n')) numbers.push_back(line.toLongLong());
  return numbers;
}

// Finds value n where the writer puts it; the first number missing, or -1.
long long FirstMissing(RegistryStore& store, const std::vector<long long>& numbers) {
  for (const long long n : numbers) {
    const auto key = store.OpenKey(QStringLiteral("Software\\Kill\\Batch %1").arg(n / 16));
    const auto value = key ? store.QueryValue(*key, QStringLiteral("Value %1").arg(n)) : std::nullopt;
    if (!value || value->data != QByteArray::number(n)) return n;
  }
  return -1;
}

TEST(RegistryStoreKill, EveryReturnedWriteSurvivesAKillAtAnyMoment) {
  const QString writerPath = ToolPath("store_writer");
  ASSERT_TRUE(QFileInfo(writerPath).isExecutable()) << writerPath.toStdString();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hkcu.sqlite3"));

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);

  std::vector<long long> all;
  long long next = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    QProcess writer;
    writer.start(writerPath, {path, QString::number(next)});
    ASSERT_TRUE(writer.waitForStarted());
    // Every fifth round dies while the writer opens (or creates) the store;
    // the others while it writes.
    const bool whileOpening = round % 5 == 0;
    if (!whileOpening) writer.waitForReadyRead(5000);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, whileOpening ? 20'000 : 40'000)(random)));
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(5000));
    ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << writer.readAllStandardError().toStdString();

    const std::vector<long long> acked = Acknowledged(writer.readAllStandardOutput());
    all.insert(all.end(), acked.begin(), acked.end());
    if (!acked.empty()) next = acked.back() + 1;
    if (!QFileInfo::exists(path)) continue;  // killed before the file was made

    // The file as the kill left it.
    QString error;
    EXPECT_THAT(SqlRows(path, QStringLiteral("PRAGMA integrity_check"), &error), testing::ElementsAre("ok"))
        << error.toStdString();

    testing::internal::CaptureStderr();
    auto store = RegistryStore::Open(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*broken*")}), QStringList());
    ASSERT_EQ(FirstMissing(*store, acked), -1);
    if (!all.empty()) {
      // "Last" is written after each value: at most one write ahead of the
      // last number printed.
      const auto counter = store->OpenKey(QStringLiteral("Software\\Kill"));
      ASSERT_TRUE(counter);
      const auto last = store->QueryValue(*counter, QStringLiteral("Last"));
      ASSERT_TRUE(last);
      EXPECT_THAT(last->data.toLongLong(), testing::AnyOf(all.back(), all.back() + 1));
    }
  }

  auto store = RegistryStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(FirstMissing(*store, all), -1);
  EXPECT_GT(all.size(), 100u) << "the writer should have got well under way";
}

}  // namespace
}  // namespace vvz
