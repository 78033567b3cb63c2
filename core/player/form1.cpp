// Form1: start-up, the panel's controls, hiding, the homepage, and the
// hotspots and the look whose work the layers above do.

#include "core/player/form1.h"

#include <QCursor>

#include "core/addresses.h"
#include "core/pictures.h"
#include "core/player/form2.h"
#include "core/steps.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "core/upperlayers.h"
#include "core/windoworder/windoworder.h"
#include "platform/environment.h"
#include "platform/forms/windowdrag.h"
#include "platform/twips.h"

namespace vvz {

namespace {

const QColor kDisplayGreen(0, 224, 0);
const QColor kBarUnplayed(0, 101, 0);

// The hotspot map with each hotspot's control and click. The order is the
// stacking order: later rows lie above earlier ones.
struct HotspotRow {
  Form1::HotspotEntry entry;
  Image*& (*slot)(Form1::Controls&);
  void (*click)(Form1&);
};

const std::vector<HotspotRow>& HotspotRows() {
  using K = Form1::Controls;
  static const std::vector<HotspotRow> rows = {
      {{"Image14(0)", 2520, 960, 1935, 255, "Zu Zeit gehen", "Image14_Click(0)"},
       [](K& k) -> Image*& { return k.Image14[0]; }, [](Form1& f) { f.Image14_Click(0); }},
      {{"Image14(1)", 2520, 1320, 2295, 495, "Zu Zeit gehen", "Image14_Click(1)"},
       [](K& k) -> Image*& { return k.Image14[1]; }, [](Form1& f) { f.Image14_Click(1); }},
      {{"Image8(0)", 5880, 960, 855, 255, "Zu Kapitel gehen", "Image8_Click(0)"},
       [](K& k) -> Image*& { return k.Image8[0]; }, [](Form1& f) { f.Image8_Click(0); }},
      {{"Image8(1)", 5880, 1320, 615, 495, "Zu Kapitel gehen", "Image8_Click(1)"},
       [](K& k) -> Image*& { return k.Image8[1]; }, [](Form1& f) { f.Image8_Click(1); }},
      {{"Image19(1)", 8400, 1560, 1215, 135, "Sprachauswahl", "Image19_Click(1)"},
       [](K& k) -> Image*& { return k.Image19[1]; }, [](Form1& f) { f.Image19_Click(1); }},
      {{"Image19(0)", 8280, 1080, 975, 135, "Sprachauswahl", "Image19_Click(0)"},
       [](K& k) -> Image*& { return k.Image19[0]; }, [](Form1& f) { f.Image19_Click(0); }},
      // Covers its area without any action while it is visible.
      {{"Image15", 840, 600, 1575, 1455, nullptr, nullptr}, [](K& k) -> Image*& { return k.Image15; }, nullptr},
      // Lies above Image19(1) while visible and takes the clicks on that line.
      {{"Subs", 8400, 1560, 1095, 135, nullptr, "Subs_Click"}, [](K& k) -> Image*& { return k.Subs; },
       [](Form1& f) { f.Subs_Click(); }},
      {{"Image16", 10920, 1080, 975, 255, "Statistiken über die abgespielten Filme", "Image16_Click"},
       [](K& k) -> Image*& { return k.Image16; }, [](Form1& f) { f.Image16_Click(); }},
      {{"Image11", 6960, 720, 1455, 255, "Hauptmenü", "Image11_Click"}, [](K& k) -> Image*& { return k.Image11; },
       [](Form1& f) { f.Image11_Click(); }},
      {{"Image10", 10560, 1560, 1335, 135, "Kontrollfenster ausblenden", "Image10_Click"},
       [](K& k) -> Image*& { return k.Image10; }, [](Form1& f) { f.Image10_Click(); }},
      {{"Image12", 11040, 1800, 855, 135, "Options", "Image12_Click"}, [](K& k) -> Image*& { return k.Image12; },
       [](Form1& f) { f.Image12_Click(); }},
      {{"Image18", 9435, 330, 765, 285, "Kapitel zurück", "Image18_Click"}, [](K& k) -> Image*& { return k.Image18; },
       [](Form1& f) { f.Image18_Click(); }},
      {{"Image17", 10240, 330, 825, 280, "Kapitel vor", "Image17_Click"}, [](K& k) -> Image*& { return k.Image17; },
       [](Form1& f) { f.Image17_Click(); }},
      {{"Image9", 10800, 1320, 1095, 135, "Vollbildmodus", "Image9_Click"}, [](K& k) -> Image*& { return k.Image9; },
       [](Form1& f) { f.Image9_Click(); }},
      {{"Image7", 9840, 600, 790, 315, "Auswerfen", "Image7_Click"}, [](K& k) -> Image*& { return k.Image7; },
       [](Form1& f) { f.Image7_Click(); }},
      {{"Image6", 9360, 0, 885, 285, "Cue Reverse", "Image6_Click"}, [](K& k) -> Image*& { return k.Image6; },
       [](Form1& f) { f.Image6_Click(); }},
      {{"Image5", 10200, 0, 840, 285, "Cue Forward", "Image5_Click"}, [](K& k) -> Image*& { return k.Image5; },
       [](Form1& f) { f.Image5_Click(); }},
      {{"Image4", 8520, 600, 840, 270, "Stop", "Image4_Click"}, [](K& k) -> Image*& { return k.Image4; },
       [](Form1& f) { f.Image4_Click(); }},
      {{"Image3", 8520, 350, 855, 285, "Pause", "Image3_Click"}, [](K& k) -> Image*& { return k.Image3; },
       [](Form1& f) { f.Image3_Click(); }},
      {{"Image2", 8520, 0, 810, 375, "Abspielen starten/fortsetzen", "Image2_Click"},
       [](K& k) -> Image*& { return k.Image2; }, [](Form1& f) { f.Image2_Click(); }},
      {{"Image1", 11640, 0, 330, 375, "Programm beenden", "Image1_Click"}, [](K& k) -> Image*& { return k.Image1; },
       [](Form1& f) { f.Image1_Click(); }},
      {{"Image13", 120, 120, 4680, 390, "Über Vevizevi RAR Avarud", "Image13_Click"},
       [](K& k) -> Image*& { return k.Image13; }, [](Form1& f) { f.Image13_Click(); }},
  };
  return rows;
}

// A digit box: a borderless picture box that takes the size of its picture.
PictureBox* DigitBox(QWidget* parent, double left, double top, double width, double height, const QPixmap& picture,
                     std::function<void()> onClick) {
  auto* box = new PictureBox(parent, left, top, width, height);
  box->SetAutoSize(true);
  box->SetPicture(picture);
  box->onClick = std::move(onClick);
  return box;
}

Image* Holder(QWidget* parent, double left, double top, double width, double height, const QPixmap& picture) {
  auto* image = new Image(parent, left, top, width, height);
  image->SetPicture(picture);
  image->hide();
  return image;
}

Label* HiddenLabel(QWidget* parent, double left, double top, double width, double height, const QString& caption,
                   const char* toolTip) {
  auto* label = new Label(parent, left, top, width, height, caption);
  label->setToolTip(QString::fromUtf8(toolTip));
  label->hide();
  return label;
}

}  // namespace

const std::vector<Form1::HotspotEntry>& Form1::HotspotMap() {
  static const std::vector<HotspotEntry> map = [] {
    std::vector<HotspotEntry> entries;
    for (const HotspotRow& row : HotspotRows()) entries.push_back(row.entry);
    return entries;
  }();
  return map;
}

std::function<void()> Form1::Watched(const char* handler, std::function<void()> click) {
  return [this, handler, click = std::move(click)] {
    if (handlerWatch) handlerWatch(QString::fromLatin1(handler));
    click();
  };
}

const QPixmap& Form1::Picture() const {
  static const QPixmap none;
  return Window() ? Window()->Picture() : none;
}

void Form1::SetPicture(const QPixmap& picture) {
  if (Window()) Window()->SetPicture(picture);
}

QPointF Form1::StartPlace(QSizeF screenTwips) {
  return {(screenTwips.width() - kWidth) / 2, screenTwips.height() - kHeight};
}

void Form1::CreateControls(FormWindow* window) {
  Controls& k = NewControls();

  window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  window->setWindowTitle(QStringLiteral("Vevizevi RAR Avarud"));
  window->setWindowIcon(QIcon(pictures::Load(pictures::kIcon)));
  window->setFixedSize(ToPixels(kWidth), ToPixels(kHeight));
  // The layout's own picture is a picture object of its own: it never counts
  // as the built-in look.
  const QPixmap panel = pictures::Load(pictures::kPanel);
  window->SetPicture(pictures::Load(pictures::kPanel));

  // Hidden holders first; they lie below the visible height anyway.
  k.OriginalBG = Holder(window, 6600, 2520, 2535, 375, panel);
  for (int i = 0; i < 10; ++i) k.Zahl[i] = Holder(window, 1560 + 360 * i, 2520, 300, 510, pictures::Load(pictures::Zahl(i)));
  k.Volume[0] = Holder(window, 5280, 2520, 315, 435, pictures::Load(pictures::kVolumeOn));
  k.Volume[1] = Holder(window, 5640, 2520, 315, 435, pictures::Load(pictures::kVolumeOff));
  k.Format43 = Holder(window, 4800, 3360, 750, 555, pictures::Load(pictures::kFormat43));
  k.Format169 = Holder(window, 5520, 3360, 750, 555, pictures::Load(pictures::kFormat169));
  k.Format2351 = Holder(window, 6240, 3360, 750, 555, pictures::Load(pictures::kFormat2351));
  // The time labels are never shown, so no click reaches them.
  for (int i = 0; i < 3; ++i) {
    k.Label1[i] = HiddenLabel(window, 1680 + 840 * i, 3480, 615, 495, QStringLiteral("00"), "Current Time Position");
  }
  for (int i = 0; i < 2; ++i) {
    k.Label2[i] = HiddenLabel(window, 2280 + 840 * i, 3480, 255, 495, QStringLiteral(":"), "Current Time Position");
  }
  k.Label3 = HiddenLabel(window, 240, 3600, 975, 255, QStringLiteral("00:00:00"), "Total Play Time");
  k.BildFormat = HiddenLabel(window, 240, 4080, 1290, 375, QStringLiteral("Bildformat"), "Format Ändern");

  // Windowless controls: images and labels, in the order they stack.
  k.FormatBild = new Image(window, 120, 1320, 750, 555);
  k.FormatBild->SetPicture(k.Format43->Picture());
  k.FormatBild->onClick = Watched("FormatBild_Click", [this] { FormatBild_Click(); });

  k.Speed = new Label(window, 5160, 960, 315, 375, QStringLiteral("x1"));
  k.Speed->setToolTip(QStringLiteral("Abspielgeschwindigkeit"));
  k.Speed->SetForeColor(kDisplayGreen);
  k.Speed->SetFontSpec(QStringLiteral("MS Sans Serif"), 15);
  k.Speed->setAlignment(Qt::AlignRight | Qt::AlignTop);
  k.Speed->SetAutoSize(true);
  // Right-aligned and sized to its text: keep the right edge where it was laid out.
  k.Speed->move(ToPixels(5160 + 315) - k.Speed->width(), ToPixels(960));

  for (Label** label : {&k.Language, &k.SubLanguage}) {
    const double top = label == &k.Language ? 1215 : 1695;
    *label = new Label(window, 8355, top, 0, 0, QString());
    (*label)->setToolTip(QStringLiteral("Sprachauswahl"));
    (*label)->SetForeColor(kDisplayGreen);
    (*label)->SetFontSpec(QStringLiteral("Arial"), 9);
    (*label)->SetAutoSize(true);
  }
  k.Language->onClick = Watched("Language_Click", [this] { Language_Click(); });
  k.SubLanguage->onClick = Watched("SubLanguage_Click", [this] { SubLanguage_Click(); });

  for (const HotspotRow& row : HotspotRows()) {
    auto* image = new Image(window, row.entry.left, row.entry.top, row.entry.width, row.entry.height);
    if (row.entry.toolTip) image->setToolTip(QString::fromUtf8(row.entry.toolTip));
    if (row.click) image->onClick = Watched(row.entry.handler, [this, click = row.click] { click(*this); });
    row.slot(k) = image;
  }
  k.Image13->setCursor(pictures::HandCursor());

  // Windowed controls lie above every image and label.
  const QPixmap zero = k.Zahl[0]->Picture();
  const QPixmap colon = pictures::Load(pictures::kColon);
  auto timeClick = Watched("TimeDigits_Click", [this] { TimeDigits_Click(); });
  k.VStunde[0] = DigitBox(window, 2520, 1320, 300, 510, zero, timeClick);
  k.VStunde[1] = DigitBox(window, 2880, 1320, 300, 510, zero, timeClick);
  k.Doppelpunkt[0] = DigitBox(window, 3240, 1320, 60, 480, colon, timeClick);
  k.Doppelpunkt[1] = DigitBox(window, 4080, 1320, 60, 480, colon, timeClick);
  k.VMinute[0] = DigitBox(window, 3360, 1320, 300, 510, zero, timeClick);
  k.VMinute[1] = DigitBox(window, 3720, 1320, 300, 510, zero, timeClick);
  k.VSekunde[0] = DigitBox(window, 4200, 1320, 300, 510, zero, timeClick);
  k.VSekunde[1] = DigitBox(window, 4560, 1320, 300, 510, zero, timeClick);
  k.KapitelNummer[0] = DigitBox(window, 5880, 1320, 300, 510, zero, Watched("KapitelNummer_Click", [this] { KapitelNummer_Click(); }));
  k.KapitelNummer[1] = DigitBox(window, 6240, 1320, 300, 510, zero, Watched("KapitelNummer_Click", [this] { KapitelNummer_Click(); }));
  k.TitelNummer[0] = DigitBox(window, 6840, 1320, 300, 510, zero, nullptr);
  k.TitelNummer[1] = DigitBox(window, 7200, 1320, 300, 510, zero, nullptr);
  k.VolumeReal = DigitBox(window, 7800, 1320, 315, 435, k.Volume[0]->Picture(),
                           Watched("VolumeReal_Click", [this] { VolumeReal_Click(); }));
  k.Progres = new PictureBox(window, 2520, 1920, 4935, 135);
  k.Progres->setToolTip(QStringLiteral("Play Position Progress Indicator"));
  k.Progres->SetBackColor(Qt::black);

  k.Timer1 = new Timer(window, 100, false, [this] { Timer1_Timer(); });
  k.Timer2 = new Timer(window, 1, false, [this] { Timer2_Timer(); });
  k.AutoLanguage = new Timer(window, 100, false, [this] { AutoLanguage_Timer(); });
  k.FullscreenTimer = new Timer(window, 1, false, [this] { FullscreenTimer_Timer(); });
  k.MakeTransparent = new Timer(window, 1, true, [this] { MakeTransparent_Timer(); });

  // A drag on a free spot of the panel moves it, with any button; the place
  // is not stored. The panel has no title bar; the band along its top edge,
  // above the name and left of the transport buttons, is free everywhere
  // and stays within reach.
  auto* drag = new WindowDrag(window);
  drag->AddHandle(window);
  drag->reachable = [window](QPoint place) {
    const QRect band(place, QSize(ToPixels(8520), ToPixels(120)));
    return ReachablePlace(QRect(place, window->size()), band, AvailableArea(window));
  };
}

void Form1::Form_Load() {
  // A second instance ends before anything shows.
  if (Env().previousInstance && Env().previousInstance()) {
    EndProgram();
    return;
  }
  Controls& k = c();
  // The panel stays above other windows.
  WindowOnTop(Window());
  // No full screen is under way at the start.
  FullscreenActive = false;
  // Centred on the bottom edge at every start.
  const QPointF place = StartPlace(ScreenSizeTwips());
  Window()->move(ToPixels(place.x()), ToPixels(place.y()));
  // The stored design.
  QString designTitle;
  SwichToStandardDesktop(designTitle);
  // The stored picture format and its symbol.
  k.BildFormat->SetCaption(GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QString()));
  if (k.BildFormat->Caption() == QLatin1String("4:3")) {
    k.FormatBild->SetPicture(k.Format43->Picture());
  } else if (k.BildFormat->Caption() == QLatin1String("16:9")) {
    k.FormatBild->SetPicture(k.Format169->Picture());
  }
  // The empty progress bar.
  k.Progres->FillBox(0, 0, k.Progres->ScaleWidth(), 150, kBarUnplayed);
  // The first-run dialog or the video window.
  CheckFirstStart();
}

void Form1::CheckFirstStart() {
  if (!GetRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QString()).isEmpty()) {
    Form2::instance().Show();
  } else {
    Upper().wellcome().Show();
  }
}

// ---- Hiding and the homepage ----

void Form1::Image10_Click() { Hide(); }

void Form1::Image13_Click() { Step(Env().shell && Env().shell->Open(addresses::kProductHomepage)); }

// ---- The windows and the look that the layers above own ----

void Form1::Image12_Click() { Upper().optionen().Show(); }

void Form1::Image16_Click() { Upper().filme().Show(); }

bool Form1::BuiltInLookShown() {
  // By identity: a picture loaded from a file, and the layout's own copy,
  // never count, whatever their pixels.
  return Window() && !Picture().isNull() && Picture().cacheKey() == c().OriginalBG->Picture().cacheKey();
}

void Form1::SwichToStandardDesktop(QString& DesignTitle) { Upper().switchToStandardDesktop(*this, DesignTitle); }

void Form1::ChangeThemeDesktop(bool) { Upper().changeThemeDesktop(*this); }

void Form1::MakeTransparent_Timer() { Upper().makeTransparentTick(*this); }

}  // namespace vvz
