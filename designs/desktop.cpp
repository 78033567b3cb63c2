// Form1: which background picture the panel shows: the built-in look, a
// design, or the theme picture of the film in the player.

#include "core/panel/form1.h"
#include "core/steps.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "core/video/form2.h"
#include "designs/designfiles.h"

namespace vvz {

namespace {

const QString kNormal = QStringLiteral("Normal");

std::optional<QString> FilmTitleOfDiscInPlayer() {
  auto id = Form2::instance().DVD1().DVDUniqueID();
  if (!id) return std::nullopt;
  return GetRegString(HKEY_CURRENT_USER, reg::DVDRecord(*id), reg::kFilmTitle, QString());
}

}  // namespace

bool Form1::BuiltInLookShown() {
  // By identity: a picture loaded from a file, and the layout's own copy,
  // never count, whatever their pixels.
  return Window() && !Picture().isNull() && Picture().cacheKey() == c().OriginalBG->Picture().cacheKey();
}

void Form1::SwichToStandardDesktop(QString& DesignTitle) {
  if (DesignTitle.isEmpty()) {
    const QString stored = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kStandardDesign, QString());
    // A test that cannot be made takes the stored title; its load then fails.
    if (!stored.isEmpty() && stored != kNormal &&
        Holds(FileExists(DesignBitmap(stored)), [](bool exists) { return exists; })) {
      DesignTitle = stored;
    }
  }
  if (DesignTitle.isEmpty() || DesignTitle == kNormal) {
    SetPicture(c().OriginalBG->Picture());
    return;
  }
  // A picture that cannot be loaded leaves the panel as it is.
  if (auto picture = LoadPanelPicture(DesignBitmap(DesignTitle))) SetPicture(*picture);
}

void Form1::ChangeThemeDesktop(bool) {
  // Reading the player's identity loads the video window, as it always has:
  // the first-run dialog stores the window's place before this call.
  Form2::instance().Load();
  const auto filmTitle = FilmTitleOfDiscInPlayer();
  const auto exists = filmTitle ? FileExists(ThemeDesktopBitmap(*filmTitle)) : std::nullopt;
  if (Holds(exists, [](bool found) { return found; })) {
    // Identity and title are read once more for the loading.
    if (auto title = FilmTitleOfDiscInPlayer()) {
      if (auto picture = LoadPanelPicture(ThemeDesktopBitmap(*title))) SetPicture(*picture);
    }
  } else {
    ResetToStandardDesktop();
  }
}

void Form1::ResetToStandardDesktop() {
  if (BuiltInLookShown()) return;
  QString designTitle;
  SwichToStandardDesktop(designTitle);
}

}  // namespace vvz
