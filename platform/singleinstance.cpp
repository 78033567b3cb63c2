#include "platform/singleinstance.h"

#include <QFileInfo>

#include "platform/registrystore.h"

namespace vvz {

QString SingleInstance::DefaultLockPath() { return RegistryStore::DefaultPath() + QStringLiteral(".lock"); }

SingleInstance::SingleInstance(const QString& lockPath) : lock_(lockPath) {
  // The lock is held for the whole run; it is never stale while we live.
  lock_.setStaleLockTime(0);
}

bool SingleInstance::AnotherInstanceRuns() {
  if (!decided_) {
    decided_ = true;
    // tryLock removes a lock whose owning process no longer exists. A lock
    // that cannot be made at all (a read-only folder) keeps no one out: such
    // a store cannot be written by either program.
    RegistryStore::MakeFolder(QFileInfo(lock_.fileName()).absolutePath());
    another_ = !lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError;
  }
  return another_;
}

}  // namespace vvz
