#include "platform/singleinstance.h"

#include <QDir>
#include <QStandardPaths>

namespace vvz {

QString SingleInstance::DefaultLockPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder + QStringLiteral("/vevizevi.lock");
}

SingleInstance::SingleInstance(const QString& lockPath) : lock_(lockPath) {
  // The lock is held for the whole run; it is never stale while we live.
  lock_.setStaleLockTime(0);
}

bool SingleInstance::AnotherInstanceRuns() {
  if (!decided_) {
    decided_ = true;
    // tryLock removes a lock whose owning process no longer exists.
    another_ = !lock_.tryLock(0);
  }
  return another_;
}

}  // namespace vvz
