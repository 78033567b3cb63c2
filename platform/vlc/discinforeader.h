#pragma once
// Reads a disc's structure (platform/disc/ifo.h) in a helper process, vevizevi-discinfo,
// so that a disc on which libdvdread crashes or hangs takes only the helper
// with it. Discs are outside input: scratched, home-made or crafted. The
// helper also plays the disc's start with libdvdnav as libvlc will, so that
// a disc which crashes libvlc's DVD module there is refused before libvlc
// is given it.
//
// The call waits for the helper on the calling thread (in the player's engine
// process, never the player's UI thread) as long as the helper makes
// progress: it reads from the disc or writes its answer. A helper that makes
// none for the source's stall limit is killed. A helper that crashes, stalls,
// is missing, or writes anything but a well-formed text (platform/disc/discinfotext.h) all
// give the same answer as an empty drive: nothing.

#include <QString>

#include <optional>

#include "platform/disc/ifo.h"

namespace vvz {

inline constexpr char kDiscInfoHelperName[] = "vevizevi-discinfo";

// The helper that is installed next to the program.
QString DefaultDiscInfoHelper();

// How long a reading of the source may go without progress. A drive may
// first spin its disc up, or retry a scratched sector for a while; a folder
// or an image on a slow or busy disk makes progress all along.
int DiscReadStallLimitMs(const QString& source);

// Runs `helper source`, giving it up after stallLimitMs without progress.
std::optional<DiscInfo> ReadDiscInfoInHelper(const QString& source, const QString& helper, int stallLimitMs);

inline std::optional<DiscInfo> ReadDiscInfoInHelper(const QString& source, const QString& helper) {
  return ReadDiscInfoInHelper(source, helper, DiscReadStallLimitMs(source));
}

}  // namespace vvz
