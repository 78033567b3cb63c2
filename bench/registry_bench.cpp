// The registry writes of one status tick: the three bookmark values of the
// disc in the player, each through its own open, write and close; and the
// same while another program holds the store (its write lock), ticks 100 ms
// apart as while a film plays, with the longest tick as max_ms.

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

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

void BM_BookmarkTickWhileHeld(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hkcu.sqlite3"));
  std::unique_ptr<vvz::RegistryStore> store = vvz::RegistryStore::Open(path);
  vvz::Env().hkcu = store.get();
  const QString record = vvz::reg::DVDRecord(QStringLiteral("4711081512345678"));
  vvz::SaveRegString(vvz::HKEY_CURRENT_USER, record, vvz::reg::kTime, QStringLiteral("01:23:45:00"));
  QProcess locker;
  locker.start(QStringLiteral(VVZ_BINARY_DIR "/tests/store_locker"), {path, QStringLiteral("write")});
  if (!locker.waitForStarted() || !locker.waitForReadyRead(30000)) {
    state.SkipWithError("no store_locker");
    return;
  }
  int frame = 0;
  qint64 longest = 0;
  for (auto _ : state) {
    QElapsedTimer tick;
    tick.start();
    const QString time = QStringLiteral("01:23:45:%1").arg(frame++ % 25, 2, 10, QLatin1Char('0'));
    vvz::SaveRegString(vvz::HKEY_CURRENT_USER, record, vvz::reg::kTime, time);
    vvz::SaveRegString(vvz::HKEY_CURRENT_USER, record, vvz::reg::kTitle, QStringLiteral("1"));
    vvz::SaveRegString(vvz::HKEY_CURRENT_USER, record, vvz::reg::kDateTime,
                       QStringLiteral("15.03.2024 um 20:30:00"));
    longest = std::max(longest, tick.nsecsElapsed());
    state.PauseTiming();
    QThread::msleep(100);
    state.ResumeTiming();
  }
  state.counters["max_ms"] = static_cast<double>(longest) / 1e6;
  locker.closeWriteChannel();
  locker.waitForFinished(30000);
  vvz::Env().hkcu = nullptr;
}
BENCHMARK(BM_BookmarkTickWhileHeld)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace

VVZ_BENCHMARK_MAIN()
