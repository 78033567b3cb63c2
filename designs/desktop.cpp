// Which background picture the panel shows: the built-in look, a design, or
// the theme picture of the film in the player.

#include "designs/desktop.h"

#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/steps.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "designs/designfiles.h"
#include "platform/forms/dialogparts.h"

namespace vvz {

namespace {

const QString kNormal = QStringLiteral("Normal");

std::optional<QString> FilmTitleOfDiscInPlayer() {
  auto id = Form2::instance().DVD1().DVDUniqueID();
  if (!id) return std::nullopt;
  return GetRegString(HKEY_CURRENT_USER, reg::DVDRecord(*id), reg::kFilmTitle, QString());
}

void ResetToStandardDesktop(Form1& panel) {
  if (panel.BuiltInLookShown()) return;
  QString designTitle;
  SwichToStandardDesktop(panel, designTitle);
}

}  // namespace

void SwichToStandardDesktop(Form1& panel, QString& DesignTitle) {
  if (DesignTitle.isEmpty()) {
    const QString stored = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kStandardDesign, QString());
    // A test that cannot be made takes the stored title; its load then fails.
    if (!stored.isEmpty() && stored != kNormal &&
        Holds(FileExists(DesignBitmap(stored)), [](bool exists) { return exists; })) {
      DesignTitle = stored;
    }
  }
  if (DesignTitle.isEmpty() || DesignTitle == kNormal) {
    panel.SetPicture(panel.c().OriginalBG->Picture());
    return;
  }
  // A picture that cannot be loaded leaves the panel as it is.
  if (auto picture = LoadPanelPicture(DesignBitmap(DesignTitle))) panel.SetPicture(*picture);
}

void PreviewSelectedDesign(const QListWidget* Designs) {
  QString designTitle = SelectedText(Designs);
  Form1::instance().SwichToStandardDesktop(designTitle);
}

void ChangeThemeDesktop(Form1& panel) {
  // The player's identity is read from the video window, so the window loads
  // here; the first-run dialog stores its place before this call.
  Form2::instance().Load();
  const auto filmTitle = FilmTitleOfDiscInPlayer();
  const auto exists = filmTitle ? FileExists(ThemeDesktopBitmap(*filmTitle)) : std::nullopt;
  if (Holds(exists, [](bool found) { return found; })) {
    // Identity and title are read once more for the loading.
    if (auto title = FilmTitleOfDiscInPlayer()) {
      if (auto picture = LoadPanelPicture(ThemeDesktopBitmap(*title))) panel.SetPicture(*picture);
    }
  } else {
    ResetToStandardDesktop(panel);
  }
}

}  // namespace vvz
