#pragma once
// Reads a disc's structure (ifo.h) in a helper process, vevizevi-discinfo,
// so that a disc on which libdvdread crashes or hangs takes only the helper
// with it. Discs are outside input: scratched, home-made or crafted. The
// helper also plays the disc's start with libdvdnav as libvlc will, so that
// a disc which crashes libvlc's DVD module there is refused before libvlc
// is given it.
//
// The call waits for the helper on the calling thread (the UI thread), for at
// most the source's time limit; a helper past it is killed. A helper that
// crashes, runs too long, is missing, or writes anything but a well-formed
// text (discinfotext.h) all give the same answer as an empty drive: nothing.

#include <QString>

#include <optional>

#include "platform/vlc/ifo.h"

namespace vvz {

inline constexpr char kDiscInfoHelperName[] = "vevizevi-discinfo";

// The helper that is installed next to the program.
QString DefaultDiscInfoHelper();

// How long a reading of the source may take. A folder or an image is read in
// a fraction of a second; a drive may first have to spin its disc up.
int DiscReadTimeLimitMs(const QString& source);

// Runs `helper source`, waiting at most timeLimitMs.
std::optional<DiscInfo> ReadDiscInfoInHelper(const QString& source, const QString& helper, int timeLimitMs);

inline std::optional<DiscInfo> ReadDiscInfoInHelper(const QString& source, const QString& helper) {
  return ReadDiscInfoInHelper(source, helper, DiscReadTimeLimitMs(source));
}

}  // namespace vvz
