/*
 * Builds a DVD-Video ISO image of the sample disc with the external genisoimage tool, and returns
 * an empty path if the tool fails.
 */
#include "support/sampledisc.h"

#include <QProcess>

namespace vvz::test {

QString MakeSampleIso(const QString& folder) {
  const QString iso = folder + "/sample.iso";
  QProcess genisoimage;
  genisoimage.start("genisoimage", {"-quiet", "-dvd-video", "-V", "SAMPLE", "-o", iso, SampleDisc()});
  // Not starting, running past 30 seconds, crashing or a nonzero exit code all count as failure.
  const bool made = genisoimage.waitForFinished(30000) && genisoimage.exitStatus() == QProcess::NormalExit &&
                    genisoimage.exitCode() == 0;
  return made ? iso : QString();
}

}  // namespace vvz::test
