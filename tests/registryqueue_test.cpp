#include "platform/registryqueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "core/store/registry.h"
#include "platform/environment.h"
#include "support/storedump.h"

namespace vvz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

RegValue Sz(const char* text) { return {RegType::Sz, QByteArray(text)}; }

// A store in memory that another program can hold: while `busy`, every call
// fails as busy. Its writes are logged in the order they reach it.
class HeldStore final : public RegistryStore {
 public:
  bool busy = false;
  QStringList written;
  std::map<QString, RegValue> values;  // "path|name", lower case

  std::optional<RegKey> OpenKey(const QString& path) override {
    if (Refuse()) return std::nullopt;
    if (!keys_.contains(path.toLower())) return std::nullopt;
    return RegKey{path};
  }
  std::optional<RegKey> CreateKey(const QString& path) override {
    if (Refuse()) return std::nullopt;
    keys_.insert(path.toLower(), true);
    return RegKey{path};
  }
  std::optional<RegValue> QueryValue(const RegKey& key, const QString& name) override {
    if (Refuse()) return std::nullopt;
    const auto it = values.find(Id(key.path, name));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  bool SetValue(const RegKey& key, const QString& name, const RegValue& value) override {
    if (Refuse()) return false;
    values[Id(key.path, name)] = value;
    written << Id(key.path, name) + QLatin1Char('=') + QString::fromUtf8(value.data);
    return true;
  }
  bool DeleteValue(const RegKey& key, const QString& name) override {
    if (Refuse()) return false;
    written << QStringLiteral("delete ") + Id(key.path, name);
    return values.erase(Id(key.path, name)) == 1;
  }
  bool DeleteKey(const QString&) override { return !Refuse(); }
  std::optional<QString> EnumKey(const RegKey&, int, int) override { return std::nullopt; }
  bool Busy() const override { return busy_; }

 private:
  static QString Id(const QString& path, const QString& name) { return (path + QLatin1Char('|') + name).toLower(); }
  bool Refuse() {
    busy_ = busy;
    return busy;
  }
  bool busy_ = false;
  QMap<QString, bool> keys_;
};

// While the store is held, writes are acknowledged at once and read back as
// written; once it is free they reach it in order, only the last value of
// each name, and nothing acknowledged is lost.
TEST(QueuedRegistryStore, WritesWaitWhileTheStoreIsHeldAndReachItInOrderWithTheLastValueOfEachName) {
  auto inner = std::make_unique<HeldStore>();
  HeldStore& held = *inner;
  testing::internal::CaptureStderr();
  QueuedRegistryStore store(std::move(inner), QStringLiteral("the-store"));
  const RegKey record = *store.CreateKey(QStringLiteral("DVDs\\4711"));
  ASSERT_TRUE(store.SetValue(record, QStringLiteral("Playing Count"), Sz("1")));

  held.busy = true;
  const RegKey promised = *store.CreateKey(QStringLiteral("DVDs\\0815"));
  for (int tick = 1; tick <= 50; ++tick) {
    const QByteArray n = QByteArray::number(tick);
    EXPECT_TRUE(store.SetValue(record, QStringLiteral("Time"), {RegType::Sz, "00:00:" + n}));
    EXPECT_TRUE(store.SetValue(record, QStringLiteral("Title"), {RegType::Sz, n}));
    EXPECT_TRUE(store.SetValue(promised, QStringLiteral("Time"), {RegType::Sz, n}));
  }
  EXPECT_TRUE(store.DeleteValue(record, QStringLiteral("Playing Count")));
  EXPECT_EQ(store.Waiting(), 4);
  EXPECT_EQ(store.QueryValue(record, QStringLiteral("time"))->data, QByteArray("00:00:50"));
  EXPECT_EQ(store.QueryValueHead(record, QStringLiteral("TIME"), 5)->data, QByteArray("00:00"));
  EXPECT_FALSE(store.QueryValue(record, QStringLiteral("Playing Count")));
  EXPECT_TRUE(store.OpenKey(QStringLiteral("DVDs\\0815")));
  EXPECT_THAT(held.written, ElementsAre("dvds\\4711|playing count=1"));
  EXPECT_FALSE(store.Flush());

  held.busy = false;
  EXPECT_TRUE(store.Flush());
  EXPECT_THAT(held.written, ElementsAre("dvds\\4711|playing count=1", "dvds\\4711|time=00:00:50",
                                        "dvds\\4711|title=50", "dvds\\0815|time=50",
                                        "delete dvds\\4711|playing count"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "vevizevi: the store the-store is in use by another program; changes wait and are written when it is "
            "free\n");
}

// At the end, what the store never took is named on stderr.
TEST(QueuedRegistryStore, WhatCouldNotBeWrittenByTheEndIsSaid) {
  auto inner = std::make_unique<HeldStore>();
  inner->busy = true;
  testing::internal::CaptureStderr();
  {
    QueuedRegistryStore store(std::move(inner), QStringLiteral("the-store"), 0);
    const RegKey key = *store.CreateKey(QStringLiteral("Software"));
    EXPECT_TRUE(store.SetValue(key, QStringLiteral("Name"), Sz("Max")));
    EXPECT_TRUE(store.SetValue(key, QStringLiteral("Name"), Sz("Moritz")));
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_THAT(said, HasSubstr("vevizevi: the store the-store stayed in use by another program; these changes were "
                              "not kept: Software|Name\n"));
}

// --- Another program holding the store file --------------------------------------

QString ToolPath(const char* name) {
  const QString dir = qEnvironmentVariable("VVZ_TOOLS_DIR", QStringLiteral(VVZ_BINARY_DIR "/tests"));
  return dir + QLatin1Char('/') + QLatin1String(name);
}

// Starts a program that holds the store until its standard input closes.
bool Hold(QProcess& locker, const QString& path, const char* how) {
  locker.start(ToolPath("store_locker"), {path, QLatin1String(how)});
  return locker.waitForStarted() && locker.waitForReadyRead(30000) && locker.readLine().trimmed() == "locked";
}

void Release(QProcess& locker) {
  locker.closeWriteChannel();
  EXPECT_TRUE(locker.waitForFinished(30000));
  EXPECT_EQ(locker.exitCode(), 0) << locker.readAllStandardError().toStdString();
}

const QString kRecord = QStringLiteral("Software\\DVDs\\4711");

// While a film plays another program holds the store: the status loop's
// writes do not wait for it, read back as written, and reach the file once
// it is free.
TEST(RegistryStoreHeld, WritesWhileAnotherProgramHoldsTheStoreReachItWhenItIsFree) {
  for (const char* how : {"write", "exclusive"}) {
    SCOPED_TRACE(how);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hkcu.sqlite3"));
    std::unique_ptr<RegistryStore> store = RegistryStore::Open(path);
    ASSERT_NE(store, nullptr);
    Env().hkcu = store.get();
    SaveRegString(HKEY_CURRENT_USER, kRecord, QStringLiteral("Time"), QStringLiteral("00:00:00:00"));

    QProcess locker;
    ASSERT_TRUE(Hold(locker, path, how));
    testing::internal::CaptureStderr();
    for (int tick = 1; tick <= 20; ++tick) {
      SaveRegString(HKEY_CURRENT_USER, kRecord, QStringLiteral("Time"), QStringLiteral("00:00:%1:00").arg(tick));
      SaveRegString(HKEY_CURRENT_USER, kRecord, QStringLiteral("Title"), QString::number(tick));
    }
    DeleteRegValue(HKEY_CURRENT_USER, kRecord, QStringLiteral("Date Time"));
    EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, kRecord, QStringLiteral("Time"), QString()),
              QStringLiteral("00:00:20:00"));
    {
      // Others still read the file: the writes have not waited for the lock.
      EXPECT_THAT(SqlRows(path, QStringLiteral("SELECT data FROM value WHERE name = 'Time'")),
                  ElementsAre("00:00:00:00"));
    }
    Release(locker);
    auto* queued = dynamic_cast<QueuedRegistryStore*>(store.get());
    ASSERT_NE(queued, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return queued->Waiting() == 0; }, 10000));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("is in use by another program"));
    EXPECT_THAT(SqlRows(path, QStringLiteral("SELECT name, CAST(data AS TEXT) FROM value ORDER BY name")),
                ElementsAre("Time|00:00:20:00", "Title|20"));
    Env().hkcu = nullptr;
  }
}

// A start while another program holds the store: under its write lock the
// store is read at once; locked for that program alone, the start waits,
// says so, and then reads what is stored, never starting without it.
TEST(RegistryStoreHeld, AStartWaitsForAStoreThatAnotherProgramHoldsAlone) {
  for (const char* how : {"write", "exclusive", "alone"}) {
    SCOPED_TRACE(how);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hkcu.sqlite3"));
    {
      std::unique_ptr<RegistryStore> store = RegistryStore::Open(path);
      Env().hkcu = store.get();
      SaveRegString(HKEY_CURRENT_USER, QStringLiteral("Software\\User Information"), QStringLiteral("Name"),
                    QStringLiteral("Max Muster"));
      Env().hkcu = nullptr;
    }
    QProcess locker;
    ASSERT_TRUE(Hold(locker, path, how));
    QProcess client;
    client.start(ToolPath("store_client"), {path, QStringLiteral("get|Software\\User Information|Name")});
    ASSERT_TRUE(client.waitForStarted());
    const bool alone = QLatin1String(how) == QLatin1String("alone");
    if (alone) {
      client.setReadChannel(QProcess::StandardError);
      ASSERT_TRUE(client.waitForReadyRead(30000));
      EXPECT_THAT(client.readAllStandardError().toStdString(),
                  HasSubstr("is in use by another program; waiting until it is free"));
      EXPECT_EQ(client.readAllStandardOutput(), QByteArray()) << "nothing read before the store is free";
      Release(locker);
    }
    ASSERT_TRUE(client.waitForFinished(30000));
    EXPECT_EQ(client.readAllStandardOutput(), QByteArray("Max Muster\n"));
    if (!alone) {
      EXPECT_EQ(client.readAllStandardError(), QByteArray());
      Release(locker);
    }
  }
}

}  // namespace
}  // namespace vvz
