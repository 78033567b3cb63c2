// Rebuilding the film library's list: every subkey of the library listed,
// each title read and put in its alphabetical place.

#include <QListWidget>

#include "bench/benchsupport.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "library/filme.h"
#include "platform/environment.h"

namespace {

void BM_GetAllFilmTitle(benchmark::State& state) {
  vvz::bench::TemporaryStore store;
  if (!store.get()) {
    state.SkipWithError("no store");
    return;
  }
  const int films = static_cast<int>(state.range(0));
  for (int i = 0; i < films; ++i) {
    // Titles in no particular order, so each finds its place inside the list.
    const QString title = QStringLiteral("Film %1").arg((i * 7919) % films);
    vvz::SaveRegString(vvz::HKEY_CURRENT_USER, vvz::reg::DVDRecord(QString::number(4711000000000000LL + i)),
                       vvz::reg::kFilmTitle, title);
  }
  vvz::Filme& filme = vvz::Filme::instance();
  filme.Load();
  for (auto _ : state) {
    filme.GetAllFilmTitle();
    benchmark::DoNotOptimize(filme.c().FilmTitel->count());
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
  const int films = static_cast<int>(state.range(0));
  for (int i = 0; i < films; ++i) {
    vvz::SaveRegString(vvz::HKEY_CURRENT_USER, vvz::reg::DVDRecord(QString::number(4711000000000000LL + i)),
                       vvz::reg::kFilmTitle, QStringLiteral("Film"));
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(vvz::GetAllRegKeys(vvz::HKEY_CURRENT_USER, vvz::reg::kDVDs).size());
  }
}
BENCHMARK(BM_ListLibraryKeys)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GetAllFilmTitle)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

VVZ_BENCHMARK_MAIN()
