// Huge texts from the store and the design list beside normal ones: opening
// a film's record in "Meine Filme", the resume question with the film's
// title, and the arrow keys in a design list. Run by scripts/bench-hugetexts.sh.

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/benchsupport.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "designs/designfiles.h"
#include "library/filme.h"
#include "platform/forms/form.h"
#include "platform/qtservices.h"

namespace {

const QString kId = QStringLiteral("4711000000000001");

QString TextOf(qint64 size) { return QString(size, QLatin1Char('7')); }

// Every value the details pane shows, `size` characters long.
void BM_OpenFilmRecord(benchmark::State& state) {
  vvz::bench::TemporaryStore store;
  const QString text = TextOf(state.range(0));
  const QString record = vvz::reg::DVDRecord(kId);
  for (const QString& name : {vvz::reg::kFilmTitle, vvz::reg::kLastView, vvz::reg::kRunningTime,
                              vvz::reg::kPlayingCount, vvz::reg::kTime, vvz::reg::kTitle, vvz::reg::kDateTime}) {
    vvz::SaveRegString(vvz::HKEY_CURRENT_USER, record, name, text);
  }
  for (auto _ : state) {
    vvz::Filme& filme = vvz::Filme::instance();
    filme.Show();
    filme.c().FilmTitel->setCurrentRow(0);
    benchmark::DoNotOptimize(filme.Window()->grab());
    vvz::Forms::DestroyAll();
  }
}
BENCHMARK(BM_OpenFilmRecord)->Arg(20)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The resume question of a film with a title of `size` characters, shown,
// painted and answered.
void BM_ResumeQuestion(benchmark::State& state) {
  const QString title = TextOf(state.range(0));
  const QString text = title + QStringLiteral(" ist markiert vom 01.02.24.\nBei 01:02:03:04 im Titel 2\n") +
                       QStringLiteral("Möchten sie an der Markierten Stelle fortfahren?");
  vvz::QtMessageBoxes boxes;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box->grab();
      box->done(QMessageBox::No);
    }
  });
  answer.start(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(boxes.Show(nullptr, text, vvz::MessageBoxes::Buttons::YesNo,
                                        vvz::MessageBoxes::Icon::Question, QStringLiteral("DVD: ") + title));
  }
}
BENCHMARK(BM_ResumeQuestion)->Arg(20)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A design list of ten designs and one line of `size` characters: loading it
// into a list box, then ten steps down and up with the arrow keys.
void BM_DesignListArrowKeys(benchmark::State& state) {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("Default Designs.txt"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    state.SkipWithError("cannot write");
    return;
  }
  for (int i = 0; i < 5; ++i) file.write("Design in Blau\r\n");
  file.write(QByteArray(state.range(0), 'y') + "\r\n");
  for (int i = 0; i < 5; ++i) file.write("Design in Rot\r\n");
  file.close();
  for (auto _ : state) {
    QListWidget list;
    list.resize(200, 300);
    list.show();
    vvz::LoadSTDesignFiles(&list, path);
    list.setCurrentRow(0);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
      for (int i = 0; i < 10; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&list, &press);
        QApplication::processEvents();
      }
    }
    benchmark::DoNotOptimize(list.currentRow());
  }
}
BENCHMARK(BM_DesignListArrowKeys)->Arg(20)->Arg(100'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

VVZ_BENCHMARK_MAIN()
