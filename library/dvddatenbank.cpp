#include "library/dvddatenbank.h"

#include "core/addresses.h"
#include "core/pictures.h"
#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/steps.h"
#include "core/windoworder/windoworder.h"
#include "platform/environment.h"
#include "platform/forms/controls.h"
#include "platform/twips.h"

namespace vvz {

namespace {

// DVD DATENBANK, POWERED BY: and the portal's logo, 729 x 196 pixels.
const QString kLogo = QStringLiteral(":/pictures/dvddatenbank-logo.png");

}  // namespace

void DVDDatenbank::CreateControls(FormWindow* window) {
  Controls& k = NewControls();

  // A fixed border and no title bar: no caption and no window buttons. No
  // taskbar entry.
  window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
  window->setFixedSize(ToPixels(kWidth), ToPixels(kHeight));

  k.LOGO = new Image(window, 0, 0, 10935, 2940);
  k.LOGO->SetPicture(pictures::Load(kLogo));

  // Windowed controls lie above the logo: the buttons on its lower band, the
  // browser over its lowest 60 twips.
  k.Beenden = new CommandButton(window, QStringLiteral("Beenden"), 120, 2280, 1335, 495);
  k.Beenden->onClick = [this] { Beenden_Click(); };
  k.VisitDVDOrvanoHomepage =
      new CommandButton(window, QStringLiteral("DVD Orvano Homepage im Browser öffnen"), 1440, 2280, 2175, 495);
  k.VisitDVDOrvanoHomepage->onClick = [this] { VisitDVDOrvanoHomepage_Click(); };

  k.Web = Env().makeWebView ? Env().makeWebView(window) : MakePlainWebView(window);
  PlaceTwips(k.Web->Widget(), 0, 2880, 10935, 5655);

  CentreOnScreen(window);
}

void DVDDatenbank::Form_Load() {
  // Not topmost: the film library took that from the panel and the video
  // window, so this window comes to the front as it is.
  DatenbankURL_ = addresses::kPortalFilmDatabasePage;
  c().Web->Navigate(DatenbankURL_);
}

void DVDDatenbank::VisitDVDOrvanoHomepage_Click() {
  // The window stays open whatever the shell answers.
  Step(Env().shell && Env().shell->Open(addresses::kPortalHomepage));
}

void DVDDatenbank::Beenden_Click() { CloseDVDDatenbank(); }

void DVDDatenbank::CloseDVDDatenbank() {
  WindowOnTop(Form1::instance().Window());
  WindowOnTop(Form2::instance().Window());
  Unload();
}

}  // namespace vvz
