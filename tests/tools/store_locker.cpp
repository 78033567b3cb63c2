// Holds a store's lock as another program might, until its standard input
// closes; prints "locked" once it holds it.
//
//   store_locker <store file> write|exclusive|alone
//
// write: a write transaction (BEGIN IMMEDIATE); exclusive: an exclusive one
// with a write in it (BEGIN EXCLUSIVE). Under both others still read the
// store, which keeps a log. alone: the file locked for this connection
// alone (locking_mode EXCLUSIVE), so that no one else even reads it; only
// possible while no one else has it open.

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: store_locker <store file> write|exclusive|alone\n");
    return 2;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(argv[1], &db) != SQLITE_OK) return 1;
  sqlite3_busy_timeout(db, 10000);
  const char* sql = "BEGIN IMMEDIATE";
  if (std::strcmp(argv[2], "exclusive") == 0) sql = "BEGIN EXCLUSIVE; UPDATE key SET path = path WHERE 0";
  if (std::strcmp(argv[2], "alone") == 0) {
    sql = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE key SET path = path WHERE 0";
  }
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "store_locker: %s\n", error);
    return 1;
  }
  std::printf("locked\n");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return 0;
}
