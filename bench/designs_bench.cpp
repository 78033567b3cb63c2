// The shaping of the 13 display boxes at start, and reading a long design list.

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <vector>

#include "bench/benchsupport.h"
#include "core/pictures.h"
#include "designs/designfiles.h"
#include "designs/digitshaping.h"
#include "platform/forms/controls.h"

namespace {

void BM_ShapeThirteenBoxes(benchmark::State& state) {
  QWidget panel;
  std::vector<vvz::PictureBox*> boxes;
  for (int i = 0; i < 12; ++i) {
    auto* box = new vvz::PictureBox(&panel, 360.0 * i, 0, 300, 510);
    box->SetAutoSize(true);
    box->SetPicture(vvz::pictures::Load(vvz::pictures::Zahl(i % 10)));
    boxes.push_back(box);
  }
  auto* speaker = new vvz::PictureBox(&panel, 0, 600, 315, 435);
  speaker->SetAutoSize(true);
  speaker->SetPicture(vvz::pictures::Load(vvz::pictures::kVolumeOn));
  boxes.push_back(speaker);
  panel.show();
  for (auto _ : state) {
    for (vvz::PictureBox* box : boxes) vvz::ShapeWindow(*box, QColor(0, 0, 0));
  }
}
BENCHMARK(BM_ShapeThirteenBoxes)->Unit(benchmark::kMicrosecond);

// Writes a design list of these bytes into the folder; empty when it cannot.
QString WriteList(const QTemporaryDir& dir, const QByteArray& bytes) {
  const QString path = dir.filePath(QStringLiteral("Default Designs.txt"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
  return path;
}

void BM_ReadDesignList(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = WriteList(dir, QByteArray("Design in Gr\xfcn und Blau\r\n").repeated(state.range(0)));
  if (path.isEmpty()) {
    state.SkipWithError("cannot write");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(vvz::ReadDesignList(path));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDesignList)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The options dialog's list filled from a design list: a list of 100 titles
// (0) beside one of ten million carriage returns (1), whose lines past the
// bound are not read.
void BM_FillDesignListBox(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = WriteList(dir, state.range(0) == 0 ? QByteArray("Design in Gr\xfcn und Blau\r\n").repeated(100)
                                                          : QByteArray(10'000'000, '\r'));
  if (path.isEmpty()) {
    state.SkipWithError("cannot write");
    return;
  }
  for (auto _ : state) {
    QListWidget designs;
    QString list = path;
    vvz::LoadSTDesignFiles(&designs, list);
    benchmark::DoNotOptimize(designs.count());
  }
}
BENCHMARK(BM_FillDesignListBox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

VVZ_BENCHMARK_MAIN()
