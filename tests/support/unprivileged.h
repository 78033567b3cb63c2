#pragma once
// File modes do not bind root. Tests that need a folder or file that may not
// be written run their child processes as an unprivileged user when the tests
// run as root, and as the present user otherwise.

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <optional>

namespace vvz {

struct UnboundUser {
  bool switchTo = false;  // false: the present user, whom file modes bind
  uid_t uid = 0;
  gid_t gid = 0;

  // The present user when not root, else "nobody"; none when root has no
  // such user to become.
  static std::optional<UnboundUser> Find() {
    if (::geteuid() != 0) return UnboundUser{};
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0) return std::nullopt;
    return UnboundUser{true, nobody->pw_uid, nobody->pw_gid};
  }

  // Hands a file or folder made by the tests to this user.
  bool Own(const QString& path) const {
    return !switchTo || ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
  }

  // The program as this user can start it. The build tree may lie in a
  // folder that only its owner may enter (a clone in a private home), so for
  // another user the program is copied into `folder`, which that user may
  // enter. Empty when the copy fails.
  QString Runnable(const QString& program, const QString& folder) const {
    if (!switchTo) return program;
    const QString copy = folder + QLatin1Char('/') + QFileInfo(program).fileName();
    if (!QFile::exists(copy) && !QFile::copy(program, copy)) return QString();
    const bool runnable = QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                          QFile::ExeOther);
    return runnable ? copy : QString();
  }

  // Makes the process run as this user once started.
  void RunAs(QProcess& process) const {
    if (!switchTo) return;
    const uid_t u = uid;
    const gid_t g = gid;
    process.setChildProcessModifier([u, g] {
      if (::setgroups(0, nullptr) != 0 || ::setgid(g) != 0 || ::setuid(u) != 0) ::_exit(125);
    });
  }
};

}  // namespace vvz
