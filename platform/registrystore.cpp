#include "platform/registrystore.h"

#include "platform/registryqueue.h"

#include <sqlite3.h>

#include <QChar>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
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

// How long a read waits for a lock that another program holds: well within
// a frame, since calls come from the UI thread. A write does not wait at
// all: one that finds the store busy waits in the queue (registryqueue.h)
// instead, and a sleep on a busy machine can last far longer than asked.
constexpr int kCallBusyTimeoutMs = 4;
// How long opening waits at a time; it tries again until the store is free.
constexpr int kOpenBusyTimeoutMs = 200;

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

// What the calls of a store have met: another program holding its lock, and
// a damaged file.
struct Health {
  bool busy = false;     // in the last call
  bool damaged = false;  // in any call
};

// Resets a prepared statement when the call that used it ends, so that no
// read transaction stays open between calls.
class Use {
 public:
  explicit Use(sqlite3_stmt* statement, Health* health = nullptr) : statement_(statement), health_(health) {}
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
  int Step() {
    const int rc = sqlite3_step(statement_);
    if (health_) Note(rc, health_);
    return rc;
  }
  static void Note(int rc, Health* health) {
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) health->busy = true;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) health->damaged = true;
  }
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
  sqlite3_int64 ColumnInt64(int column) const { return sqlite3_column_int64(statement_, column); }

 private:
  sqlite3_stmt* statement_;
  Health* health_;
};

enum Query {
  kFindKey,
  kInsertKey,
  kQueryValue,
  kValueHead,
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
    // length() of a blob is known without reading it.
    "SELECT type, rowid, length(data) FROM value WHERE path = ?1 AND name = ?2",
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

// --- A clean end ---------------------------------------------------------------
//
// At a clean end the store notes beside its file the state it leaves the file
// in. A start that finds the file in exactly that state skips the full check;
// after a crash, a kill, a damage seen while running, or any change by
// another program there is no note or it no longer fits, and the file is
// checked whole.

QString CleanNotePath(const QString& path) { return path + QStringLiteral(".clean"); }

// Device, inode, size and modification time of the store file and of its
// log; "-" for a file that is not there.
QByteArray FileState(const QString& path) {
  QByteArray state;
  for (const QString& file : {path, path + QStringLiteral("-wal")}) {
    struct stat status {};
    if (::lstat(QFile::encodeName(file).constData(), &status) != 0) {
      state += "- ";
      continue;
    }
    state += QByteArray::number(static_cast<qulonglong>(status.st_dev)) + ' ' +
             QByteArray::number(static_cast<qulonglong>(status.st_ino)) + ' ' +
             QByteArray::number(static_cast<qlonglong>(status.st_size)) + ' ' +
             QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_sec)) + '.' +
             QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_nsec)) + ' ';
  }
  return state;
}

// Whether the last run left the file as it is now. The note is read once:
// for a store that will be written it is removed, so that a run that does
// not end cleanly leaves none.
bool TakeCleanNote(const QString& path, bool remove) {
  const QByteArray note = QFile::encodeName(CleanNotePath(path));
  QByteArray text(256, '\0');
  bool clean = false;
  const int fd = ::open(note.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
      const ssize_t size = ::read(fd, text.data(), text.size());
      clean = size > 0 && text.left(size) == FileState(path);
    }
    ::close(fd);
  }
  if (remove) ::unlink(note.constData());
  return clean;
}

void MarkClosedClean(const QString& path) {
  const QByteArray note = QFile::encodeName(CleanNotePath(path));
  const QByteArray fresh = note + ".new";
  const QByteArray state = FileState(path);
  ::unlink(fresh.constData());
  const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written = ::write(fd, state.constData(), state.size()) == state.size();
  if (::close(fd) == 0 && written && ::rename(fresh.constData(), note.constData()) == 0) return;
  ::unlink(fresh.constData());
}

// --- The store ---------------------------------------------------------------

class SqliteRegistryStore final : public RegistryStore {
 public:
  // How an attempt to open a file ended when it gave no store.
  struct Refusal {
    bool unreadable = false;  // the file is not a store of ours
    bool busy = false;        // another program holds its lock
    QString reason;
  };

  // Read-only, the file is read as it is and nothing is ever written: no
  // log files are made, and every write fails.
  enum class Access { kReadWrite, kReadOnly };
  // closedClean: the file is as this program left it at a clean end, and
  // need not be checked whole.
  static std::unique_ptr<SqliteRegistryStore> Connect(const QString& path, Access access, bool closedClean,
                                                      Refusal* refusal);

  ~SqliteRegistryStore() override {
    for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
    // A clean end is noted beside the file, with the state the file is left
    // in, so that the next start need not check it whole.
    if (sqlite3_close(db_) == SQLITE_OK && !readOnly_ && !health_.damaged) MarkClosedClean(path_);
  }

  bool Busy() const override { return health_.busy; }

  std::optional<RegKey> OpenKey(const QString& path) override {
    health_.busy = false;
    if (!IsKeyPath(path)) return std::nullopt;
    return FindKey(path);
  }

  std::optional<RegKey> CreateKey(const QString& path) override {
    health_.busy = false;
    if (!IsKeyPath(path)) return std::nullopt;
    if (auto existing = FindKey(path)) return existing;

    // Each missing key is added below its parent's stored spelling, so the
    // case first written stays for the whole path.
    NoWait noWait(db_);
    if (!Q(kBegin).Run()) return std::nullopt;
    QString stored;
    for (const QString& name : path.split(QLatin1Char('\\'))) {
      const QString wanted = stored.isEmpty() ? name : stored + QLatin1Char('\\') + name;
      if (auto found = FindKey(wanted)) {
        stored = found->path;
      } else if (Q(kInsertKey).Text(1, wanted).Run()) {
        stored = wanted;
      } else {
        Q(kRollback).Run();
        return std::nullopt;
      }
    }
    if (!Q(kCommit).Run()) {
      Q(kRollback).Run();
      return std::nullopt;
    }
    return RegKey{stored};
  }

  std::optional<RegValue> QueryValue(const RegKey& key, const QString& name) override {
    health_.busy = false;
    Use query(statements_[kQueryValue], &health_);
    query.Text(1, key.path).Text(2, name);
    if (query.Step() != SQLITE_ROW) return std::nullopt;
    return RegValue{static_cast<RegType>(query.ColumnInt(0)), query.ColumnBlob(1)};
  }

  std::optional<RegValue> QueryValueHead(const RegKey& key, const QString& name, qsizetype maxBytes) override {
    health_.busy = false;
    // The row's place and size first, then only the bytes wanted, read
    // while the same statement keeps the row in view.
    Use query(statements_[kValueHead], &health_);
    query.Text(1, key.path).Text(2, name);
    if (query.Step() != SQLITE_ROW) return std::nullopt;
    RegValue value{static_cast<RegType>(query.ColumnInt(0)), {}};
    const sqlite3_int64 row = query.ColumnInt64(1);
    const qsizetype size = std::min<qsizetype>(query.ColumnInt64(2), std::max<qsizetype>(maxBytes, 0));
    if (size == 0) return value;
    sqlite3_blob* blob = nullptr;
    int rc = sqlite3_blob_open(db_, "main", "value", "data", row, 0, &blob);
    if (rc == SQLITE_OK) {
      value.data.resize(size);
      rc = sqlite3_blob_read(blob, value.data.data(), static_cast<int>(size), 0);
    }
    sqlite3_blob_close(blob);
    Use::Note(rc, &health_);
    if (rc != SQLITE_OK) return std::nullopt;
    return value;
  }

  bool SetValue(const RegKey& key, const QString& name, const RegValue& value) override {
    health_.busy = false;
    NoWait noWait(db_);
    // A key deleted since it was opened makes the foreign key refuse this.
    return Q(kSetValue)
        .Text(1, key.path)
        .Text(2, name)
        .Int(3, static_cast<int>(value.type))
        .Blob(4, value.data)
        .Run();
  }

  bool DeleteValue(const RegKey& key, const QString& name) override {
    health_.busy = false;
    NoWait noWait(db_);
    if (!Q(kDeleteValue).Text(1, key.path).Text(2, name).Run()) return false;
    return sqlite3_changes(db_) == 1;
  }

  bool DeleteKey(const QString& path) override {
    health_.busy = false;
    if (!IsKeyPath(path)) return false;
    NoWait noWait(db_);
    // One statement: the test for subkeys and the delete cannot come apart.
    if (!Q(kDeleteKey).Text(1, path).Run()) return false;
    return sqlite3_changes(db_) == 1;
  }

  std::optional<QString> EnumKey(const RegKey& key, int index, int bufferSize) override {
    health_.busy = false;
    if (index < 0) return std::nullopt;
    // Callers walk the indexes 0, 1, 2, ...: the children are read once at
    // index 0 and kept while nothing in the store has changed, so listing
    // n keys costs one query instead of n ever longer ones.
    const Version now = CurrentVersion();
    if (index == 0 || !enumeration_ || enumeration_->path != key.path || enumeration_->version != now) {
      enumeration_ = Enumeration{key.path, now, {}};
      Use query(statements_[kChildren], &health_);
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
  SqliteRegistryStore(sqlite3* db, const QString& path, bool readOnly) : db_(db), path_(path), readOnly_(readOnly) {}

  Use Q(Query query) { return Use(statements_[query], &health_); }

  // While it lives, the connection's calls fail at once when the store is
  // locked, instead of waiting.
  class NoWait {
   public:
    explicit NoWait(sqlite3* db) : db_(db) { sqlite3_busy_timeout(db_, 0); }
    ~NoWait() { sqlite3_busy_timeout(db_, kCallBusyTimeoutMs); }
    NoWait(const NoWait&) = delete;
    NoWait& operator=(const NoWait&) = delete;

   private:
    sqlite3* db_;
  };

  std::optional<RegKey> FindKey(const QString& path) {
    Use query(statements_[kFindKey], &health_);
    query.Text(1, path);
    if (query.Step() != SQLITE_ROW) return std::nullopt;
    return RegKey{query.ColumnText(0)};
  }

  // What the store looked like: this connection's changes, and a number that
  // moves when another connection commits.
  using Version = std::pair<long long, long long>;
  Version CurrentVersion() {
    long long external = 0;
    if (Use query(statements_[kDataVersion], &health_); query.Step() == SQLITE_ROW) external = query.ColumnInt(0);
    return {sqlite3_total_changes64(db_), external};
  }

  struct Enumeration {
    QString path;
    Version version;
    std::vector<QString> paths;
  };

  sqlite3* db_;
  const QString path_;
  const bool readOnly_;
  Health health_;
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

// The layout of the program's tables as SQLite itself sees it, whatever the
// spelling, spacing and comments of the statements that made them: for each
// table its kind, its columns (name, declared type, NOT NULL, default, place
// in the primary key, collation), its foreign keys and its unique indexes
// with their columns and collations. One line each, upper-cased, since SQLite
// compares all of these names without case.
//
// What a tool may add beside them is no part of it, since the program's
// statements work the same with it: other tables, views, triggers, indexes
// that refuse nothing, and columns that may be left out of an insert (they
// may be empty or have a default). A unique index could refuse the program's
// writes, and a column that must be given cannot be left out: both count.
// objectCount is the number of all objects in the file, so an empty file is
// told from one that lacks the program's tables. An error code when the file
// cannot be read as a database.
int ReadLayout(sqlite3* db, QStringList* layout, int* objectCount) {
  auto add = [layout](const QString& what, const QStringList& row) {
    layout->append((what + QLatin1Char(' ') + row.join(QLatin1Char(' '))).toUpper());
  };
  static const QStringList kProgramTables = {QStringLiteral("key"), QStringLiteral("value")};
  std::vector<QStringList> objects;
  int rc = Rows(db,
                "SELECT type, name, tbl_name FROM sqlite_schema "
                "WHERE name NOT LIKE 'sqlite\\_stat%' ESCAPE '\\' ORDER BY upper(name), type",
                QString(), &objects);
  *objectCount = static_cast<int>(objects.size());
  for (const QStringList& object : objects) {
    if (rc != SQLITE_OK) break;
    if (object[0] != QLatin1String("table") || !kProgramTables.contains(object[1], Qt::CaseInsensitive)) continue;
    add(QStringLiteral("object"), object);
    const QString& table = object[1];
    std::vector<QStringList> rows;
    rc = Rows(db, "SELECT type, wr, strict FROM pragma_table_list(?1) WHERE schema = 'main'", table, &rows);
    for (const QStringList& row : rows) add(QStringLiteral("table ") + table, row);

    rows.clear();
    if (rc == SQLITE_OK) {
      rc = Rows(db,
                "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1) "
                "WHERE pk > 0 OR (\"notnull\" AND dflt_value IS NULL) OR name IN ('path', 'name', 'type', 'data') "
                "ORDER BY cid",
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
      rc = Rows(db,
                "SELECT name, \"unique\", origin, partial FROM pragma_index_list(?1) WHERE \"unique\" "
                "ORDER BY upper(name)",
                table, &rows);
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
      int objects = 0;
      ReadLayout(db, &lines, &objects);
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
                                                                  bool closedClean, Refusal* refusal) {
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
    refusal->busy = (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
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
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
  rc = sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, FoldedCompare);
  if (rc != SQLITE_OK) return fail(rc, QStringLiteral("cannot set up the collation"));

  QStringList schema;
  int objects = 0;
  rc = ReadLayout(db, &schema, &objects);
  if (rc != SQLITE_OK) return fail(rc, QStringLiteral("cannot read"));

  if (objects == 0 && readOnly) return fail(SQLITE_READONLY, QStringLiteral("it is empty"));
  if (objects == 0) {
    // A new (or empty) file: lay out the tables in one transaction.
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "BEGIN IMMEDIATE"))
      return fail(sqlite3_errcode(db), QStringLiteral("cannot start a new store"));
    schema.clear();
    rc = ReadLayout(db, &schema, &objects);
    if (rc == SQLITE_OK && objects == 0) {
      if (!Exec(db, kKeyTable) || !Exec(db, kValueTable)) rc = sqlite3_errcode(db);
      if (rc == SQLITE_OK) rc = ReadLayout(db, &schema, &objects);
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

  // The whole file is checked unless it is exactly as this program left it
  // at its last clean end; a run that ended otherwise, or a change by anyone
  // else since, has it checked.
  if (!closedClean) {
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
    // Deleted texts are wiped where that costs no extra writes, which covers
    // every value of normal size; a huge value replaced by a small one is not
    // first overwritten with zeros, page by page, on the UI thread.
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=NORMAL") ||
        !Exec(db, "PRAGMA foreign_keys=ON") || !Exec(db, "PRAGMA secure_delete=FAST"))
      return fail(sqlite3_errcode(db), QStringLiteral("cannot set up"));
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }
  sqlite3_busy_timeout(db, kCallBusyTimeoutMs);

  std::unique_ptr<SqliteRegistryStore> store(new SqliteRegistryStore(db, path, readOnly));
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
    if (!key) {
      values.push_back(std::nullopt);
    } else {
      values.push_back(place.maxBytes < 0 ? QueryValue(*key, place.name)
                                          : QueryValueHead(*key, place.name, place.maxBytes));
    }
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
  using Access = SqliteRegistryStore::Access;

  // Another program holding the store's lock is waited for: starting without
  // the user's data would greet a known user as a new one and keep nothing.
  bool waited = false;
  auto connect = [&](Access access, bool closedClean, SqliteRegistryStore::Refusal* refusal) {
    for (;;) {
      *refusal = {};
      auto store = SqliteRegistryStore::Connect(path, access, closedClean, refusal);
      if (store || !refusal->busy) {
        if (waited && store) Complain(QStringLiteral("the store %1 is free again").arg(path));
        return store;
      }
      if (!waited) {
        Complain(QStringLiteral("the store %1 is in use by another program; waiting until it is free").arg(path));
        waited = true;
      }
      ::usleep(50 * 1000);
    }
  };
  // Read-write stores go behind a queue, so that no write waits for another
  // program that holds the store.
  auto queued = [&path](std::unique_ptr<SqliteRegistryStore> store) -> std::unique_ptr<RegistryStore> {
    return std::make_unique<QueuedRegistryStore>(std::move(store), path);
  };

  SqliteRegistryStore::Refusal refusal;
  if (file.exists() && !file.isFile()) {
    refusal.unreadable = true;
    refusal.reason = QStringLiteral("it is not a file");
  } else if (file.exists() && !(MayWrite(folder) && MayWrite(path) && MayWrite(logs[0]) && MayWrite(logs[1]))) {
    // Read what is stored, and leave the file and its folder as they are.
    if (auto store = connect(Access::kReadOnly, TakeCleanNote(path, false), &refusal)) {
      Complain(QStringLiteral("the store %1 cannot be written; settings and disc records are read from it, "
                              "but changes are not kept")
                   .arg(path));
      return store;
    }
  } else {
    CreatePrivateFile(path);
    if (auto store = connect(Access::kReadWrite, TakeCleanNote(path, true), &refusal)) {
      // The store holds the user's name and viewing history: for the user alone.
      for (const QString& own : QStringList{folder, path} + logs) KeepPrivate(own);
      return queued(std::move(store));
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
  if (auto store = connect(Access::kReadWrite, false, &second)) {
    for (const QString& own : QStringList{folder, path} + logs) KeepPrivate(own);
    return queued(std::move(store));
  }
  Complain(QStringLiteral("the new store %1 %2; settings and disc records are not kept").arg(path, second.reason));
  return nullptr;
}

std::optional<RegValue> RegistryStore::QueryValueHead(const RegKey& key, const QString& name, qsizetype maxBytes) {
  std::optional<RegValue> value = QueryValue(key, name);
  if (value && value->data.size() > maxBytes) value->data.truncate(std::max<qsizetype>(maxBytes, 0));
  return value;
}

bool RegistryStore::IsKeyPath(const QString& path) {
  if (path.isEmpty() || path.startsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('\\'))) return false;
  return !path.contains(QLatin1String("\\\\"));
}

}  // namespace vvz
