#pragma once
// One instance of the program per store. A lock left behind by a crashed
// instance does not block the next start: the lock names its owner's process,
// and a lock whose process is gone counts as free.

#include <QLockFile>
#include <QString>
#include <memory>

namespace vvz {

class SingleInstance {
 public:
  // The lock file beside the store file, so that one store has one program
  // whatever runtime folder each was started with. Known without opening
  // the store.
  static QString DefaultLockPath();

  explicit SingleInstance(const QString& lockPath);
  // True when another running instance holds the lock. Makes the lock's
  // folder when it is missing.
  bool AnotherInstanceRuns();

 private:
  QLockFile lock_;
  bool decided_ = false;
  bool another_ = false;
};

}  // namespace vvz
