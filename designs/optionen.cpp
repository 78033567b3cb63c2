// Optionen: the options dialog.

#include "designs/optionen.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/dialogparts.h"
#include "core/player/form1.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "core/windoworder/windoworder.h"
#include "designs/designfiles.h"
#include "platform/forms/controls.h"

namespace vvz {

Optionen::Controls& Optionen::c() {
  Load();
  return *controls_;
}

void Optionen::CreateControls(FormWindow* window) {
  controls_ = std::make_unique<Controls>();
  Controls& k = *controls_;
  SetUpDialog(window, QStringLiteral("Optionen"), 3720, 3000, /*closeBox=*/true);
  window->SetBackColor(kDialogGrey);

  auto* language = new Frame(window, QStringLiteral("Bevorzugte Sprache"), 120, 120, 1815, 855);
  k.SprachDeutsch = OptionButton(language, QStringLiteral("Deutsch"), 120, 240, 975, 255);
  k.SprachEnglisch = OptionButton(language, QStringLiteral("Englisch"), 120, 480, 975, 255);
  k.SprachDeutsch->setChecked(true);

  auto* design = new Frame(window, QStringLiteral("Standard Design"), 2040, 120, 1575, 855);
  auto* designs = new ListBox(design, 120, 240, 1335, 450);
  designs->onClick = [this] { Designs_Click(); };
  k.Designs = designs;

  auto* format = new Frame(window, QStringLiteral("Format"), 120, 1080, 3495, 1335);
  k.Format169 = OptionButton(format, QStringLiteral("16:9"), 120, 240, 615, 255);
  k.Format43 = OptionButton(format, QStringLiteral("4:3"), 960, 240, 615, 255);
  k.Format169->setChecked(true);
  k.Label2 = new Label(format, 120, 600, 3255, 735,
                       QStringLiteral("Formatwechsel während des Betriebes (auch in das 2.35:1 Kinoformat) "
                                      "durch klick auf die Formatanzeige im Kontrollfenster!"));
  k.Label2->SetForeColor(QColor(255, 0, 0));
  k.Label2->setWordWrap(true);

  k.OK = new QPushButton(QStringLiteral("OK"), window);
  PlaceTwips(k.OK, 120, 2520, 3495, 375);
  QObject::connect(k.OK, &QPushButton::clicked, k.OK, [this] { OK_Click(); });
}

void Optionen::Form_Load() {
  Controls& k = *controls_;
  // 1.
  WindowOnTop(Window());
  // 2. and 3. Exact texts; anything else, the empty text too, gives the other choice.
  const QString format = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QString());
  (format == QLatin1String("16:9") ? k.Format169 : k.Format43)->setChecked(true);
  const QString language = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache, QString());
  (language == QLatin1String("Deutsch") ? k.SprachDeutsch : k.SprachEnglisch)->setChecked(true);
  // 4.
  k.Designs->clear();
  k.Designs->addItem(QStringLiteral("Normal"));
  // 5. Every selection previews the design on the panel.
  QString listFile = DesignListFile();
  if (FileFound(listFile)) {
    LoadSTDesignFiles(listFile);
  } else {
    k.Designs->setCurrentRow(0);
  }
  // 6.
  const QString stored = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kStandardDesign, QString());
  if (!stored.isEmpty() && FileFound(DesignPreviewPicture(stored))) SelectEntry(k.Designs, stored);
}

bool Optionen::LoadSTDesignFiles(QString& sFile) { return vvz::LoadSTDesignFiles(c().Designs, sFile); }

void Optionen::Designs_Click() {
  QString designTitle = SelectedText(c().Designs);
  Form1::instance().SwichToStandardDesktop(designTitle);
}

void Optionen::OK_Click() {
  Controls& k = c();
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat,
                k.Format169->isChecked() ? QStringLiteral("16:9") : QStringLiteral("4:3"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache,
                k.SprachDeutsch->isChecked() ? QStringLiteral("Deutsch") : QStringLiteral("Englisch"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kStandardDesign, SelectedText(k.Designs));
  Form1::instance().ChangeThemeDesktop(true);
  Unload();
}

}  // namespace vvz
