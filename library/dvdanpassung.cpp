/*
 * Builds the new-disc dialog over its background picture and writes its answers into the registry
 * record of the disc that is in the player at that moment. OK stores the typed title, the
 * theme-desktop choice and the first statistics, then gives the video window back its topmost
 * state and unloads the dialog. Abbrechen only gives that state back and unloads. The checkbox
 * writes or removes its value at each click, independent of both buttons.
 */
#include "library/dvdanpassung.h"

#include "platform/forms/dialogparts.h"
#include "core/pictures.h"
#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "core/windoworder/windoworder.h"
#include "platform/environment.h"
#include "platform/forms/controls.h"
#include "platform/twips.h"

namespace vvz {

namespace {

// The dialog's background with its three prompts, 399 x 249 pixels.
const QString kBackground = QStringLiteral(":/pictures/dvdanpassung.png");

// Every write goes to the record of the disc in the player at that moment; a
// disc whose identity cannot be read gets nothing.
void SaveForDisc(const QString& name, const QString& text) {
  if (auto id = Form2::instance().DVD1().DVDUniqueID()) {
    SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(*id), name, text);
  }
}

}  // namespace

void DVDAnpassung::CreateControls(FormWindow* window) {
  Controls& k = NewControls();

  // A fixed dialog without control box or taskbar entry.
  SetUpDialog(window, QStringLiteral("DVD Titel und Themen"), kWidth, kHeight, /*closeBox=*/false);
  window->SetPicture(pictures::Load(kBackground));

  k.Filmname = new TextBox(window, 120, 1200, 5655, 375);
  k.Filmname->setFont(ClassicFont(QStringLiteral("Arial"), 12));

  k.JA = new OptionButton(window, QStringLiteral("Ja"), 3960, 2640, 615, 255);
  k.NEIN = new OptionButton(window, QStringLiteral("Nein"), 4800, 2640, 735, 255);
  // Ja starts checked, so unless Nein is picked OK stores "1" and turns the theme desktop on.
  k.JA->setChecked(true);

  k.OK = new CommandButton(window, QStringLiteral("OK"), 120, 3240, 1695, 375);
  k.OK->onClick = [this] { OK_Click(); };
  k.Abbrechen = new CommandButton(window, QStringLiteral("Abbrechen"), 1920, 3240, 1695, 375);
  k.Abbrechen->onClick = [this] { Abbrechen_Click(); };

  k.NichtmehrFragen = new CheckBox(window, QStringLiteral("Für diese DVD nicht mehr Fragen (abbrechen)"), 3840, 3120, 2175, 495);
  k.NichtmehrFragen->onClick = [this] { NichtmehrFragen_Click(); };

  QWidget::setTabOrder(k.Filmname, k.JA);
  QWidget::setTabOrder(k.JA, k.NEIN);
  QWidget::setTabOrder(k.NEIN, k.OK);
  QWidget::setTabOrder(k.OK, k.Abbrechen);
  QWidget::setTabOrder(k.Abbrechen, k.NichtmehrFragen);
}

void DVDAnpassung::Form_Load() {
  WindowOnTop(Window());
  c().Filmname->setFocus();
}

void DVDAnpassung::OK_Click() {
  Controls& k = c();
  SaveForDisc(reg::kFilmTitle, k.Filmname->text());
  if (k.JA->isChecked()) {
    SaveForDisc(reg::kThemenDesktop, QStringLiteral("1"));
    // Only Ja changes the running desktop; Nein stores "0" and leaves the current desktop as it
    // is.
    Form1::instance().ChangeThemeDesktop(true);
  } else if (k.NEIN->isChecked()) {
    SaveForDisc(reg::kThemenDesktop, QStringLiteral("0"));
  }
  // The first statistics start at zero minutes and a count of one, since OK follows the disc's
  // first start.
  SaveForDisc(reg::kRunningTime, QStringLiteral("0"));
  // Without a clock the last-view value is not written at all.
  if (Clock* clock = Env().clock) SaveForDisc(reg::kLastView, clock->ShortDateText());
  SaveForDisc(reg::kPlayingCount, QStringLiteral("1"));
  // The video window gave up its topmost state for this dialog.
  WindowOnTop(Form2::instance().Window());
  Unload();
}

void DVDAnpassung::Abbrechen_Click() {
  WindowOnTop(Form2::instance().Window());
  Unload();
}

// This takes effect at once, so a later Abbrechen does not undo it; unchecking deletes the value
// instead of storing a "no".
void DVDAnpassung::NichtmehrFragen_Click() {
  if (c().NichtmehrFragen->isChecked()) {
    SaveForDisc(reg::kDontAskAgain, QStringLiteral("yes"));
  } else if (auto id = Form2::instance().DVD1().DVDUniqueID()) {
    DeleteRegValue(HKEY_CURRENT_USER, reg::DVDRecord(*id), reg::kDontAskAgain);
  }
}

}  // namespace vvz
