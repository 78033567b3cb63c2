/*
 * Exercises RegistryStore, a registry of keys and typed values kept in one SQLite file, through
 * its public calls and by reading the file directly. The StoreTest fixture opens a fresh store in
 * a temporary folder for each test and can close and reopen it. SqlRows reads raw rows, joined
 * with '|', and DumpStore reads a whole dump, so the tests can check what actually reached the
 * file. Later tests hand Open damaged, foreign or altered files and check which it keeps and which
 * it moves aside before starting fresh. The last tests check the file modes given to the store,
 * its logs and its folders.
 */
#include "platform/registrystore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/storedump.h"

static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vvz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Text values are stored as their bare UTF-8 bytes; the round-trip test checks the stored hex.
RegValue Sz(const QString& text) { return RegValue{RegType::Sz, text.toUtf8()}; }

class StoreTest : public ::testing::Test {
 protected:
  // An ASSERT failing in SetUp stops the test before its body runs, so every body may rely on a
  // valid store.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    store = RegistryStore::Open(Path());
    ASSERT_NE(store, nullptr);
  }

  QString Path() const { return dir.filePath(QStringLiteral("hkcu.sqlite3")); }

  // The first store is destroyed before the second opens, as at the end of one run and the start
  // of the next. The two connections never overlap.
  void Reopen() {
    store.reset();
    store = RegistryStore::Open(Path());
    ASSERT_NE(store, nullptr);
  }

  // On failure this records a non-fatal failure and returns a default RegKey. The test carries on
  // with a handle that names no key.
  RegKey Create(const QString& path) {
    const auto key = store->CreateKey(path);
    EXPECT_TRUE(key) << path.toStdString();
    return key.value_or(RegKey{});
  }

  // The subkey names of a key by index, up to the first failing index.
  QStringList Subkeys(const QString& path, int bufferSize = 255) {
    QStringList names;
    const auto key = store->OpenKey(path);
    if (!key) return names;
    for (int i = 0;; ++i) {
      const auto name = store->EnumKey(*key, i, bufferSize);
      if (!name) return names;
      names << *name;
    }
  }

  QTemporaryDir dir;
  std::unique_ptr<RegistryStore> store;
};

// The schema text is compared exactly, spacing and SQL comments included. The two autoindexes come
// from the PRIMARY KEY clauses and have NULL sql.
TEST_F(StoreTest, FileHasExactlyTheStoreSchemaInWalMode) {
  Create(QStringLiteral("Software"));
  const QStringList schema =
      SqlRows(Path(), QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"));
  EXPECT_THAT(schema,
              ElementsAre(
                  "table|key|key|CREATE TABLE key   (path TEXT PRIMARY KEY COLLATE NOCASE)",
                  "index|sqlite_autoindex_key_1|key|NULL", "index|sqlite_autoindex_value_1|value|NULL",
                  "table|value|value|"
                  "CREATE TABLE value (path TEXT NOT NULL COLLATE NOCASE REFERENCES key(path) ON DELETE CASCADE,\n"
                  "                    name TEXT NOT NULL COLLATE NOCASE,  -- '' is the key's unnamed default "
                  "value\n"
                  "                    type INTEGER NOT NULL,              -- 1 REG_SZ, 2 REG_EXPAND_SZ, 3 "
                  "REG_BINARY, 4 REG_DWORD\n"
                  "                    data BLOB NOT NULL,                 -- REG_SZ: the text as UTF-8, "
                  "without a terminating NUL\n"
                  "                    PRIMARY KEY (path, name))"));
  // SqlRows opens its own connection, so the WAL journal mode it reads is stored in the file, not
  // just set on the store's connection.
  EXPECT_THAT(SqlRows(Path(), QStringLiteral("PRAGMA journal_mode")), ElementsAre("wal"));
}

TEST_F(StoreTest, CreateKeyCreatesEveryMissingKeyAboveAndOpenKeyNeedsAnExistingOne) {
  EXPECT_FALSE(store->OpenKey(QStringLiteral("Software")));
  Create(QStringLiteral("Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs\\0815"));
  // One CreateKey on a five-part path writes five rows, one per ancestor and the key itself.
  // Ordering by length lists them from the top down.
  EXPECT_THAT(SqlRows(Path(), QStringLiteral("SELECT path FROM key ORDER BY length(path)")),
              ElementsAre("Software", "Software\\Vandrel Soft", "Software\\Vandrel Soft\\Vevizevi RAR Avarud",
                          "Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs",
                          "Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs\\0815"));

  const QStringList before = DumpStore(Path());
  Create(QStringLiteral("Software\\Vandrel Soft"));
  EXPECT_EQ(DumpStore(Path()), before) << "creating an existing key changes nothing";

  EXPECT_TRUE(store->OpenKey(QStringLiteral("Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs")));
  EXPECT_FALSE(store->OpenKey(QStringLiteral("Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs\\0816")));
  // "Vandrel Soft" exists only as a child of "Software". Without its full path from the root it
  // names no key.
  EXPECT_FALSE(store->OpenKey(QStringLiteral("Vandrel Soft"))) << "paths start at the root";
}

TEST_F(StoreTest, MalformedPathsNameNoKey) {
  Create(QStringLiteral("A\\B"));
  const QStringList before = DumpStore(Path());
  // The paths are empty, with a leading separator, with a trailing separator, with a doubled
  // separator, and a lone separator. None may create, open or delete anything.
  for (const QString& path : {QStringLiteral(""), QStringLiteral("\\A"), QStringLiteral("A\\"),
                             QStringLiteral("A\\\\B"), QStringLiteral("\\")}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_FALSE(store->CreateKey(path));
    EXPECT_FALSE(store->OpenKey(path));
    EXPECT_FALSE(store->DeleteKey(path));
  }
  EXPECT_EQ(DumpStore(Path()), before);
}

TEST_F(StoreTest, KeysAndValueNamesCompareWithoutCaseAndKeepTheCaseFirstWritten) {
  const RegKey key = Create(QStringLiteral("Software\\Vandrel Soft\\Größe"));
  ASSERT_TRUE(store->SetValue(key, QStringLiteral("Fensterhöhe"), Sz(QStringLiteral("9825"))));

  // The spellings differ only in letter case, including the non-ASCII Ö. The upper-case spelling
  // keeps ß as it is.
  for (const QString& spelling : {QStringLiteral("Software\\Vandrel Soft\\Größe"),
                                 QStringLiteral("SOFTWARE\\VANDREL SOFT\\GRÖßE"),
                                 QStringLiteral("software\\vandrel soft\\größe")}) {
    SCOPED_TRACE(spelling.toStdString());
    const auto opened = store->OpenKey(spelling);
    ASSERT_TRUE(opened);
    // OpenKey returns the path as it was first written, whatever spelling was asked for.
    EXPECT_EQ(opened->path, QStringLiteral("Software\\Vandrel Soft\\Größe"));
    for (const QString& name : {QStringLiteral("Fensterhöhe"), QStringLiteral("FENSTERHÖHE"),
                               QStringLiteral("fensterHÖHE")}) {
      const auto value = store->QueryValue(*opened, name);
      ASSERT_TRUE(value) << name.toStdString();
      EXPECT_EQ(value->data, QByteArray("9825"));
    }
  }
  // Case folding does not spell "ö" as "o" or "ß" as "ss", so these names match nothing.
  EXPECT_FALSE(store->OpenKey(QStringLiteral("Software\\Vandrel Soft\\Grosse")));
  EXPECT_FALSE(store->QueryValue(key, QStringLiteral("Fensterhohe")));

  // Writing under another spelling finds the existing key and value.
  const RegKey child = Create(QStringLiteral("SOFTWARE\\vandrel soft\\GRÖßE\\Neu"));
  // The new child hangs under the existing key's first-written spelling. No second parent row is
  // made.
  EXPECT_EQ(child.path, QStringLiteral("Software\\Vandrel Soft\\Größe\\Neu"));
  ASSERT_TRUE(store->SetValue(child, QStringLiteral("x"), Sz(QStringLiteral("1"))));
  // This overwrites the existing value through another spelling. The name stays "Fensterhöhe" and
  // only the data becomes 4711, as the query below shows.
  ASSERT_TRUE(store->SetValue(key, QStringLiteral("FENSTERHÖHE"), Sz(QStringLiteral("4711"))));
  EXPECT_THAT(SqlRows(Path(), QStringLiteral("SELECT path FROM key ORDER BY length(path)")),
              ElementsAre("Software", "Software\\Vandrel Soft", "Software\\Vandrel Soft\\Größe",
                          "Software\\Vandrel Soft\\Größe\\Neu"));
  EXPECT_THAT(SqlRows(Path(), QStringLiteral("SELECT path, name, CAST(data AS TEXT) FROM value "
                                             "WHERE name <> 'x'")),
              ElementsAre("Software\\Vandrel Soft\\Größe|Fensterhöhe|4711"));
}

TEST_F(StoreTest, SubkeysEnumerateDirectChildrenInCaseInsensitiveOrder) {
  // Root2, Rootx and Roos share leading letters with Root but are not its children. The deep paths
  // make Root's children beta and Delta without listing the grandchildren.
  for (const QString& path : {QStringLiteral("Root\\beta\\deep"), QStringLiteral("Root\\Alpha"),
                             QStringLiteral("Root\\Äpfel"), QStringLiteral("Root\\gamma"),
                             QStringLiteral("Root\\Delta\\x\\y"), QStringLiteral("Root2\\zzz"),
                             QStringLiteral("Rootx"), QStringLiteral("Roos\\aaa")}) {
    Create(path);
  }
  ASSERT_TRUE(store->SetValue(Create(QStringLiteral("Root")), QStringLiteral("Running Time"),
                              Sz(QStringLiteral("12"))));

  // Only the five direct children appear, sorted without case: Alpha, beta, Delta, gamma. Äpfel
  // sorts after the ASCII letters. The value on Root is not a subkey.
  EXPECT_THAT(Subkeys(QStringLiteral("Root")), ElementsAre("Alpha", "beta", "Delta", "gamma", "Äpfel"));
  EXPECT_THAT(Subkeys(QStringLiteral("ROOT\\DELTA")), ElementsAre("x"));
  EXPECT_THAT(Subkeys(QStringLiteral("Root\\Alpha")), ElementsAre());
  EXPECT_THAT(Subkeys(QStringLiteral("Missing")), ElementsAre());
  const auto root = store->OpenKey(QStringLiteral("Root"));
  ASSERT_TRUE(root);
  // A negative index gives nothing. Index 4 is the fifth name.
  EXPECT_FALSE(store->EnumKey(*root, -1, 255));
  EXPECT_EQ(store->EnumKey(*root, 4, 255), QStringLiteral("Äpfel"));
  // Texts that first differ inside a letter of two bytes ("Ä" C3 84, "ä" C3 A4) still compare by letters.
  const auto apples = store->OpenKey(QStringLiteral("Root\\äPFEL"));
  ASSERT_TRUE(apples);
  EXPECT_EQ(apples->path, QStringLiteral("Root\\Äpfel"));
  EXPECT_FALSE(store->OpenKey(QStringLiteral("Root\\Üpfel")));
}

// Indexes are resolved against the store as it is at each call. After B at 0, adding C puts C at
// 1. Deleting D and adding E elsewhere puts E at 2, and index 3 ends the walk.
TEST_F(StoreTest, AnEnumerationSeesEveryChangeMadeWhileItWalks) {
  Create("Root\\B");
  Create("Root\\D");
  const RegKey root = Create("Root");
  EXPECT_EQ(store->EnumKey(root, 0, 255), "B");
  // A key added by this connection, then one by another: each shows at once.
  Create("Root\\C");
  EXPECT_EQ(store->EnumKey(root, 1, 255), "C");
  {
    // The other connection is closed at the end of this block, before the next EnumKey reads.
    auto other = RegistryStore::Open(Path());
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->DeleteKey("Root\\D"));
    ASSERT_TRUE(other->CreateKey("Root\\E"));
  }
  EXPECT_EQ(store->EnumKey(root, 2, 255), "E");
  EXPECT_EQ(store->EnumKey(root, 3, 255), std::nullopt);
}

TEST_F(StoreTest, ASubkeyNameMustLeaveRoomForANulInTheBuffer) {
  struct Case {
    QString name;
    int bufferSize;
    bool fits;
  };
  // A name fits only if its length plus one is at most bufferSize. For example, 254 characters fit
  // in 255 but 255 do not. The 254 "ö" fit although they take 508 UTF-8 bytes. "a" in a buffer of
  // 1 has no room left for the NUL.
  const Case cases[] = {
      {QString(254, QLatin1Char('n')), 255, true}, {QString(255, QLatin1Char('n')), 255, false},
      {QString(254, QChar(0x00F6)), 255, true},  // characters count, not UTF-8 bytes
      {QStringLiteral("ab"), 3, true},            {QStringLiteral("abc"), 3, false},
      {QStringLiteral("a"), 1, false},
  };
  // Each case gets its own parent, so index 0 always names that case's key.
  int parents = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name.size() << " characters, buffer " << c.bufferSize);
    const QString parent = QStringLiteral("Parent %1").arg(++parents);
    Create(parent + QLatin1Char('\\') + c.name);
    const auto key = store->OpenKey(parent);
    ASSERT_TRUE(key);
    const auto name = store->EnumKey(*key, 0, c.bufferSize);
    EXPECT_EQ(name.has_value(), c.fits);
    if (name) {
      EXPECT_EQ(*name, c.name);
    }
  }

  // A name too long ends the enumeration there.
  Create(QStringLiteral("Long\\a"));
  // "b" followed by 300 "x" is too long for 255. Enumeration stops at index 1 and "c" is never
  // listed.
  Create(QStringLiteral("Long\\b") + QString(300, QLatin1Char('x')));
  Create(QStringLiteral("Long\\c"));
  EXPECT_THAT(Subkeys(QStringLiteral("Long")), ElementsAre("a"));
}

TEST_F(StoreTest, DeletingAKeyTakesItsValuesButNeverAKeyWithSubkeys) {
  const RegKey dvds = Create(QStringLiteral("Lib\\DVDs"));
  const RegKey record = Create(QStringLiteral("Lib\\DVDs\\0815"));
  // Lib\DVDs2 only shares leading letters with Lib\DVDs, so it must not count as a subkey of
  // Lib\DVDs.
  Create(QStringLiteral("Lib\\DVDs2\\child"));  // shares the first letters only
  ASSERT_TRUE(store->SetValue(dvds, QStringLiteral("Running Time"), Sz(QStringLiteral("90"))));
  ASSERT_TRUE(store->SetValue(record, QStringLiteral("Time"), Sz(QStringLiteral("00:10:00:00"))));
  ASSERT_TRUE(store->SetValue(record, QString(), Sz(QStringLiteral("Film"))));

  const QStringList before = DumpStore(Path());
  // Each refused delete leaves the dump exactly as before, the values of Lib\DVDs included.
  EXPECT_FALSE(store->DeleteKey(QStringLiteral("Lib\\DVDs"))) << "it has a subkey";
  EXPECT_FALSE(store->DeleteKey(QStringLiteral("Lib")));
  EXPECT_FALSE(store->DeleteKey(QStringLiteral("Lib\\DVDs\\4711"))) << "missing";
  EXPECT_EQ(DumpStore(Path()), before);

  // Delete matches the path without case. The key's values go with it, the unnamed default value
  // included, as the zero count shows.
  EXPECT_TRUE(store->DeleteKey(QStringLiteral("LIB\\dvds\\0815")));
  EXPECT_FALSE(store->OpenKey(QStringLiteral("Lib\\DVDs\\0815")));
  EXPECT_THAT(SqlRows(Path(), QStringLiteral("SELECT count(*) FROM value WHERE path = 'Lib\\DVDs\\0815'")),
              ElementsAre("0"));
  // A handle to the deleted key writes nothing and brings nothing back.
  EXPECT_FALSE(store->SetValue(record, QStringLiteral("Time"), Sz(QStringLiteral("00:11:00:00"))));
  EXPECT_FALSE(store->QueryValue(record, QStringLiteral("Time")));
  EXPECT_FALSE(store->OpenKey(QStringLiteral("Lib\\DVDs\\0815")));

  // Lib\DVDs can be deleted once its only subkey is gone, even though Lib\DVDs2\child still
  // exists.
  EXPECT_TRUE(store->DeleteKey(QStringLiteral("Lib\\DVDs"))) << "now without subkeys";
  EXPECT_TRUE(store->OpenKey(QStringLiteral("Lib\\DVDs2\\child")));
  EXPECT_THAT(Subkeys(QStringLiteral("Lib")), ElementsAre("DVDs2"));
}

TEST_F(StoreTest, ValuesOfEveryTypeReadBackUnchangedAfterARestart) {
  struct Case {
    const char* name;
    RegValue value;
  };
  // The cases cover non-ASCII text, an empty text and a NUL inside the text (7 bytes kept). They
  // also cover an expandable string, binary bytes with 0x00 and 0xff, and a 4-byte dword, each
  // compared byte for byte after the reopen.
  const Case cases[] = {
      {"text", Sz(QStringLiteral("Größe 9825 – 日本語 🎬"))},
      {"empty", Sz(QString())},
      {"inner NUL", RegValue{RegType::Sz, QByteArray("abc\0def", 7)}},
      {"expand", RegValue{RegType::ExpandSz, QByteArray("%HOME%\\x")}},
      {"binary", RegValue{RegType::Binary, QByteArray("\x00\xff\x10", 3)}},
      {"dword", RegValue{RegType::Dword, QByteArray("\x2a\x00\x00\x00", 4)}},
  };
  const RegKey key = Create(QStringLiteral("Types"));
  for (const Case& c : cases) ASSERT_TRUE(store->SetValue(key, QString::fromUtf8(c.name), c.value)) << c.name;
  ASSERT_TRUE(store->SetValue(key, QString(), Sz(QStringLiteral("default"))));

  // Reopening proves the values were read from the file, not from anything the first connection
  // kept.
  Reopen();
  const auto reopened = store->OpenKey(QStringLiteral("Types"));
  ASSERT_TRUE(reopened);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto value = store->QueryValue(*reopened, QString::fromUtf8(c.name));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, c.value.type);
    EXPECT_EQ(value->data, c.value.data);
  }
  EXPECT_EQ(store->QueryValue(*reopened, QString())->data, QByteArray("default"));
  // The empty name is the default value. A single space is a different name, and no value has it.
  EXPECT_FALSE(store->QueryValue(*reopened, QStringLiteral(" "))) << "the default value is the empty name only";

  // Texts are stored as bare UTF-8, without a terminating NUL.
  EXPECT_THAT(SqlRows(Path(), QStringLiteral("SELECT type, hex(data) FROM value WHERE name = 'text'")),
              ElementsAre(QStringLiteral("1|") +
                          QString::fromLatin1(QStringLiteral("Größe 9825 – 日本語 🎬").toUtf8().toHex().toUpper())));
}

TEST_F(StoreTest, WritingAValueReplacesItsTypeAndDataAndDeletingNeedsAnExistingValue) {
  const RegKey key = Create(QStringLiteral("K"));
  // "v" and "V" are the same name. The second write replaces the Dword with an Sz rather than
  // adding a value.
  ASSERT_TRUE(store->SetValue(key, QStringLiteral("v"), RegValue{RegType::Dword, QByteArray(4, '\0')}));
  ASSERT_TRUE(store->SetValue(key, QStringLiteral("V"), Sz(QStringLiteral("text"))));
  const auto value = store->QueryValue(key, QStringLiteral("v"));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, RegType::Sz);
  EXPECT_EQ(value->data, QByteArray("text"));

  EXPECT_FALSE(store->DeleteValue(key, QStringLiteral("missing")));
  EXPECT_TRUE(store->DeleteValue(key, QStringLiteral("V")));
  EXPECT_FALSE(store->QueryValue(key, QStringLiteral("v")));
  // Once deleted, the value is gone under either spelling, and deleting it again fails.
  EXPECT_FALSE(store->DeleteValue(key, QStringLiteral("v")));
  EXPECT_TRUE(store->OpenKey(QStringLiteral("K"))) << "the key stays";
}

TEST(RegistryStorePath, FollowsXdgConfigHome) {
  // The environment is saved first and restored after the loop. Only EXPECTs run in between, so a
  // failing case cannot skip the restore.
  const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
  const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", "/home/tester");
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* path;
  };
  // An absolute XDG_CONFIG_HOME is used, with any trailing slash dropped. Unset, empty or relative
  // values fall back to HOME plus ".config".
  const Case cases[] = {
      {"/srv/cfg", "/srv/cfg/vevizevi/hkcu.sqlite3"},
      {"/srv/cfg/", "/srv/cfg/vevizevi/hkcu.sqlite3"},
      {nullptr, "/home/tester/.config/vevizevi/hkcu.sqlite3"},
      {"", "/home/tester/.config/vevizevi/hkcu.sqlite3"},
      {"relative/cfg", "/home/tester/.config/vevizevi/hkcu.sqlite3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    if (c.xdg) {
      qputenv("XDG_CONFIG_HOME", c.xdg);
    } else {
      qunsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(RegistryStore::DefaultPath(), QString::fromLatin1(c.path));
  }
  if (hadXdg) {
    qputenv("XDG_CONFIG_HOME", savedXdg);
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
  qputenv("HOME", savedHome);
}

TEST(RegistryStoreOpen, CreatesTheFolderAndAnEmptyFileBecomesAStore) {
  QTemporaryDir dir;
  const QString nested = dir.filePath(QStringLiteral("config/vevizevi/hkcu.sqlite3"));
  // Both missing folders above the file are created by Open itself.
  EXPECT_NE(RegistryStore::Open(nested), nullptr);
  EXPECT_TRUE(QFileInfo(nested).isFile());

  // An empty file holds nothing to keep: it is taken as a new store.
  const QString empty = dir.filePath(QStringLiteral("empty.sqlite3"));
  // This creates a zero-length file; the temporary QFile closes it at once.
  QFile(empty).open(QIODevice::WriteOnly);
  testing::internal::CaptureStderr();
  auto store = RegistryStore::Open(empty);
  // An empty file is not treated as damaged: Open prints nothing and moves nothing aside.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->CreateKey(QStringLiteral("A")));
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*broken*")}), QStringList());
}

// --- A file that is no readable store ------------------------------------------

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates first, so the file holds exactly these bytes. A failed open ends only this helper.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// A real store with enough data for many pages, closed.
QByteArray FilledStoreBytes() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("full.sqlite3"));
  {
    auto store = RegistryStore::Open(path);
    for (int i = 0; i < 400; ++i) {
      const auto key = store->CreateKey(QStringLiteral("Software\\DVDs\\%1").arg(i));
      store->SetValue(*key, QStringLiteral("Time"), Sz(QStringLiteral("00:%1:00:00").arg(i % 60)));
    }
  }
  return ReadAll(path);
}

// A database file made by running the statements on a new file, or on a new
// store when `onStore` is set.
QByteArray DatabaseBytes(const char* sql, bool onStore) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("other.sqlite3"));
  if (onStore) RegistryStore::Open(path);
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(path).constData(), &db);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  return ReadAll(path);
}

TEST(RegistryStoreOpen, MovesAFileThatIsNoReadableStoreAsideAndStartsAFreshOne) {
  const QByteArray filled = FilledStoreBytes();
  ASSERT_GT(filled.size(), 16 * 4096);
  QByteArray garbage(3000, '\0');
  // Fills the 3000 bytes with a fixed, repeatable pattern.
  for (int i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919) % 251);

  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"garbage", garbage},
      {"zeroed", QByteArray(8192, '\0')},
      {"truncated store", filled.left(filled.size() / 2)},
      {"store cut inside its header", filled.left(60)},
      {"store with a page zeroed", filled.left(4096 * 2) + QByteArray(4096, '\0') + filled.mid(4096 * 3)},
      {"database of another program", DatabaseBytes("CREATE TABLE settings (name TEXT, value TEXT)", false)},
      {"store with a unique index of its own", DatabaseBytes("CREATE UNIQUE INDEX byData ON value(data)", true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hkcu.sqlite3"));
    WriteAll(path, c.bytes);
    // A stale log sits beside the file to show it leaves with the file and is not applied to the
    // fresh store.
    const QByteArray staleLog = "a log that belongs to the broken file";
    WriteAll(path + QStringLiteral("-wal"), staleLog);

    testing::internal::CaptureStderr();
    auto store = RegistryStore::Open(path);
    const std::string message = testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);

    // The file and its log; SQLite may have added an index file for the log.
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("hkcu.sqlite3.broken-*")}, QDir::Files);
    ASSERT_GE(aside.size(), 2) << aside.join(QLatin1Char(' ')).toStdString();
    // entryList sorts by name, so the moved main file sorts before its own "-wal" and comes first.
    EXPECT_EQ(ReadAll(dir.filePath(aside[0])), c.bytes) << "moved aside unchanged";
    EXPECT_EQ(ReadAll(dir.filePath(aside[0] + QStringLiteral("-wal"))), staleLog) << "its log went with it";
    // The message must name both the original path and the path the file was moved to.
    EXPECT_THAT(message, HasSubstr(path.toStdString()));
    EXPECT_THAT(message, HasSubstr(dir.filePath(aside[0]).toStdString()));
    EXPECT_THAT(message, HasSubstr("moved aside"));

    // The fresh store is empty and works; opening it again moves nothing.
    EXPECT_FALSE(store->OpenKey(QStringLiteral("Software")));
    const auto key = store->CreateKey(QStringLiteral("Software\\A"));
    ASSERT_TRUE(key);
    ASSERT_TRUE(store->SetValue(*key, QStringLiteral("v"), Sz(QStringLiteral("1"))));
    // Closing and reopening must find the fresh store's key. The moved-aside list must stay the
    // same, with nothing moved a second time.
    store.reset();
    store = RegistryStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->OpenKey(QStringLiteral("Software\\A")));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*broken*")}, QDir::Files), aside);
  }
}

// The whole file is checked at a start unless it is exactly as the program
// left it at a clean end. A page damaged behind the program's back with the
// file's times put back shows which starts check: only those after a run
// that did not end cleanly, or after a change by another program.
TEST(RegistryStoreOpen, ChecksTheWholeFileOnlyWhenItIsNotAsACleanEndLeftIt) {
  struct Case {
    const char* what;
    bool cleanEnd;      // the last run closed the store
    bool timesPutBack;  // the damage leaves size and times as they were
    bool checked;
  };
  // The two cases with a clean end differ only in whether the times were put back. The last case
  // leaves the times but removes the clean note.
  const Case cases[] = {
      {"clean end, file as it was left", true, true, false},
      {"clean end, then changed by another program", true, false, true},
      {"killed, file as it was left", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hkcu.sqlite3"));
    {
      auto store = RegistryStore::Open(path);
      ASSERT_NE(store, nullptr);
      for (int i = 0; i < 400; ++i) {
        const auto key = store->CreateKey(QStringLiteral("Software\\DVDs\\%1").arg(i));
        ASSERT_TRUE(store->SetValue(*key, QStringLiteral("Time"), Sz(QStringLiteral("00:%1:00:00").arg(i % 60))));
      }
    }
    // A closed store leaves a ".clean" file beside it. Removing it makes the file look like one
    // from a run that was killed.
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral(".clean")));
    if (!c.cleanEnd) {
      ASSERT_TRUE(QFile::remove(path + QStringLiteral(".clean")));
    }

    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    ASSERT_EQ(::stat(native.constData(), &before), 0);
    {
      // Opened read-write without truncation, the file keeps its size while page 3 is overwritten
      // with zeros in place.
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.seek(4096 * 2));
      ASSERT_EQ(file.write(QByteArray(4096, '\0')), 4096);
    }
    if (c.timesPutBack) {
      // Access and modification times are set back to what stat reported before the damage. Size
      // and times then match the clean end.
      const struct timespec times[2] = {before.st_atim, before.st_mtim};
      ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
    }

    testing::internal::CaptureStderr();
    auto store = RegistryStore::Open(path);
    const std::string message = testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("*broken*")}, QDir::Files);
    // When the file is checked, the zeroed page is found, reported as damaged and moved aside.
    // When it is not checked, the damage goes unseen: no message and nothing moved.
    if (c.checked) {
      EXPECT_THAT(message, HasSubstr("damaged"));
      EXPECT_FALSE(aside.isEmpty());
    } else {
      EXPECT_EQ(message, "");
      EXPECT_EQ(aside, QStringList());
    }
    // A start leaves no note while it runs: a kill now means a check next time.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".clean")));
  }
}

// Tables written by other tools: the same layout in other words is a store,
// a layout that differs in anything SQLite sees is not. What a tool adds
// beside the store's tables, and columns the store's writes may leave out,
// keep it a store; what could refuse its writes does not.
TEST(RegistryStoreOpen, JudgesAFileByTheLayoutOfItsTablesNotByTheirText) {
  struct Case {
    const char* what;
    const char* keyTable;
    const char* valueTable;
    bool kept;
    // Most cases add nothing. An empty extra leaves an empty statement in the script below, which
    // SQLite accepts.
    const char* extra = "";
  };
  // Unlike the store's own schema text, which has extra spacing and comments, these one-line
  // tables have the same layout.
  constexpr const char* kKey = "CREATE TABLE key (path TEXT PRIMARY KEY COLLATE NOCASE)";
  constexpr const char* kValue =
      "CREATE TABLE value (path TEXT NOT NULL COLLATE NOCASE REFERENCES key(path) ON DELETE CASCADE, "
      "name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (path, name))";
  const Case cases[] = {
      {"one line, no comments", kKey, kValue, true},
      {"other case, spacing and quoting",
       "create table \"KEY\"(\n\tPATH text primary key collate nocase\n)",
       "CREATE TABLE [Value](Path text not null collate NoCase references Key ( Path ) on delete cascade,\n"
       "  /* a comment */ NAME TEXT NOT NULL COLLATE NOCASE, Type integer NOT NULL, Data blob NOT NULL,\n"
       "  primary key(PATH,NAME))",
       true},
      {"primary key as a table constraint", "CREATE TABLE key (path TEXT COLLATE NOCASE, PRIMARY KEY (path))",
       kValue, true},
      {"foreign key as a table constraint", kKey,
       "CREATE TABLE value (path TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE NOCASE, "
       "type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (path, name), "
       "FOREIGN KEY (path) REFERENCES key(path) ON DELETE CASCADE)",
       true},
      {"no foreign key", kKey,
       "CREATE TABLE value (path TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE NOCASE, "
       "type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (path, name))",
       false},
      {"foreign key without cascade", kKey,
       "CREATE TABLE value (path TEXT NOT NULL COLLATE NOCASE REFERENCES key(path), "
       "name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (path, name))",
       false},
      {"key path compared with case", "CREATE TABLE key (path TEXT PRIMARY KEY)", kValue, false},
      {"value name compared with case", kKey,
       "CREATE TABLE value (path TEXT NOT NULL COLLATE NOCASE REFERENCES key(path) ON DELETE CASCADE, "
       "name TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (path, name))",
       false},
      {"primary key in the other order", kKey,
       "CREATE TABLE value (path TEXT NOT NULL COLLATE NOCASE REFERENCES key(path) ON DELETE CASCADE, "
       "name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY (name, path))",
       false},
      {"another type", kKey,
       "CREATE TABLE value (path TEXT NOT NULL COLLATE NOCASE REFERENCES key(path) ON DELETE CASCADE, "
       "name TEXT NOT NULL COLLATE NOCASE, type TEXT NOT NULL, data BLOB NOT NULL, PRIMARY KEY (path, name))",
       false},
      {"data may be NULL", kKey,
       "CREATE TABLE value (path TEXT NOT NULL COLLATE NOCASE REFERENCES key(path) ON DELETE CASCADE, "
       "name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB, PRIMARY KEY (path, name))",
       false},
      {"an extra column", "CREATE TABLE key (path TEXT PRIMARY KEY COLLATE NOCASE, note TEXT)", kValue, true},
      {"an extra column with a default", kKey,
       "CREATE TABLE value (path TEXT NOT NULL COLLATE NOCASE REFERENCES key(path) ON DELETE CASCADE, "
       "name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL, "
       "seen INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (path, name))",
       true},
      {"an index of a tool", kKey, kValue, true, "CREATE INDEX byName ON value(name, data)"},
      {"an index on an expression", kKey, kValue, true, "CREATE INDEX byLength ON value(length(data))"},
      {"tables, views and triggers of a tool", kKey, kValue, true,
       "CREATE TABLE seen (path TEXT); CREATE VIEW names AS SELECT name FROM value;"
       "CREATE TRIGGER noted AFTER INSERT ON value BEGIN INSERT INTO seen VALUES (new.path); END"},
      {"a unique index of a tool", kKey, kValue, false, "CREATE UNIQUE INDEX oneName ON value(name)"},
      {"without rowid", "CREATE TABLE key (path TEXT PRIMARY KEY COLLATE NOCASE) WITHOUT ROWID", kValue, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hkcu.sqlite3"));
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
      // The script creates the two tables and any extra objects. It then inserts one key and one
      // value for the checks below.
      const QByteArray sql = QByteArray(c.keyTable) + ";\n" + c.valueTable + ";\n" + c.extra +
                             ";\nINSERT INTO key(path) VALUES('Software');"
                             "INSERT INTO value(path, name, type, data) "
                             "VALUES('Software', 'Name', 1, CAST('Max Muster' AS BLOB));";
      EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
      sqlite3_close(db);
    }
    // These bytes are kept to show that a rejected file is moved aside unchanged.
    const QByteArray before = ReadAll(path);

    testing::internal::CaptureStderr();
    auto store = RegistryStore::Open(path);
    const std::string message = testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("*broken*")}, QDir::Files);
    // The key is opened with other case, so a kept table must still compare paths without case.
    const auto key = store->OpenKey(QStringLiteral("SOFTWARE"));
    if (c.kept) {
      EXPECT_EQ(message, "");
      EXPECT_EQ(aside, QStringList());
      ASSERT_TRUE(key);
      const auto name = store->QueryValue(*key, QStringLiteral("name"));
      ASSERT_TRUE(name);
      EXPECT_EQ(name->data, QByteArray("Max Muster"));
      // It is used as it is: written to, and its keys still cascade.
      const auto record = store->CreateKey(QStringLiteral("Software\\DVDs\\0815"));
      ASSERT_TRUE(record);
      EXPECT_TRUE(store->SetValue(*record, QStringLiteral("Time"), Sz(QStringLiteral("00:10:00:00"))));
      EXPECT_TRUE(store->DeleteKey(QStringLiteral("Software\\DVDs\\0815")));
      EXPECT_THAT(SqlRows(path, QStringLiteral("SELECT count(*) FROM value WHERE path LIKE '%0815'")),
                  ElementsAre("0"));
    } else {
      EXPECT_THAT(message, HasSubstr("moved aside"));
      // The hand-made file leaves no log beside it, so exactly one entry is expected to be moved
      // aside.
      ASSERT_EQ(aside.size(), 1);
      EXPECT_EQ(ReadAll(dir.filePath(aside[0])), before) << "moved aside unchanged";
      EXPECT_FALSE(key) << "a fresh store was started";
    }
  }
}

// SQLite's planner statistics, which a tool may have added, are no tables of
// another program.
TEST(RegistryStoreOpen, KeepsAStoreThatAToolHasAnalyzed) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hkcu.sqlite3"));
  {
    auto store = RegistryStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetValue(*store->CreateKey(QStringLiteral("Software")), QStringLiteral("Name"),
                                Sz(QStringLiteral("Max"))));
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // ANALYZE adds SQLite's own sqlite_stat1 table, which the assertion below confirms is in the
    // schema.
    EXPECT_EQ(sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_THAT(SqlRows(path, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'sqlite_stat1'")),
              ElementsAre("1"));
  testing::internal::CaptureStderr();
  auto store = RegistryStore::Open(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_NE(store, nullptr);
  const auto key = store->OpenKey(QStringLiteral("Software"));
  ASSERT_TRUE(key);
  EXPECT_EQ(store->QueryValue(*key, QStringLiteral("Name"))->data, QByteArray("Max"));
}

TEST(RegistryStoreOpen, MovesADirectoryAsideAndNeverReusesAName) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hkcu.sqlite3"));
  // A folder with a file inside stands where the store file should be.
  ASSERT_TRUE(QDir().mkpath(path));
  WriteAll(path + QStringLiteral("/inside"), "kept");

  testing::internal::CaptureStderr();
  auto store = RegistryStore::Open(path);
  // The captured message is discarded here; this test checks only the names and contents moved
  // aside.
  testing::internal::GetCapturedStderr();
  ASSERT_NE(store, nullptr);
  store.reset();

  // Broken again at once: the second file gets a name of its own.
  WriteAll(path, "not a database, but long enough to be read as a header by SQLite: 0123456789abcdef");
  testing::internal::CaptureStderr();
  store = RegistryStore::Open(path);
  testing::internal::GetCapturedStderr();
  ASSERT_NE(store, nullptr);

  const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("hkcu.sqlite3.broken-*")},
                                                       QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  // Two entries are expected, the folder and the file. The folder keeps its contents and the file
  // keeps its bytes.
  ASSERT_EQ(aside.size(), 2);
  int directories = 0;
  for (const QString& name : aside) {
    if (QFileInfo(dir.filePath(name)).isDir()) {
      ++directories;
      EXPECT_EQ(ReadAll(dir.filePath(name + QStringLiteral("/inside"))), QByteArray("kept"));
    } else {
      EXPECT_THAT(ReadAll(dir.filePath(name)).toStdString(), testing::StartsWith("not a database"));
    }
  }
  EXPECT_EQ(directories, 1);
}

// --- Who may read the store ------------------------------------------------------

int Mode(const QString& path) {
  // Only the permission bits are kept. A missing file gives -1, which compares unequal to any
  // expected mode.
  struct stat status {};
  return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

// Runs the test under the most permissive umask and puts the old one back.
class OpenUmask {
 public:
  // umask(0) returns the previous mask, which the destructor puts back. Copying is deleted so the
  // mask is restored exactly once.
  OpenUmask() : saved_(::umask(0)) {}
  ~OpenUmask() { ::umask(saved_); }
  OpenUmask(const OpenUmask&) = delete;
  OpenUmask& operator=(const OpenUmask&) = delete;

 private:
  mode_t saved_;
};

// The store file and, since the store is open, its log files.
void ExpectOnlyTheUserMayReadTheStore(const QString& path) {
  // The -wal and -shm files must exist while the store is open. A missing one gives -1 and fails
  // the check.
  for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
    EXPECT_EQ(Mode(file), 0600) << file.toStdString();
  }
}

TEST(RegistryStoreModes, ANewStoreAndTheFoldersMadeForItAreForTheUserAloneWhateverTheUmask) {
  OpenUmask umask;
  QTemporaryDir dir;
  // The existing folder is set to 0755 so that any change Open made to it would show.
  ASSERT_TRUE(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
  const QString path = dir.filePath(QStringLiteral("config/vevizevi/hkcu.sqlite3"));
  auto store = RegistryStore::Open(path);
  ASSERT_NE(store, nullptr);
  // The key is written before the modes are read, so the log files checked below are in use.
  ASSERT_TRUE(store->CreateKey(QStringLiteral("Software")));
  EXPECT_EQ(Mode(dir.filePath(QStringLiteral("config"))), 0700);
  EXPECT_EQ(Mode(dir.filePath(QStringLiteral("config/vevizevi"))), 0700);
  EXPECT_EQ(Mode(dir.path()), 0755) << "a folder that was there is not ours to change";
  ExpectOnlyTheUserMayReadTheStore(path);
}

TEST(RegistryStoreModes, AStoreThatOthersCouldReadIsMadePrivateWhenOpened) {
  OpenUmask umask;
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("vevizevi"));
  const QString path = folder + QStringLiteral("/hkcu.sqlite3");
  // The first store is a temporary that closes at once and leaves a store file at 0600.
  ASSERT_NE(RegistryStore::Open(path), nullptr);
  // As an earlier version left it, after a crash that left its log behind.
  WriteAll(path + QStringLiteral("-wal"), QByteArray());
  // The folder, the file and the log are opened up to other users. Opening again must set them
  // back to 0700 and 0600.
  for (const auto& [file, mode] : {std::pair{folder, 0755}, {path, 0644}, {path + QStringLiteral("-wal"), 0666}}) {
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(mode)), 0);
  }
  auto store = RegistryStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(Mode(folder), 0700);
  ExpectOnlyTheUserMayReadTheStore(path);
}

TEST(RegistryStoreModes, FilesMovedAsideAreForTheUserAlone) {
  OpenUmask umask;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hkcu.sqlite3"));
  WriteAll(path, "not a database, but long enough to be read as a header by SQLite: 0123456789abcdef");
  WriteAll(path + QStringLiteral("-wal"), "a log that belongs to the broken file");
  // Both files are made writable by anyone. Once moved aside they must be 0600, and so must the
  // fresh store created in their place.
  for (const QString& file : {path, path + QStringLiteral("-wal")}) {
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
  }
  testing::internal::CaptureStderr();
  auto store = RegistryStore::Open(path);
  testing::internal::GetCapturedStderr();
  ASSERT_NE(store, nullptr);
  const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("*broken*")}, QDir::Files);
  // The file and its log; SQLite may have added an index file for the log.
  ASSERT_GE(aside.size(), 2) << aside.join(QLatin1Char(' ')).toStdString();
  for (const QString& file : aside) EXPECT_EQ(Mode(dir.filePath(file)), 0600) << file.toStdString();
  EXPECT_EQ(Mode(path), 0600) << "the fresh store";
}

}  // namespace
}  // namespace vvz
