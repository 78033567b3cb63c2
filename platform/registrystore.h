#pragma once
// The current user's registry: a tree of keys holding typed values, kept in
// one SQLite file. The calls mirror the registry's own so that the helpers in
// core/store can follow them step by step.
//
// Semantics the helpers rely on:
// - key paths are the whole path under the root, backslashes between names;
//   key and value names compare without case and keep the case first written;
// - opening a missing key fails; creating a key creates every missing key
//   above it;
// - deleting a key that still has subkeys fails and changes nothing;
// - subkeys enumerate by index in case-insensitive name order, and a name
//   longer than the caller's buffer ends the enumeration;
// - the empty value name is the key's unnamed default value;
// - a path with an empty name in it (empty, or a leading, trailing or doubled
//   backslash) names no key;
// - every write is its own transaction, handed to the file system before the
//   call returns: a crash of the process loses none that returned; except
//   while another program holds the store's lock: then no call waits for it
//   longer than a few milliseconds, and writes wait in a queue in this
//   process (registryqueue.h) until the store is free, at the latest until
//   the store is closed.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace vvz {

enum class RegType : int { Sz = 1, ExpandSz = 2, Binary = 3, Dword = 4 };

struct RegValue {
  RegType type = RegType::Sz;
  QByteArray data;  // REG_SZ: the text as UTF-8, without a terminating NUL
};

// An open key: the key's path as stored.
struct RegKey {
  QString path;
};

// Where a value is: the path of its key and its name.
struct RegValuePlace {
  QString path;
  QString name;
  qsizetype maxBytes = -1;  // read no more than these, as QueryValueHead does; -1: whole
};

class RegistryStore {
 public:
  // The store file for this user: $XDG_CONFIG_HOME/vevizevi/hkcu.sqlite3,
  // with ~/.config when the variable is unset.
  static QString DefaultPath();

  // Makes the folder and every missing folder above it, each for this user
  // alone; folders that are there are left as they are. False when there is
  // no folder at that path afterwards.
  static bool MakeFolder(const QString& folder);

  // Opens or creates the store file and its folder. A file at that place that
  // is not a readable store is moved aside next to itself (a message on
  // stderr says where) and a fresh store is started. The store's folder and
  // files (its own, its log files and any moved aside) are for the user
  // alone. A store that cannot be written (the file, its folder or its log
  // files are read-only) is read as it is and left unchanged: every write
  // fails, and a message on stderr says once that changes are not kept.
  // Null only when no store can be had at all.
  //
  // A store that another program holds locked is waited for, with a message
  // on stderr, rather than started without what it holds. A file that is
  // exactly as this program left it at a clean end is not checked whole
  // again; after any other end, or a change by another program, it is.
  // Tables, indexes and other things a tool added beside the store's own
  // tables are left alone.
  static std::unique_ptr<RegistryStore> Open(const QString& path);

  // Whether a path names a key below the root: names separated by single
  // backslashes.
  static bool IsKeyPath(const QString& path);

  virtual ~RegistryStore() = default;

  virtual std::optional<RegKey> OpenKey(const QString& path) = 0;
  virtual std::optional<RegKey> CreateKey(const QString& path) = 0;
  virtual std::optional<RegValue> QueryValue(const RegKey& key, const QString& name) = 0;
  // The value's type and no more than its first maxBytes bytes, read without
  // the rest: what a reader takes of a value that may be huge.
  virtual std::optional<RegValue> QueryValueHead(const RegKey& key, const QString& name, qsizetype maxBytes);
  virtual bool SetValue(const RegKey& key, const QString& name, const RegValue& value) = 0;
  virtual bool DeleteValue(const RegKey& key, const QString& name) = 0;
  virtual bool DeleteKey(const QString& path) = 0;
  // The subkey at that index; fails past the last one, and when its name has
  // more than bufferSize - 1 characters (the buffer keeps room for a NUL).
  virtual std::optional<QString> EnumKey(const RegKey& key, int index, int bufferSize) = 0;

  // Whether the last call failed because another program holds the store's
  // lock.
  virtual bool Busy() const { return false; }

  // Reading many at once, each as the single calls above would read it. A
  // store may read them all at one moment, locking its file once.
  //
  // The value at each place, as OpenKey and QueryValue give it: nothing for
  // a path that names no key, a missing key or a missing value.
  virtual std::vector<std::optional<RegValue>> QueryValues(const std::vector<RegValuePlace>& places);
  // The names EnumKey gives for the indexes 0, 1, 2, ... up to the first
  // index that fails, and at most `limit` of them.
  virtual QStringList EnumKeys(const RegKey& key, int limit, int bufferSize);
};

}  // namespace vvz
