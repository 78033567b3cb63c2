// The film library with 10 to 20,000 discs: opening the window (its list
// rebuilt: every subkey of the library listed, each title read and put in its
// alphabetical place), choosing a row, and the store's part of the list.

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>

#include "bench/benchsupport.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "library/filme.h"
#include "platform/environment.h"

namespace {

// A library of that many titled discs, with statistics and a bookmark each.
void FillLibrary(int films) {
  using namespace vvz;
  SaveRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, QStringLiteral("1000"));
  for (int i = 0; i < films; ++i) {
    const QString record = reg::DVDRecord(QString::number(4711000000000000LL + i));
    // Titles in no particular order, so each finds its place inside the list.
    SaveRegString(HKEY_CURRENT_USER, record, reg::kFilmTitle, QStringLiteral("Film %1").arg((i * 7919) % films));
    SaveRegString(HKEY_CURRENT_USER, record, reg::kRunningTime, QStringLiteral("12"));
    SaveRegString(HKEY_CURRENT_USER, record, reg::kTime, QStringLiteral("00:42:10:05"));
  }
}

// From the click on the panel's hotspot to the window with its list.
void BM_OpenFilme(benchmark::State& state) {
  vvz::bench::TemporaryStore store;
  if (!store.get()) {
    state.SkipWithError("no store");
    return;
  }
  FillLibrary(static_cast<int>(state.range(0)));
  vvz::Filme& filme = vvz::Filme::instance();
  for (auto _ : state) {
    filme.Show();
    benchmark::DoNotOptimize(filme.c().FilmTitel->count());
    state.PauseTiming();
    filme.Unload();
    // The closed window goes now, as the program's event loop would take it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  vvz::Forms::DestroyAll();
}

// A click on a row: the film's statistics read and shown.
void BM_ChooseRow(benchmark::State& state) {
  vvz::bench::TemporaryStore store;
  if (!store.get()) {
    state.SkipWithError("no store");
    return;
  }
  const int films = static_cast<int>(state.range(0));
  FillLibrary(films);
  vvz::Filme& filme = vvz::Filme::instance();
  filme.Show();
  QListWidget* list = filme.c().FilmTitel;
  int row = 0;
  for (auto _ : state) {
    list->setCurrentRow(row);
    row = (row + 7919) % films;
  }
  vvz::Forms::DestroyAll();
}

// The store's part of it: listing the names alone.
void BM_ListLibraryKeys(benchmark::State& state) {
  vvz::bench::TemporaryStore store;
  if (!store.get()) {
    state.SkipWithError("no store");
    return;
  }
  FillLibrary(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(vvz::GetAllRegKeys(vvz::HKEY_CURRENT_USER, vvz::reg::kDVDs).size());
  }
}

BENCHMARK(BM_OpenFilme)->Arg(10)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseRow)->Arg(10)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListLibraryKeys)->Arg(10)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

VVZ_BENCHMARK_MAIN()
