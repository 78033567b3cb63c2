// Wellcome: the first-run dialog.

#include "designs/wellcome.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "platform/forms/dialogparts.h"
#include "core/pictures.h"
#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/steps.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "core/windoworder/windoworder.h"
#include "designs/designfiles.h"
#include "designs/desktop.h"
#include "platform/environment.h"
#include "platform/forms/controls.h"
#include "platform/twips.h"

namespace vvz {

namespace {

// A line one pixel wide, from (x1, y1) to (x2, y2); only level or upright.
void Line(QWidget* parent, double x1, double y1, double x2, double y2) {
  auto* line = new QWidget(parent);
  const double width = x1 == x2 ? kTwipsPerPixel : x2 - x1;
  const double height = y1 == y2 ? kTwipsPerPixel : y2 - y1;
  PlaceTwips(line, x1, y1, width, height);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, Qt::black);
  line->setPalette(palette);
  line->setAutoFillBackground(true);
}

}  // namespace

void Wellcome::CreateControls(FormWindow* window) {
  Controls& k = NewControls();
  SetUpDialog(window, QStringLiteral("Willkommen bei Vevizevi RAR Avarud"), 5775, 4335, /*closeBox=*/false);
  window->SetBackColor(kDialogGrey);

  k.Image1 = new Image(window, 120, 120, 5565, 975);
  k.Image1->SetPicture(pictures::Load(pictures::kWellcomeBanner));
  k.Label1 = Caption(window, 120, 1200, 2025, 195, QStringLiteral("Willkommen neuer Benutzer!"));
  k.Label2 = Caption(window, 120, 1440, 3795, 195,
                     QStringLiteral("Gib mir bitte erst mal ein Paar Informationen über dich!"));
  // Created in the order a user fills them in, which is also the tab order.
  k.Label3 = Caption(window, 120, 1800, 675, 195, QStringLiteral("Vorname:"));
  k.Vorname = new TextBox(window, 120, 2040, 2655, 285);
  k.Label4 = Caption(window, 120, 2400, 825, 195, QStringLiteral("Nachname:"));
  k.Nachname = new TextBox(window, 120, 2640, 2655, 285);
  k.Label5 = Caption(window, 120, 3000, 660, 195, QStringLiteral("Wohnort:"));
  k.Wohnort = new TextBox(window, 120, 3240, 2655, 285);
  Line(window, 2880, 1800, 2880, 3720);
  Line(window, 120, 3720, 5640, 3720);

  auto* language = new Frame(window, QStringLiteral("Bevorzugte Sprache"), 3000, 1800, 2655, 615);
  k.SprachDeutsch = new OptionButton(language, QStringLiteral("Deutsch"), 120, 240, 975, 255);
  k.SprachEnglisch = new OptionButton(language, QStringLiteral("Englisch"), 1320, 240, 975, 255);
  k.SprachDeutsch->setChecked(true);

  auto* design = new Frame(window, QStringLiteral("Standard Design"), 3000, 2520, 2655, 1095);
  k.Designs = new ListBox(design, 120, 240, 2415, 645);
  k.Designs->onClick = [this] { Designs_Click(); };

  k.OK = new CommandButton(window, QStringLiteral("OK"), 2880, 3840, 1335, 375);
  k.OK->onClick = [this] { OK_Click(); };
  k.Abbrechen = new CommandButton(window, QStringLiteral("Abbrechen"), 4320, 3840, 1335, 375);
  k.Abbrechen->onClick = [this] { Abbrechen_Click(); };
}

void Wellcome::Form_Load() {
  Controls& k = c();
  // On top of other windows.
  WindowOnTop(Window());
  // The built-in look and the designs of the list file.
  FillDesignList(k.Designs);
  // The built-in look is selected; the selection previews the built-in look on the panel.
  k.Designs->setCurrentRow(0);
}

void Wellcome::Designs_Click() { PreviewSelectedDesign(c().Designs); }

void Wellcome::OK_Click() {
  Controls& k = c();
  // A first and last name are needed. Only the empty text is refused; a name of blanks passes.
  if (k.Vorname->text().isEmpty() || k.Nachname->text().isEmpty()) {
    WindowNotOnTop(Window());
    if (Env().messageBoxes) {
      Env().messageBoxes->Show(Window(), QStringLiteral("Du musst wenigstens deinen vollen Namen eingeben!"),
                               MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Critical, QStringLiteral("Fehler!"));
    }
    WindowOnTop(Window());
    return;
  }
  // The video window's first place and width, before anything loads it.
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft, QStringLiteral("2880"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop, QStringLiteral("1950"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterhoehe, QStringLiteral("9825"));
  // The chosen language and standard design.
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache,
                k.SprachDeutsch->isChecked() ? QStringLiteral("Deutsch") : QStringLiteral("Englisch"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kStandardDesign, SelectedText(k.Designs));
  // The panel shows the theme picture of the disc in the player, or else the
  // chosen design.
  Form1::instance().ChangeThemeDesktop(true);
  // The user's name and place, stored as typed.
  SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName,
                k.Vorname->text() + QLatin1Char(' ') + k.Nachname->text());
  SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kWohnort, k.Wohnort->text());
  // The video window opens and the dialog closes.
  Form2::instance().Show();
  Unload();
}

void Wellcome::Abbrechen_Click() { EndProgram(); }

}  // namespace vvz
