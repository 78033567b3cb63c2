#pragma once
// One instance of the program per store. The lock is a lock on an open file
// beside the store, which the kernel lets go of when its holder ends, however
// it ends: nothing that is left in that file (or at that place) decides
// anything.

#include <QString>

namespace vvz {

class SingleInstance {
 public:
  // The lock file beside the store file, so that one store has one program
  // whatever runtime folder each was started with. Known without opening
  // the store.
  static QString DefaultLockPath();

  explicit SingleInstance(const QString& lockPath);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another running instance holds the lock. Makes the lock's
  // folder when it is missing. Whatever is at the lock's place (a file of
  // any content, a folder, a link, a pipe) never keeps the program from
  // starting: where no file can be locked there, the folder is locked
  // instead, and where nothing can be locked a line on stderr says so and
  // the program runs.
  bool AnotherInstanceRuns();

 private:
  QString path_;
  int fd_ = -1;
  bool decided_ = false;
  bool another_ = false;
};

}  // namespace vvz
