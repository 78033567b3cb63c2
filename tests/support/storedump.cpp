/*
 * Opens a store file as a plain SQLite database and reads it back as text, so a test can compare a
 * file's whole contents before and after a call. SqlRows runs any query and flattens each row into
 * one string. DumpStore runs two fixed queries over the key and value tables and puts all key rows
 * before all value rows.
 */
#include "support/storedump.h"

#include <sqlite3.h>

#include <QFile>

namespace vvz {

QStringList SqlRows(const QString& storeFile, const QString& sql, QString* error) {
  QStringList rows;
  sqlite3* db = nullptr;
  // READWRITE without CREATE: a file that does not exist is an error here, not a new empty
  // database.
  if (sqlite3_open_v2(QFile::encodeName(storeFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
      SQLITE_OK) {
    // sqlite3_open_v2 usually hands back a handle even when it fails, and the error text is read
    // from it. That is why the handle is closed on this path too.
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return rows;
  }
  // Leave the file exactly as it is: no checkpoint when this connection ends.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Waits up to 2 s for a lock held by the store under test instead of failing at once with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* statement = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  int rc = sqlite3_prepare_v2(db, utf8.constData(), -1, &statement, nullptr);
  // A failed prepare leaves rc not OK, so the loop never steps. After each row rc is set back to
  // OK so the next step runs. The loop ends on SQLITE_DONE or on an error.
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    QStringList columns;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
      // The text is taken by its byte count, not up to the first NUL. A SQL NULL is written as the
      // word NULL.
      columns << (text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, c)) : QStringLiteral("NULL"));
    }
    rows << columns.join(QLatin1Char('|'));
    rc = SQLITE_OK;
  }
  // Only a query that ran to its end counts as success. Rows read before an error are still
  // returned.
  if (rc != SQLITE_DONE && error) *error = QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// hex(data) keeps blobs printable. For example, a value whose data is the bytes 01 02 reads "value
// <path>|<name>|<type>|0102".
QStringList DumpStore(const QString& storeFile) {
  // BINARY order: the file's own NOCASE is this program's, not SQLite's.
  return SqlRows(storeFile, QStringLiteral("SELECT 'key ' || path FROM key ORDER BY path COLLATE BINARY")) +
         SqlRows(storeFile, QStringLiteral("SELECT 'value ' || path, name, type, hex(data) FROM value "
                                           "ORDER BY path COLLATE BINARY, name COLLATE BINARY"));
}

}  // namespace vvz
