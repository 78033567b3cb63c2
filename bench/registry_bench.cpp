// The registry writes of one status tick: the three bookmark values of the
// disc in the player, each through its own open, write and close.

#include "bench/benchsupport.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "platform/environment.h"

namespace {

void BM_BookmarkTick(benchmark::State& state) {
  vvz::bench::TemporaryStore store;
  if (!store.get()) {
    state.SkipWithError("no store");
    return;
  }
  const QString record = vvz::reg::DVDRecord(QStringLiteral("4711081512345678"));
  int frame = 0;
  for (auto _ : state) {
    const QString time = QStringLiteral("01:23:45:%1").arg(frame++ % 25, 2, 10, QLatin1Char('0'));
    vvz::SaveRegString(vvz::HKEY_CURRENT_USER, record, vvz::reg::kTime, time);
    vvz::SaveRegString(vvz::HKEY_CURRENT_USER, record, vvz::reg::kTitle, QStringLiteral("1"));
    vvz::SaveRegString(vvz::HKEY_CURRENT_USER, record, vvz::reg::kDateTime,
                       QStringLiteral("15.03.2024 um 20:30:00"));
  }
}
BENCHMARK(BM_BookmarkTick)->Unit(benchmark::kMicrosecond);

}  // namespace

VVZ_BENCHMARK_MAIN()
