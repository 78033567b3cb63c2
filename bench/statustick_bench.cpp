// One tick of each status timer of the panel (Timer1 and Timer2) while a film
// plays on the simulated disc, with the disc's record in a store file.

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

// The questions are answered Yes at once; window order always succeeds.
class YesBoxes final : public MessageBoxes {
 public:
  int Show(QWidget*, const QString&, Buttons buttons, Icon, const QString&) override {
    return buttons == Buttons::YesNo ? AnswerYes : AnswerOk;
  }
};

class QuietWindowManager final : public WindowManager {
 public:
  bool SetTopmost(QWidget*, bool, QString*) override { return true; }
  bool StartMove(QWidget*) override { return true; }
};

class NoShell final : public Shell {
 public:
  bool Open(const QString&) override { return true; }
};

SimDiscDescription Film() {
  SimDiscDescription disc;
  disc.uniqueId = QStringLiteral("4711000000000001");
  disc.titles.push_back(EvenChapters(TimeCode{1, 40, 0, 0}, 4));
  disc.audioLanguages = {QStringLiteral("Deutsch"), QStringLiteral("Englisch")};
  disc.subtitleLanguages = {QStringLiteral("Deutsch")};
  return disc;
}

void BM_StatusTicks(benchmark::State& state) {
  vvz::bench::TemporaryStore store;
  if (!store.get()) {
    state.SkipWithError("no store");
    return;
  }
  YesBoxes boxes;
  QuietWindowManager windowManager;
  NoShell shell;
  SystemClock clock;
  ApplicationFolder folder;
  SimulatedDisc* disc = nullptr;
  Environment& env = Env();
  env.messageBoxes = &boxes;
  env.windowManager = &windowManager;
  env.shell = &shell;
  env.clock = &clock;
  env.programFolder = &folder;
  env.makeDvdPlayer = [&disc] {
    auto player = std::make_unique<SimulatedDisc>();
    disc = player.get();
    return player;
  };
  SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
  SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(QStringLiteral("4711000000000001")), reg::kFilmTitle,
                QStringLiteral("Der Film"));

  Form1& panel = Form1::instance();
  panel.Show();
  Form2::instance().DVD1();
  disc->Insert(Film());
  panel.PlayDVD();
  disc->Advance(1000);  // the start check runs once, before the measured ticks
  Form1::Controls& k = panel.c();

  for (auto _ : state) {
    state.PauseTiming();
    disc->Advance(100);
    state.ResumeTiming();
    k.Timer1->Tick();
    k.Timer2->Tick();
  }

  Forms::DestroyAll();
  env = Environment{};
}
BENCHMARK(BM_StatusTicks)->Unit(benchmark::kMicrosecond);

}  // namespace

VVZ_BENCHMARK_MAIN()
