// TimeJump: the time jump dialog, and the panel's time display that opens it.

#include "core/dialogs/timejump.h"

#include <QLineEdit>

#include "platform/forms/dialogparts.h"
#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/steps.h"
#include "core/windoworder/windoworder.h"
#include "platform/environment.h"
#include "platform/forms/controls.h"

namespace vvz {

namespace {

DvdPlayer& Dvd() { return Form2::instance().DVD1(); }

// hh:mm:ss of hh:mm:ss:ff.
std::optional<QString> PlayerTitleLength() {
  if (auto total = Dvd().TotalTitleTime()) return total->left(8);
  return std::nullopt;
}

// Opens the dialog while a film is shown, and also when that cannot be read.
void ShowWhileFilmShown() {
  if (Form2::instance().FilmShown()) TimeJump::instance().Show();
}

// A field of the time, starting at "0".
TextBox* TimeBox(QWidget* frame, double left) {
  auto* box = new TextBox(frame, left, 480, 495, 285);
  box->setText(QStringLiteral("0"));
  return box;
}

}  // namespace

// ---- Launchers on the panel: the whole time display ----

void Form1::Image14_Click(int) { ShowWhileFilmShown(); }
void Form1::TimeDigits_Click() { ShowWhileFilmShown(); }

// ---- The dialog ----

void TimeJump::CreateControls(FormWindow* window) {
  Controls& k = NewControls();
  SetUpDialog(window, QStringLiteral("Zeitsprung"), kWidth, kHeight, /*closeBox=*/true);
  window->SetBackColor(kDialogGrey);

  k.Frame1 = new Frame(window, QStringLiteral("Wo soll es hingehen?"), 120, 120, 3135, 975);
  k.Label2 = Caption(k.Frame1, 120, 240, 2820, 195, QStringLiteral("Stunden : Minuten : Sekunden : Frames"));
  k.Stunden = TimeBox(k.Frame1, 360);
  k.Label1[0] = Caption(k.Frame1, 885, 510, 45, 195, QStringLiteral(":"));
  k.Minuten = TimeBox(k.Frame1, 960);
  k.Label1[1] = Caption(k.Frame1, 1485, 510, 45, 195, QStringLiteral(":"));
  k.Sekunden = TimeBox(k.Frame1, 1560);
  k.Label1[2] = Caption(k.Frame1, 2085, 510, 45, 195, QStringLiteral(":"));
  k.Bilder = TimeBox(k.Frame1, 2160);
  k.Stunden->onChange = [this] { Stunden_Change(); };
  k.Minuten->onChange = [this] { Minuten_Change(); };
  k.Sekunden->onChange = [this] { Sekunden_Change(); };
  k.Bilder->onChange = [this] { Bilder_Change(); };

  k.OK = new CommandButton(window, QStringLiteral("OK"), 120, 1200, 3135, 375);
  k.OK->onClick = [this] { OK_Click(); };

  k.Timer1 = new Timer(window, 5, true, [this] { Timer1_Timer(); });
}

void TimeJump::Form_Load() {
  WindowOnTop(Window());
  if (auto length = PlayerTitleLength()) TitleLength = *length;
}

void TimeJump::Timer1_Timer() {
  // Follows the title, for instance when another one starts; the fields are
  // not checked again.
  if (auto length = PlayerTitleLength(); length && *length != TitleLength) TitleLength = *length;
}

TextBox* TimeJump::Box(TimeField field) const {
  switch (field) {
    case TimeField::Stunden: return LoadedControls()->Stunden;
    case TimeField::Minuten: return LoadedControls()->Minuten;
    case TimeField::Sekunden: return LoadedControls()->Sekunden;
    case TimeField::Bilder: break;
  }
  return LoadedControls()->Bilder;
}

TimeFields TimeJump::Fields() const {
  const Controls& k = *LoadedControls();
  return {k.Stunden->text(), k.Minuten->text(), k.Sekunden->text(), k.Bilder->text()};
}

void TimeJump::RunRules(TimeField field) {
  if (!LoadedControls()) return;
  // The frame rate is the player's of this moment. Writing the box runs the
  // rules once more, which then find nothing to change.
  const TimeLimits limits{TitleTimeOfDay(TitleLength), Dvd().FramesPerSecond(), QLocale()};
  Box(field)->setText(AfterRules(field, Fields(), limits)[field]);
}

void TimeJump::Stunden_Change() { RunRules(TimeField::Stunden); }
void TimeJump::Minuten_Change() { RunRules(TimeField::Minuten); }
void TimeJump::Sekunden_Change() { RunRules(TimeField::Sekunden); }
void TimeJump::Bilder_Change() { RunRules(TimeField::Bilder); }

void TimeJump::OK_Click() {
  // A position the player refuses (past the title's end) is no jump; the
  // dialog closes all the same.
  Step(Dvd().PlayAtTime(JumpTimeText(Fields(), QLocale())));
  Unload();
}

void TimeJump::Fehler() {
  const auto total = Dvd().TotalTitleTime();
  if (!total || !Env().messageBoxes) return;
  Env().messageBoxes->Show(Window(), QStringLiteral("Dieser Titel hat nur eine Länge von ") + *total,
                           MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Critical, QStringLiteral("Fehler!"));
}

}  // namespace vvz
