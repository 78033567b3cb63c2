/*
 * Picks the source the player plays, tells whether that source is a block device, and says on
 * stderr why nothing could be played.
 */
#include "platform/discsource.h"

#include <QFile>
#include <QStringList>

#include <sys/stat.h>

#include <cstdio>

#include "platform/pathbytes.h"

namespace vvz {

QString DefaultDiscSource() {
  // An unset or empty DVD_DEVICE falls through to the usual drive paths.
  const QString chosen = PathFromBytes(qgetenv("DVD_DEVICE"));
  if (!chosen.isEmpty()) return chosen;
  for (const QString& drive : {QStringLiteral("/dev/dvd"), QStringLiteral("/dev/sr0")}) {
    if (QFile::exists(drive)) return drive;
  }
  return {};
}

bool IsDiscDrive(const QString& source) {
  struct stat info {};
  // Only a block device counts as a drive, so a folder or an ISO image never does.
  return !source.isEmpty() && ::stat(PathBytes(source).constData(), &info) == 0 && S_ISBLK(info.st_mode);
}

void SayNoDisc(const QString& source) {
  if (source.isEmpty()) {
    std::fprintf(stderr, "vevizevi: no disc drive found (/dev/dvd, /dev/sr0; DVD_DEVICE names another)\n");
  } else {
    std::fprintf(stderr, "vevizevi: no readable disc in %s\n", PathBytes(source).constData());
  }
  // The message appears at once, even while the program carries on.
  std::fflush(stderr);
}

}  // namespace vvz
