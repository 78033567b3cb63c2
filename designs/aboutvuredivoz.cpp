// AboutVUREdivoz: the about box.

#include "designs/aboutvuredivoz.h"

#include <QUrl>

#include "core/addresses.h"
#include "core/pictures.h"
#include "core/steps.h"
#include "core/windoworder/windoworder.h"
#include "platform/forms/dialogparts.h"
#include "platform/environment.h"
#include "platform/forms/controls.h"

namespace vvz {

QString AboutVUREdivoz::FeedbackMailLink() {
  // Both parts percent-encoded, so neither can add anything to the link; the
  // subject still reads exactly the program's title.
  return QStringLiteral("mailto:") +
         QString::fromLatin1(QUrl::toPercentEncoding(addresses::kFeedbackMailAddress, "@")) +
         QStringLiteral("?subject=") +
         QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Vevizevi RAR Avarud")));
}

void AboutVUREdivoz::CreateControls(FormWindow* window) {
  Controls& k = NewControls();
  SetUpDialog(window, QStringLiteral("Programm Info"), 6945, 6675, /*closeBox=*/true);
  window->SetPicture(pictures::Load(pictures::kAbout));
  k.Image2 = new Image(window, 120, 6000, 6015, 255);
  k.Image2->setCursor(pictures::HandCursor());
  k.Image2->onClick = [this] { Image2_Click(); };
}

void AboutVUREdivoz::Form_Load() { WindowOnTop(Window()); }

void AboutVUREdivoz::Image2_Click() {
  // The window stays open whatever the shell answers.
  Step(Env().shell && Env().shell->Open(FeedbackMailLink()));
}

}  // namespace vvz
