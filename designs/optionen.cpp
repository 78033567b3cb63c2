// Optionen: the options dialog.

#include "designs/optionen.h"

#include <QListWidget>
#include <QRadioButton>

#include "platform/forms/dialogparts.h"
#include "core/player/form1.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "core/windoworder/windoworder.h"
#include "designs/designfiles.h"
#include "designs/desktop.h"
#include "platform/forms/controls.h"

namespace vvz {

// Builds the dialog's controls once: a language frame, a design frame with its list box, a format
// frame with a red hint, and the OK button.
void Optionen::CreateControls(FormWindow* window) {
  Controls& k = NewControls();
  SetUpDialog(window, QStringLiteral("Optionen"), 3720, 3000, /*closeBox=*/true);
  window->SetBackColor(kDialogGrey);

  auto* language = new Frame(window, QStringLiteral("Bevorzugte Sprache"), 120, 120, 1815, 855);
  k.SprachDeutsch = new OptionButton(language, QStringLiteral("Deutsch"), 120, 240, 975, 255);
  k.SprachEnglisch = new OptionButton(language, QStringLiteral("Englisch"), 120, 480, 975, 255);
  // Deutsch and 16:9 are only the starting choices; Form_Load sets both from the stored values.
  k.SprachDeutsch->setChecked(true);

  auto* design = new Frame(window, QStringLiteral("Standard Design"), 2040, 120, 1575, 855);
  k.Designs = new ListBox(design, 120, 240, 1335, 450);
  // Each click on the list previews the clicked design on the panel at once, before OK is pressed.
  k.Designs->onClick = [this] { Designs_Click(); };

  auto* format = new Frame(window, QStringLiteral("Format"), 120, 1080, 3495, 1335);
  k.Format169 = new OptionButton(format, QStringLiteral("16:9"), 120, 240, 615, 255);
  k.Format43 = new OptionButton(format, QStringLiteral("4:3"), 960, 240, 615, 255);
  k.Format169->setChecked(true);
  k.Label2 = new Label(format, 120, 600, 3255, 735,
                       QStringLiteral("Formatwechsel während des Betriebes (auch in das 2.35:1 Kinoformat) "
                                      "durch klick auf die Formatanzeige im Kontrollfenster!"));
  k.Label2->SetForeColor(QColor(255, 0, 0));
  k.Label2->setWordWrap(true);

  k.OK = new CommandButton(window, QStringLiteral("OK"), 120, 2520, 3495, 375);
  k.OK->onClick = [this] { OK_Click(); };
}

void Optionen::Form_Load() {
  Controls& k = c();
  // On top of other windows.
  WindowOnTop(Window());
  // The stored format and language. Exact texts; anything else, the empty text too, gives the other choice.
  const QString format = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QString());
  (format == QLatin1String("16:9") ? k.Format169 : k.Format43)->setChecked(true);
  const QString language = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache, QString());
  (language == QLatin1String("Deutsch") ? k.SprachDeutsch : k.SprachEnglisch)->setChecked(true);
  // The built-in look and the designs of the list file. Every selection
  // previews the design on the panel.
  if (!FillDesignList(k.Designs)) k.Designs->setCurrentRow(0);
  // The stored standard design, when its preview picture exists.
  const QString stored = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kStandardDesign, QString());
  // The stored design is selected only when its preview picture is found; a test that cannot be
  // made counts as missing, and the selection made above stays.
  if (!stored.isEmpty() && FileFound(DesignPreviewPicture(stored))) SelectEntry(k.Designs, stored);
}

// An empty selection falls back to the stored standard design, "Normal" shows the built-in look,
// and a picture that cannot be loaded leaves the panel as it was.
void Optionen::Designs_Click() { PreviewSelectedDesign(c().Designs); }

void Optionen::OK_Click() {
  Controls& k = c();
  // The exact texts that Form_Load compares, so the choice comes back on the next opening.
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat,
                k.Format169->isChecked() ? QStringLiteral("16:9") : QStringLiteral("4:3"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache,
                k.SprachDeutsch->isChecked() ? QStringLiteral("Deutsch") : QStringLiteral("Englisch"));
  // Saved before the panel is refreshed on the next line, so a refresh that falls back to the
  // stored standard design finds this choice.
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kStandardDesign, SelectedText(k.Designs));
  Form1::instance().ChangeThemeDesktop(true);
  Unload();
}

}  // namespace vvz
