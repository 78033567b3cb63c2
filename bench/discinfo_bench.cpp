// What reading the disc in a helper process adds to Play: the sample disc
// read by libdvdread in this process, and through vevizevi-discinfo; and a
// damaged disc refused.
// Run from the build tree (build/bench), which holds the helper and the disc.

#include <QCoreApplication>

#include "bench/benchsupport.h"
#include "platform/vlc/discinforeader.h"

namespace {

QString BuildFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/.."); }

void BM_ReadSampleDiscInProcess(benchmark::State& state) {
  const QString disc = BuildFolder() + QStringLiteral("/sample-disc");
  for (auto _ : state) {
    if (!vvz::ReadDiscInfo(disc)) state.SkipWithError("the sample disc cannot be read");
  }
}
BENCHMARK(BM_ReadSampleDiscInProcess)->Unit(benchmark::kMillisecond);

void BM_ReadSampleDiscInHelper(benchmark::State& state) {
  const QString disc = BuildFolder() + QStringLiteral("/sample-disc");
  const QString helper = BuildFolder() + '/' + QString::fromLatin1(vvz::kDiscInfoHelperName);
  for (auto _ : state) {
    if (!vvz::ReadDiscInfoInHelper(disc, helper)) state.SkipWithError("the helper does not read the sample disc");
  }
}
BENCHMARK(BM_ReadSampleDiscInHelper)->Unit(benchmark::kMillisecond);

// How long Play waits on a disc that crashes the reader (a hang waits for
// the whole time limit).
void BM_RefuseDamagedDiscInHelper(benchmark::State& state) {
  const QString disc = BuildFolder() + QStringLiteral("/damaged-disc/damaged");
  const QString helper = BuildFolder() + '/' + QString::fromLatin1(vvz::kDiscInfoHelperName);
  for (auto _ : state) {
    if (vvz::ReadDiscInfoInHelper(disc, helper)) state.SkipWithError("the damaged disc was read");
  }
}
BENCHMARK(BM_RefuseDamagedDiscInHelper)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vvz::bench::RunWithQt(argc, argv); }
