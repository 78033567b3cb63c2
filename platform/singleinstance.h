#pragma once
// One instance of the program per user. A lock left behind by a crashed
// instance does not block the next start: the lock names its owner's process,
// and a lock whose process is gone counts as free.

#include <QLockFile>
#include <QString>
#include <memory>

namespace vvz {

class SingleInstance {
 public:
  // The lock file for this user, in the runtime folder.
  static QString DefaultLockPath();

  explicit SingleInstance(const QString& lockPath);
  // True when another running instance holds the lock.
  bool AnotherInstanceRuns();

 private:
  QLockFile lock_;
  bool decided_ = false;
  bool another_ = false;
};

}  // namespace vvz
