#include "platform/registrystore.h"

#include <sqlite3.h>

#include <QChar>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>   // AT_FDCWD, open
#include <stdio.h>   // renameat2, RENAME_NOREPLACE
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vvz {
namespace {

// The file format. Opening a file whose tables differ from these in any way
// that SQLite sees (not merely in spelling, spacing or comments) counts as not
// a readable store.
constexpr const char* kKeyTable = "CREATE TABLE key   (path TEXT PRIMARY KEY COLLATE NOCASE)";
constexpr const char* kValueTable =
    "CREATE TABLE value (path TEXT NOT NULL COLLATE NOCASE REFERENCES key(path) ON DELETE CASCADE,\n"
    "                    name TEXT NOT NULL COLLATE NOCASE,  -- '' is the key's unnamed default value\n"
    "                    type INTEGER NOT NULL,              -- 1 REG_SZ, 2 REG_EXPAND_SZ, 3 REG_BINARY, 4 REG_DWORD\n"
    "                    data BLOB NOT NULL,                 -- REG_SZ: the text as UTF-8, without a terminating NUL\n"
    "                    PRIMARY KEY (path, name))";

constexpr int kBusyTimeoutMs = 2000;

// --- Case-insensitive comparison beyond ASCII -------------------------------
//
// SQLite's own NOCASE folds ASCII letters only. This connection replaces it
// with simple Unicode case folding, so that "FENSTERHÖHE" finds "Fensterhöhe".
// For pure ASCII texts the order is the same as SQLite's.

inline char32_t AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Reads one code point. A byte that starts no valid sequence stands for
// itself, ordered after every code point, so any byte string has one order.
char32_t NextCodePoint(const unsigned char*& p, const unsigned char* end) {
  const unsigned char lead = *p++;
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0x110000 + lead;
  }
  if (end - p < extra) return 0x110000 + lead;
  for (int i = 0; i < extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0x110000 + lead;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  p += extra;
  return cp;
}

inline char32_t Fold(char32_t c) {
  if (c < 0x80) return AsciiLower(static_cast<unsigned char>(c));
  return c <= 0x10FFFF ? QChar::toCaseFolded(c) : c;
}

int FoldedCompare(void*, int n1, const void* s1, int n2, const void* s2) {
  auto p = static_cast<const unsigned char*>(s1);
  auto q = static_cast<const unsigned char*>(s2);
  const unsigned char* const e1 = p + n1;
  const unsigned char* const e2 = q + n2;
  // Equal bytes fold alike, and keys in the store share long leading paths:
  // skip them, back to just after an ASCII byte, where reading code points
  // starts afresh in both texts.
  const unsigned char* const start = p;
  while (p < e1 && q < e2 && *p == *q) {
    ++p;
    ++q;
  }
  while (p > start && p[-1] >= 0x80) {
    --p;
    --q;
  }
  while (p < e1 && q < e2) {
    char32_t a;
    char32_t b;
    if (*p < 0x80 && *q < 0x80) {
      a = AsciiLower(*p++);
      b = AsciiLower(*q++);
    } else {
      a = Fold(NextCodePoint(p, e1));
      b = Fold(NextCodePoint(q, e2));
    }
    if (a != b) return a < b ? -1 : 1;
  }
  return static_cast<int>(p < e1) - static_cast<int>(q < e2);
}

// --- Statements --------------------------------------------------------------

// Resets a prepared statement when the call that used it ends, so that no
// read transaction stays open between calls.
class Use {
 public:
  explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
  ~Use() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

  Use& Text(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement_, index, utf8.isEmpty() ? "" : utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  Use& Blob(int index, const QByteArray& data) {
    if (data.isEmpty()) {
      sqlite3_bind_zeroblob(statement_, index, 0);
    } else {
      sqlite3_bind_blob(statement_, index, data.constData(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    }
    return *this;
  }
  Use& Int(int index, int value) {
    sqlite3_bind_int(statement_, index, value);
    return *this;
  }

  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return sqlite3_step(statement_); }
  // Runs a statement that returns no rows.
  bool Run() { return Step() == SQLITE_DONE; }

  QString ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement_, column));
  }
  QByteArray ColumnBlob(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return data ? QByteArray(static_cast<const char*>(data), size) : QByteArray();
  }
  int ColumnInt(int column) const { return sqlite3_column_int(statement_, column); }

 private:
  sqlite3_stmt* statement_;
};

enum Query {
  kFindKey,
  kInsertKey,
  kQueryValue,
  kSetValue,
  kDeleteValue,
  kDeleteKey,
  kSubkey,
  kChildren,
  kDataVersion,
  kBegin,
  kCommit,
  kRollback,
  kBeginRead,
  kFirstChildren,
  kQueryCount
};

// '\' and ']' are neighbours, so the children of a key P are exactly the
// paths between "P\" and "P]" in the key order.
constexpr const char* kQueries[kQueryCount] = {
    "SELECT path FROM key WHERE path = ?1",
    "INSERT INTO key(path) VALUES(?1)",
    "SELECT type, data FROM value WHERE path = ?1 AND name = ?2",
    "INSERT INTO value(path, name, type, data) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(path, name) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM value WHERE path = ?1 AND name = ?2",
    "DELETE FROM key WHERE path = ?1 AND NOT EXISTS "
    "(SELECT 1 FROM key WHERE path > ?1 || '\\' AND path < ?1 || ']')",
    "SELECT path FROM key WHERE path > ?1 || '\\' AND path < ?1 || ']' "
    "AND instr(substr(path, length(?1) + 2), '\\') = 0 ORDER BY path LIMIT 1 OFFSET ?2",
    "SELECT path FROM key WHERE path > ?1 || '\\' AND path < ?1 || ']' "
    "AND instr(substr(path, length(?1) + 2), '\\') = 0 ORDER BY path",
    "PRAGMA data_version",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "BEGIN",
    "SELECT path FROM key WHERE path > ?1 || '\\' AND path < ?1 || ']' "
    "AND instr(substr(path, length(?1) + 2), '\\') = 0 ORDER BY path LIMIT ?2",
};

// A path names a key below the root: names separated by single backslashes.
bool IsKeyPath(const QString& path) {
  if (path.isEmpty() || path.startsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('\\'))) return false;
  return !path.contains(QLatin1String("\\\\"));
}

int CharacterCount(const QString& text) {
  int count = 0;
  for (const QChar c : text) {
    if (!c.isLowSurrogate()) ++count;
  }
  return count;
}

bool IsUnreadable(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void Complain(const QString& message) {
  std::fprintf(stderr, "vevizevi: %s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
}

// --- The store ---------------------------------------------------------------

class SqliteRegistryStore final : public RegistryStore {
 public:
  // How an attempt to open a file ended when it gave no store.
  struct Refusal {
    bool unreadable = false;  // the file is not a store of ours
    QString reason;
  };

  // Read-only, the file is read as it is and nothing is ever written: no
  // log files are made, and every write fails.
  enum class Access { kReadWrite, kReadOnly };
  static std::unique_ptr<SqliteRegistryStore> Connect(const QString& path, Access access, Refusal* refusal);

  ~SqliteRegistryStore() override {
    for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  std::optional<RegKey> OpenKey(const QString& path) override {
    if (!IsKeyPath(path)) return std::nullopt;
    return FindKey(path);
  }

  std::optional<RegKey> CreateKey(const QString& path) override {
    if (!IsKeyPath(path)) return std::nullopt;
    if (auto existing = FindKey(path)) return existing;

    // Each missing key is added below its parent's stored spelling, so the
    // case first written stays for the whole path.
    if (!Use(statements_[kBegin]).Run()) return std::nullopt;
    QString stored;
    for (const QString& name : path.split(QLatin1Char('\\'))) {
      const QString wanted = stored.isEmpty() ? name : stored + QLatin1Char('\\') + name;
      if (auto found = FindKey(wanted)) {
        stored = found->path;
      } else if (Use(statements_[kInsertKey]).Text(1, wanted).Run()) {
        stored = wanted;
      } else {
        Use(statements_[kRollback]).Run();
        return std::nullopt;
      }
    }
    if (!Use(statements_[kCommit]).Run()) {
      Use(statements_[kRollback]).Run();
      return std::nullopt;
    }
    return RegKey{stored};
  }

  std::optional<RegValue> QueryValue(const RegKey& key, const QString& name) override {
    Use query(statements_[kQueryValue]);
    query.Text(1, key.path).Text(2, name);
    if (query.Step() != SQLITE_ROW) return std::nullopt;
    return RegValue{static_cast<RegType>(query.ColumnInt(0)), query.ColumnBlob(1)};
  }

  bool SetValue(const RegKey& key, const QString& name, const RegValue& value) override {
    // A key deleted since it was opened makes the foreign key refuse this.
    return Use(statements_[kSetValue])
        .Text(1, key.path)
        .Text(2, name)
        .Int(3, static_cast<int>(value.type))
        .Blob(4, value.data)
        .Run();
  }

  bool DeleteValue(const RegKey& key, const QString& name) override {
    if (!Use(statements_[kDeleteValue]).Text(1, key.path).Text(2, name).Run()) return false;
    return sqlite3_changes(db_) == 1;
  }

  bool DeleteKey(const QString& path) override {
    if (!IsKeyPath(path)) return false;
    // One statement: the test for subkeys and the delete cannot come apart.
    if (!Use(statements_[kDeleteKey]).Text(1, path).Run()) return false;
    return sqlite3_changes(db_) == 1;
  }

  std::optional<QString> EnumKey(const RegKey& key, int index, int bufferSize) override {
    if (index < 0) return std::nullopt;
    // Callers walk the indexes 0, 1, 2, ...: the children are read once at
    // index 0 and kept while nothing in the store has changed, so listing
    // n keys costs one query instead of n ever longer ones.
    const Version now = CurrentVersion();
    if (index == 0 || !enumeration_ || enumeration_->path != key.path || enumeration_->version != now) {
      enumeration_ = Enumeration{key.path, now, {}};
      Use query(statements_[kChildren]);
      query.Text(1, key.path);
      while (query.Step() == SQLITE_ROW) enumeration_->paths.push_back(query.ColumnText(0));
    }
    if (static_cast<size_t>(index) >= enumeration_->paths.size()) return std::nullopt;
    const QString& path = enumeration_->paths[static_cast<size_t>(index)];
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    if (CharacterCount(name) > bufferSize - 1) return std::nullopt;
    return name;
  }

  std::vector<std::optional<RegValue>> QueryValues(const std::vector<RegValuePlace>& places) override {
    // One read transaction: the file is locked once, not twice per value.
    const bool together = Use(statements_[kBeginRead]).Run();
    std::vector<std::optional<RegValue>> values = RegistryStore::QueryValues(places);
    if (together && !Use(statements_[kCommit]).Run()) Use(statements_[kRollback]).Run();
    return values;
  }

  QStringList EnumKeys(const RegKey& key, int limit, int bufferSize) override {
    // The first names only, in one query: a key with a million subkeys
    // costs no more than the names asked for.
    QStringList names;
    if (limit <= 0) return names;
    Use query(statements_[kFirstChildren]);
    query.Text(1, key.path).Int(2, limit);
    while (query.Step() == SQLITE_ROW) {
      const QString path = query.ColumnText(0);
      const QString name = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
      if (CharacterCount(name) > bufferSize - 1) break;
      names.append(name);
    }
    return names;
  }

 private:
  explicit SqliteRegistryStore(sqlite3* db) : db_(db) {}

  std::optional<RegKey> FindKey(const QString& path) {
    Use query(statements_[kFindKey]);
    query.Text(1, path);
    if (query.Step() != SQLITE_ROW) return std::nullopt;
    return RegKey{query.ColumnText(0)};
  }

  // What the store looked like: this connection's changes, and a number that
  // moves when another connection commits.
  using Version = std::pair<long long, long long>;
  Version CurrentVersion() {
    long long external = 0;
    if (Use query(statements_[kDataVersion]); query.Step() == SQLITE_ROW) external = query.ColumnInt(0);
    return {sqlite3_total_changes64(db_), external};
  }

  struct Enumeration {
    QString path;
    Version version;
    std::vector<QString> paths;
  };

  sqlite3* db_;
  sqlite3_stmt* statements_[kQueryCount] = {};
  std::optional<Enumeration> enumeration_;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The rows of a query with one text parameter, each row's columns as text.
int Rows(sqlite3* db, const char* sql, const QString& parameter, std::vector<QStringList>* rows) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  const QByteArray utf8 = parameter.toUtf8();
  sqlite3_bind_text(statement, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    QStringList row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      row << (text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
    }
    rows->push_back(row);
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The layout of a database as SQLite itself sees it, whatever the spelling,
// spacing and comments of the statements that made it: its tables and
// indexes, and for each table its columns (name, declared type, NOT NULL,
// default, place in the primary key, collation), its foreign keys and the
// columns and collations of its indexes. One line each, upper-cased, since
// SQLite compares all of these names without case. Tables SQLite keeps for
// its query planner (ANALYZE) are no part of it. An error code when the file
// cannot be read as a database.
int ReadLayout(sqlite3* db, QStringList* layout) {
  auto add = [layout](const QString& what, const QStringList& row) {
    layout->append((what + QLatin1Char(' ') + row.join(QLatin1Char(' '))).toUpper());
  };
  std::vector<QStringList> objects;
  int rc = Rows(db,
                "SELECT type, name, tbl_name FROM sqlite_schema "
                "WHERE name NOT LIKE 'sqlite\\_stat%' ESCAPE '\\' ORDER BY upper(name), type",
                QString(), &objects);
  for (const QStringList& object : objects) {
    if (rc != SQLITE_OK) break;
    add(QStringLiteral("object"), object);
    if (object[0] != QLatin1String("table")) continue;
    const QString& table = object[1];
    std::vector<QStringList> rows;
    rc = Rows(db, "SELECT type, ncol, wr, strict FROM pragma_table_list(?1) WHERE schema = 'main'", table, &rows);
    for (const QStringList& row : rows) add(QStringLiteral("table ") + table, row);

    rows.clear();
    if (rc == SQLITE_OK) {
      rc = Rows(db, "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1) ORDER BY cid",
                table, &rows);
    }
    for (const QStringList& column : rows) {
      const char* collation = nullptr;
      if (rc == SQLITE_OK) {
        rc = sqlite3_table_column_metadata(db, "main", table.toUtf8().constData(), column[0].toUtf8().constData(),
                                           nullptr, &collation, nullptr, nullptr, nullptr);
      }
      add(QStringLiteral("column ") + table, column + QStringList{QString::fromUtf8(collation)});
    }

    rows.clear();
    if (rc == SQLITE_OK) {
      rc = Rows(db,
                "SELECT id, seq, \"table\", \"from\", \"to\", on_update, on_delete, match "
                "FROM pragma_foreign_key_list(?1) ORDER BY id, seq",
                table, &rows);
    }
    for (const QStringList& row : rows) add(QStringLiteral("foreign key ") + table, row);

    rows.clear();
    if (rc == SQLITE_OK) {
      rc = Rows(db, "SELECT name, \"unique\", origin, partial FROM pragma_index_list(?1) ORDER BY upper(name)", table,
                &rows);
    }
    for (const QStringList& index : rows) {
      add(QStringLiteral("index ") + table, index);
      std::vector<QStringList> columns;
      if (rc == SQLITE_OK) {
        rc = Rows(db, "SELECT seqno, cid, name, \"desc\", coll, \"key\" FROM pragma_index_xinfo(?1) ORDER BY seqno",
                  index[0], &columns);
      }
      for (const QStringList& column : columns) add(QStringLiteral("index column ") + index[0], column);
    }
  }
  return rc;
}

// The layout the statements above give.
const QStringList& ExpectedLayout() {
  static const QStringList layout = [] {
    QStringList lines;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, kKeyTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, kValueTable, nullptr, nullptr, nullptr) == SQLITE_OK) {
      ReadLayout(db, &lines);
    }
    sqlite3_close(db);
    return lines;
  }();
  return layout;
}

// A URI for SQLite that names the file at that path.
QByteArray FileUri(const QString& path) {
  return "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath()).toPercentEncoding("/");
}

std::unique_ptr<SqliteRegistryStore> SqliteRegistryStore::Connect(const QString& path, Access access,
                                                                  Refusal* refusal) {
  const bool readOnly = access == Access::kReadOnly;
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  if (!readOnly) {
    rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  } else if (QFileInfo(path + QStringLiteral("-wal")).size() > 0) {
    // Changes still in the log (the last run did not end cleanly): SQLite
    // reads them through the log's index file, which must be there as well.
    rc = sqlite3_open_v2(FileUri(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                         nullptr);
  } else {
    // Everything is in the file. Opened as unchangeable, SQLite makes no log
    // files beside it, which it would otherwise do even for reading.
    rc = sqlite3_open_v2((FileUri(path) + "?immutable=1").constData(), &db,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  auto fail = [&](int code, const QString& what) {
    refusal->unreadable = IsUnreadable(code);
    refusal->reason = what + QStringLiteral(": ") +
                      QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    sqlite3_close(db);
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail(rc, QStringLiteral("cannot open"));
  // SQLite falls back to reading a file it may not write; that is no store
  // to write to.
  if (!readOnly && sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, QStringLiteral("cannot write"));

  // Until the file has proved to be ours, closing must not write into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  rc = sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, FoldedCompare);
  if (rc != SQLITE_OK) return fail(rc, QStringLiteral("cannot set up the collation"));

  QStringList schema;
  rc = ReadLayout(db, &schema);
  if (rc != SQLITE_OK) return fail(rc, QStringLiteral("cannot read"));

  if (schema.empty() && readOnly) return fail(SQLITE_READONLY, QStringLiteral("it is empty"));
  if (schema.empty()) {
    // A new (or empty) file: lay out the tables in one transaction.
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "BEGIN IMMEDIATE"))
      return fail(sqlite3_errcode(db), QStringLiteral("cannot start a new store"));
    schema.clear();
    rc = ReadLayout(db, &schema);
    if (rc == SQLITE_OK && schema.empty()) {
      if (!Exec(db, kKeyTable) || !Exec(db, kValueTable)) rc = sqlite3_errcode(db);
      if (rc == SQLITE_OK) rc = ReadLayout(db, &schema);
    }
    if (rc != SQLITE_OK || !Exec(db, "COMMIT")) {
      if (rc == SQLITE_OK) rc = sqlite3_errcode(db);
      Exec(db, "ROLLBACK");
      return fail(rc, QStringLiteral("cannot start a new store"));
    }
  }
  if (schema != ExpectedLayout()) {
    sqlite3_close(db);
    refusal->unreadable = true;
    refusal->reason = QStringLiteral("it holds other tables than a store");
    return nullptr;
  }

  {
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    QString verdict;
    if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
      verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
      rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) return fail(rc, QStringLiteral("cannot check"));
    if (verdict != QLatin1String("ok")) {
      sqlite3_close(db);
      refusal->unreadable = true;
      refusal->reason = QStringLiteral("it is damaged (") + verdict + QLatin1Char(')');
      return nullptr;
    }
  }

  // WAL with synchronous=NORMAL keeps every returned write through a crash of
  // the process (not of the machine) at the cost of no fsync per write.
  if (!readOnly) {
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=NORMAL") ||
        !Exec(db, "PRAGMA foreign_keys=ON"))
      return fail(sqlite3_errcode(db), QStringLiteral("cannot set up"));
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }

  std::unique_ptr<SqliteRegistryStore> store(new SqliteRegistryStore(db));
  for (int query = 0; query < kQueryCount; ++query) {
    rc = sqlite3_prepare_v3(db, kQueries[query], -1, SQLITE_PREPARE_PERSISTENT, &store->statements_[query],
                            nullptr);
    if (rc != SQLITE_OK) {
      refusal->reason = QStringLiteral("cannot prepare: ") + QString::fromUtf8(sqlite3_errmsg(db));
      return nullptr;
    }
  }
  return store;
}

// Renames without ever replacing what is at the target.
bool RenameNoReplace(const QString& from, const QString& to, bool* targetTaken) {
  const QByteArray source = QFile::encodeName(from);
  const QByteArray target = QFile::encodeName(to);
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS) {
    // The file system cannot do it atomically.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
      *targetTaken = true;
      return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
  }
  *targetTaken = errno == EEXIST;
  return false;
}

// Whether this process may write the file or folder at that path; true for
// a file that is not there.
bool MayWrite(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  if (::faccessat(AT_FDCWD, native.constData(), F_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) return true;
  return ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) == 0;
}

// Takes away the access of group and others from a file or folder of ours,
// whatever the umask gave it. A symbolic link and what it points to are left
// alone.
void KeepPrivate(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  struct stat status {};
  if (::lstat(native.constData(), &status) != 0 || S_ISLNK(status.st_mode)) return;
  if ((status.st_mode & 07077) != 0) ::chmod(native.constData(), status.st_mode & 0700);
}

// Makes a new store file readable by the user alone before SQLite opens it:
// SQLite gives its log files the mode of the store file.
void CreatePrivateFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  ::fchmod(fd, 0600);
  ::close(fd);
}

// Moves the file and the SQLite files that belong to it aside under a new
// name next to it. The new name, or empty when it could not be moved.
QString MoveAside(const QString& path) {
  const QString stem = path + QStringLiteral(".broken-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const QString aside = attempt == 1 ? stem : stem + QLatin1Char('-') + QString::number(attempt);
    const QStringList companions = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    bool taken = false;
    for (const QString& suffix : companions) taken = taken || QFileInfo::exists(aside + suffix);
    if (taken) continue;
    if (!RenameNoReplace(path, aside, &taken)) {
      if (taken) continue;
      return QString();
    }
    // A leftover log would otherwise be played into the fresh store.
    for (const QString& suffix : companions) {
      if (!QFileInfo::exists(path + suffix)) continue;
      bool ignored = false;
      if (!RenameNoReplace(path + suffix, aside + suffix, &ignored)) {
        Complain(QStringLiteral("cannot move %1 aside").arg(path + suffix));
        return QString();
      }
    }
    KeepPrivate(aside);
    for (const QString& suffix : companions) KeepPrivate(aside + suffix);
    return aside;
  }
  return QString();
}

}  // namespace

std::vector<std::optional<RegValue>> RegistryStore::QueryValues(const std::vector<RegValuePlace>& places) {
  std::vector<std::optional<RegValue>> values;
  values.reserve(places.size());
  for (const RegValuePlace& place : places) {
    const std::optional<RegKey> key = OpenKey(place.path);
    values.push_back(key ? QueryValue(*key, place.name) : std::nullopt);
  }
  return values;
}

QStringList RegistryStore::EnumKeys(const RegKey& key, int limit, int bufferSize) {
  QStringList names;
  for (int index = 0; index < limit; ++index) {
    const std::optional<QString> name = EnumKey(key, index, bufferSize);
    if (!name) break;
    names.append(*name);
  }
  return names;
}

QString RegistryStore::DefaultPath() {
  // Relative values are to be ignored, as the XDG base directory rules say.
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  return QDir::cleanPath(base + QStringLiteral("/vevizevi/hkcu.sqlite3"));
}

bool RegistryStore::MakeFolder(const QString& folder) {
  const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
  QString at;
  for (const QString& name : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    at += QLatin1Char('/') + name;
    if (QFileInfo(at).isDir()) continue;
    const QByteArray native = QFile::encodeName(at);
    if (::mkdir(native.constData(), 0700) == 0) {
      ::chmod(native.constData(), 0700);  // whatever the umask
    } else if (errno != EEXIST || !QFileInfo(at).isDir()) {
      return false;
    }
  }
  return true;
}

std::unique_ptr<RegistryStore> RegistryStore::Open(const QString& path) {
  const QFileInfo file(path);
  const QString folder = file.absolutePath();
  if (!MakeFolder(folder)) {
    Complain(QStringLiteral("cannot create the folder %1; settings and disc records are not kept").arg(folder));
    return nullptr;
  }
  const QStringList logs = {path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};

  SqliteRegistryStore::Refusal refusal;
  if (file.exists() && !file.isFile()) {
    refusal.unreadable = true;
    refusal.reason = QStringLiteral("it is not a file");
  } else if (file.exists() && !(MayWrite(folder) && MayWrite(path) && MayWrite(logs[0]) && MayWrite(logs[1]))) {
    // Read what is stored, and leave the file and its folder as they are.
    if (auto store = SqliteRegistryStore::Connect(path, SqliteRegistryStore::Access::kReadOnly, &refusal)) {
      Complain(QStringLiteral("the store %1 cannot be written; settings and disc records are read from it, "
                              "but changes are not kept")
                   .arg(path));
      return store;
    }
  } else {
    CreatePrivateFile(path);
    if (auto store = SqliteRegistryStore::Connect(path, SqliteRegistryStore::Access::kReadWrite, &refusal)) {
      // The store holds the user's name and viewing history: for the user alone.
      for (const QString& own : QStringList{folder, path} + logs) KeepPrivate(own);
      return store;
    }
  }
  if (!refusal.unreadable) {
    Complain(QStringLiteral("the store %1 %2; settings and disc records are not kept").arg(path, refusal.reason));
    return nullptr;
  }

  const QString aside = MoveAside(path);
  if (aside.isEmpty()) {
    Complain(QStringLiteral("%1 is not a readable store (%2) and could not be moved aside; "
                            "settings and disc records are not kept")
                 .arg(path, refusal.reason));
    return nullptr;
  }
  Complain(QStringLiteral("%1 was not a readable store (%2). It was moved aside to %3, unchanged, "
                          "and a new empty store was started.")
               .arg(path, refusal.reason, aside));

  SqliteRegistryStore::Refusal second;
  CreatePrivateFile(path);
  if (auto store = SqliteRegistryStore::Connect(path, SqliteRegistryStore::Access::kReadWrite, &second)) {
    for (const QString& own : QStringList{folder, path} + logs) KeepPrivate(own);
    return store;
  }
  Complain(QStringLiteral("the new store %1 %2; settings and disc records are not kept").arg(path, second.reason));
  return nullptr;
}

}  // namespace vvz
