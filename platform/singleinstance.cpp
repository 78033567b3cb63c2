#include "platform/singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/registrystore.h"

namespace vvz {
namespace {

enum class Lock { kTaken, kHeld, kFailed };

// Takes the lock on an open file for the whole run. flock locks belong to
// the open file, so a second holder in the same process is kept out too.
Lock TryLock(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? Lock::kHeld : Lock::kFailed;
  }
  return Lock::kTaken;
}

// The lock file, when what is at that place is a plain file (made when
// missing). Links are not followed and a pipe does not block the opening.
int OpenLockFile(const QByteArray& path) {
  int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

QString SingleInstance::DefaultLockPath() { return RegistryStore::DefaultPath() + QStringLiteral(".lock"); }

SingleInstance::SingleInstance(const QString& lockPath) : path_(lockPath) {}

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) ::close(fd_);
}

bool SingleInstance::AnotherInstanceRuns() {
  if (decided_) return another_;
  decided_ = true;
  const QString folder = QFileInfo(path_).absolutePath();
  RegistryStore::MakeFolder(folder);

  const char* why = nullptr;
  int fd = OpenLockFile(QFile::encodeName(path_));
  if (fd < 0) {
    // No file can be locked at that place (a folder, a link, a pipe, a file
    // this user may not read, a folder that may not be written): the folder
    // is locked instead. Every instance meets the same thing there, so all
    // of them take the same lock.
    fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) why = std::strerror(errno);
  }
  if (fd >= 0) {
    switch (TryLock(fd)) {
      case Lock::kTaken: fd_ = fd; return another_;
      case Lock::kHeld: ::close(fd); another_ = true; return another_;
      case Lock::kFailed: why = std::strerror(errno); ::close(fd); break;
    }
  }
  std::fprintf(stderr, "vevizevi: cannot lock %s (%s); a second instance would not be noticed.\n",
               QFile::encodeName(path_).constData(), why);
  std::fflush(stderr);
  return another_;
}

}  // namespace vvz
