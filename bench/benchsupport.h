#pragma once
// What the benchmarks share: a store file in a temporary folder, installed as
// the current user's registry while it lives, and a main() that runs the
// benchmarks inside a QApplication.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "designs/wiring.h"
#include "library/wiring.h"
#include "platform/environment.h"
#include "platform/registrystore.h"

namespace vvz::bench {

class TemporaryStore {
 public:
  TemporaryStore() : store_(RegistryStore::Open(dir_.filePath(QStringLiteral("hkcu.sqlite3")))) {
    Env().hkcu = store_.get();
  }
  ~TemporaryStore() { Env().hkcu = nullptr; }
  TemporaryStore(const TemporaryStore&) = delete;
  TemporaryStore& operator=(const TemporaryStore&) = delete;

  // Null when no store could be opened.
  RegistryStore* get() const { return store_.get(); }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<RegistryStore> store_;
};

inline int RunWithQt(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  WireDesigns();
  WireLibrary();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vvz::bench

// The built-in pictures are registered from the global namespace.
#define VVZ_BENCHMARK_MAIN()                  \
  int main(int argc, char** argv) {           \
    Q_INIT_RESOURCE(resources);               \
    return vvz::bench::RunWithQt(argc, argv); \
  }
