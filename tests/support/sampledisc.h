#pragma once
// The sample DVD that the build makes (scripts/make-sample-disc.sh says what
// it holds), for the integration tests of the DVD component.

#include <QString>

namespace vvz::test {

inline QString SampleDisc() { return QStringLiteral(VVZ_BINARY_DIR "/sample-disc"); }

// Writes the sample disc as a DVD-Video ISO image into the folder and gives
// its path; empty when that fails.
QString MakeSampleIso(const QString& folder);

}  // namespace vvz::test
