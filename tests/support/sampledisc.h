#pragma once
// The sample DVD that the build makes (scripts/make-sample-disc.sh says what
// it holds), for the integration tests of the DVD component.

#include <QString>

namespace vvz::test {

inline QString SampleDisc() { return QStringLiteral(VVZ_BINARY_DIR "/sample-disc"); }

// The sample disc's IFO files alone (scripts/make-damaged-disc.sh): as they
// are, and with a damage on which libdvdread crashes.
inline QString IntactIfoSet() { return QStringLiteral(VVZ_BINARY_DIR "/damaged-disc/intact"); }
inline QString DamagedDisc() { return QStringLiteral(VVZ_BINARY_DIR "/damaged-disc/damaged"); }

// Writes the sample disc as a DVD-Video ISO image into the folder and gives
// its path; empty when that fails.
QString MakeSampleIso(const QString& folder);

}  // namespace vvz::test
