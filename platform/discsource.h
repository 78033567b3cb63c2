#pragma once
// Which disc the player plays.

#include <QString>

namespace vvz {

// The environment variable DVD_DEVICE when it is set (a device, an ISO image
// or a folder holding VIDEO_TS), else the first optical drive that exists
// (/dev/dvd, /dev/sr0), else empty: there is no disc to play.
QString DefaultDiscSource();

// True when the source is a drive, which has a tray to open.
bool IsDiscDrive(const QString& source);

// Says on stderr why Play found nothing to play in the source: no drive at
// all, or no readable disc in it. The panel shows nothing for it.
void SayNoDisc(const QString& source);

}  // namespace vvz
