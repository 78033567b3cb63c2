// The status timers of the panel over one Timer1 tick (100 ms) while a film
// plays on the simulated disc, with the disc's record in a store file:
// Timer2's interval is below a frame, so it ticks once a frame meanwhile, as
// in the program. Optionally with a library of that many other discs.

#include "bench/benchsupport.h"
#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "platform/environment.h"
#include "platform/forms/controls.h"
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
  for (int i = 0; i < state.range(0); ++i) {
    SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(QString::number(4712000000000000LL + i)), reg::kFilmTitle,
                  QStringLiteral("Film %1").arg(i));
  }

  Form1& panel = Form1::instance();
  panel.Show();
  Form2::instance().DVD1();
  disc->Insert(Film());
  panel.PlayDVD();
  disc->Advance(1000);  // the start check runs once, before the measured ticks
  Form1::Controls& k = panel.c();

  // Timer2 at each frame of the 100 ms, then Timer1.
  constexpr int kTimer1Ms = 100;
  constexpr int kTimer2Ticks = kTimer1Ms / Timer::kFrameMs;
  for (auto _ : state) {
    for (int i = 0; i < kTimer2Ticks; ++i) {
      state.PauseTiming();
      disc->Advance(Timer::kFrameMs);
      state.ResumeTiming();
      k.Timer2->Tick();
    }
    state.PauseTiming();
    disc->Advance(kTimer1Ms - kTimer2Ticks * Timer::kFrameMs);
    state.ResumeTiming();
    k.Timer1->Tick();
  }
  state.counters["Timer2 ticks per Timer1 tick"] = kTimer2Ticks;

  Forms::DestroyAll();
  env = Environment{};
}
BENCHMARK(BM_StatusTicks)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

VVZ_BENCHMARK_MAIN()
