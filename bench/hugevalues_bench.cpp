// Huge stored values beside normal ones, where the player reads them: the
// disc start check up to its resume question (bookmark, film title and
// dates of `size` characters, the question shown and painted), a tick of
// the automatic language with a "Sprache" of `size` characters, and one
// read of a bookmark time. Each case runs with a 20-character value as its
// baseline.

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/benchsupport.h"
#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "platform/environment.h"
#include "platform/forms/form.h"
#include "platform/qtservices.h"
#include "support/simulateddisc.h"

namespace {

using namespace vvz;

const QString kId = QStringLiteral("4711000000000001");

class QuietWindowManager final : public WindowManager {
 public:
  bool SetTopmost(QWidget*, bool, QString*) override { return true; }
  bool StartMove(QWidget*) override { return true; }
};

// The panel and the video window with a known film playing on the simulated
// disc, its start check already run once.
class Playing {
 public:
  Playing() {
    Environment& env = Env();
    env.messageBoxes = &boxes_;
    env.windowManager = &windowManager_;
    env.clock = &clock_;
    env.makeDvdPlayer = [this] {
      auto player = std::make_unique<SimulatedDisc>();
      disc_ = player.get();
      return player;
    };
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
    // Every question is looked at (painted) and answered Yes.
    QObject::connect(&answer_, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        box->grab();
        box->done(QMessageBox::Yes);
      }
    });
    answer_.start(1);
  }
  void Start(const QStringList& audio) {
    Form1& panel = Form1::instance();
    panel.Show();
    Form2::instance().DVD1();
    SimDiscDescription film;
    film.uniqueId = kId;
    film.titles.push_back(EvenChapters(TimeCode{1, 40, 0, 0}, 4));
    film.audioLanguages = audio;
    disc_->Insert(film);
    panel.PlayDVD();
    disc_->Advance(1000);
  }
  ~Playing() {
    Forms::DestroyAll();
    Env() = Environment{};
  }

 private:
  QtMessageBoxes boxes_;
  QuietWindowManager windowManager_;
  SystemClock clock_;
  SimulatedDisc* disc_ = nullptr;
  QTimer answer_;
};

QString TextOf(qint64 size) { return QString(size, QLatin1Char('7')); }

void BM_StartCheckWithResumeQuestion(benchmark::State& state) {
  // The values are in the store file as a start finds them: written, and
  // the store closed and opened again.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hkcu.sqlite3"));
  {
    std::unique_ptr<RegistryStore> writer = RegistryStore::Open(path);
    Env().hkcu = writer.get();
    const QString text = TextOf(state.range(0));
    const QString record = reg::DVDRecord(kId);
    for (const QString& name : {reg::kFilmTitle, reg::kTime, reg::kTitle, reg::kDateTime, reg::kPlayingCount}) {
      SaveRegString(HKEY_CURRENT_USER, record, name, text);
    }
    Env().hkcu = nullptr;
  }
  std::unique_ptr<RegistryStore> store = RegistryStore::Open(path);
  Env().hkcu = store.get();
  Playing playing;
  playing.Start({QStringLiteral("Deutsch")});
  Form2& video = Form2::instance();
  auto startCheck = [&video] {
    video.AskAgain(0);
    video.ChangeCheckUp(0);
    video.DVD1_DVDNotify(0, {}, {});
  };
  // The first start check is counted apart (first_ms): it also lays out the
  // question box for the first time.
  QElapsedTimer first;
  first.start();
  startCheck();
  state.counters["first_ms"] = static_cast<double>(first.nsecsElapsed()) / 1e6;
  for (int i = 0; i < 2; ++i) startCheck();
  for (auto _ : state) startCheck();
}
BENCHMARK(BM_StartCheckWithResumeQuestion)->Arg(20)->Arg(50'000'000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AutoLanguageTick(benchmark::State& state) {
  bench::TemporaryStore store;
  Playing playing;
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache, TextOf(state.range(0)));
  SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(kId), reg::kFilmTitle, QStringLiteral("Der Film"));
  // Eight streams, none of the preferred language: the search goes on.
  QStringList audio;
  for (int i = 0; i < 8; ++i) audio << QStringLiteral("Sprache %1").arg(i);
  playing.Start(audio);
  Form1& panel = Form1::instance();
  Form1::Controls& k = panel.c();
  panel.ForgetPreferredLanguage();
  k.AutoLanguage->SetEnabled(true);
  for (auto _ : state) k.AutoLanguage->Tick();
}
BENCHMARK(BM_AutoLanguageTick)->Arg(20)->Arg(30'000'000)->Unit(benchmark::kMicrosecond);

void BM_ReadBookmarkTime(benchmark::State& state) {
  bench::TemporaryStore store;
  const QString record = reg::DVDRecord(kId);
  SaveRegString(HKEY_CURRENT_USER, record, reg::kTime, TextOf(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GetRegString(HKEY_CURRENT_USER, record, reg::kTime, QString()));
}
BENCHMARK(BM_ReadBookmarkTime)->Arg(20)->Arg(50'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace

VVZ_BENCHMARK_MAIN()
