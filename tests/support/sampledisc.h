#pragma once
// The sample DVD that the build makes (scripts/make-sample-disc.sh says what
// it holds), for the integration tests of the DVD component.

#include <QString>

namespace vvz::test {

inline QString SampleDisc() { return QStringLiteral(VVZ_BINARY_DIR "/sample-disc"); }
// The second one (scripts/make-menu-disc.sh): NTSC, with menus.
inline QString MenuDisc() { return QStringLiteral(VVZ_BINARY_DIR "/menu-disc"); }

// The sample disc's IFO files alone (scripts/make-damaged-disc.sh): as they
// are, with a damage on which libdvdread crashes, and with a first-play jump
// to a title that is not there, on which libdvdnav (and libvlc) crashes.
inline QString IntactIfoSet() { return QStringLiteral(VVZ_BINARY_DIR "/damaged-disc/intact"); }
inline QString DamagedDisc() { return QStringLiteral(VVZ_BINARY_DIR "/damaged-disc/damaged"); }
inline QString BadJumpDisc() { return QStringLiteral(VVZ_BINARY_DIR "/damaged-disc/badjump"); }

// Writes the sample disc as a DVD-Video ISO image into the folder and gives
// its path; empty when that fails.
QString MakeSampleIso(const QString& folder);

}  // namespace vvz::test
