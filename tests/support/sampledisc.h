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
// Whole copies of the sample disc that play, and end libvlc's DVD module at
// a place: showing the root menu, the end of title 1, showing the chapter
// menu, showing the audio menu.
inline QString DamagedDiscCopy(const char* name) { return QStringLiteral(VVZ_BINARY_DIR "/damaged-disc/") + name; }

// Writes the sample disc as a DVD-Video ISO image into the folder and gives
// its path; empty when that fails.
QString MakeSampleIso(const QString& folder);

}  // namespace vvz::test
