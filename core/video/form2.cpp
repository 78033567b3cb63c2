// Form2: the window, its controls and its load.

#include "core/video/form2.h"

#include "core/pictures.h"
#include "core/steps.h"
#include "core/store/layout.h"
#include "core/store/leadingnumber.h"
#include "core/store/registry.h"
#include "core/windoworder/windoworder.h"
#include "platform/environment.h"
#include "platform/twips.h"

namespace vvz {

// The host is filled black through its palette and background autofill, and WA_OpaquePaintEvent
// tells Qt that the widget paints every pixel itself, so Qt does not erase it before each paint.
DvdHost::DvdHost(QWidget* parent) : QWidget(parent) {
  // A native window of its own, for the engine to draw into.
  setAttribute(Qt::WA_NativeWindow);
  // Without this, turning the host into a native window would turn its ancestors native too.
  setAttribute(Qt::WA_DontCreateNativeAncestors);
  setAttribute(Qt::WA_OpaquePaintEvent);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);
}

// The player is made on first use by the environment's factory, so a Form2 that never plays holds
// none. Its three signals go to the form's handlers, and dvd_ as the connection context ends them
// when the player is destroyed.
DvdPlayer& Form2::DVD1() {
  if (!dvd_) {
    dvd_ = Env().makeDvdPlayer();
    QObject::connect(dvd_.get(), &DvdPlayer::DVDNotify, dvd_.get(),
                     [this](long code, const QVariant& p1, const QVariant& p2) { DVD1_DVDNotify(code, p1, p2); });
    QObject::connect(dvd_.get(), &DvdPlayer::PauseOn, dvd_.get(), [this](bool enabled) { DVD1_PauseOn(enabled); });
    QObject::connect(dvd_.get(), &DvdPlayer::Stopped, dvd_.get(), [this](bool enabled) { DVD1_Stop(enabled); });
    // Before CreateControls there is no host yet, and CreateControls attaches the player then, so
    // either order ends with the player on DVD1Host.
    if (controls_) dvd_->AttachHost(controls_->DVD1Host);
  }
  return *dvd_;
}

// Load runs on every call before the controls are returned.
Form2::Controls& Form2::c() {
  Load();
  return *controls_;
}

// False while there is no window, so nothing null is dereferenced.
bool Form2::IsMaximized() const { return Window() && Window()->isMaximized(); }

void Form2::CreateControls(FormWindow* window) {
  controls_ = std::make_unique<Controls>();
  Controls& k = *controls_;

  // A sizable tool window without caption bar or taskbar entry.
  window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  // No caption text: only the panel carries the program's name.
  window->setWindowTitle(QString());
  window->setWindowIcon(QIcon(pictures::Load(pictures::kIcon)));
  window->SetBackColor(Qt::black);
  window->setGeometry(ToPixels(1470), ToPixels(645), ToPixels(12690), ToPixels(5955));

  // Drawn on the window's surface, below every control.
  k.Back2351 = new Image(window, 240, 5160, 1680, 480);
  k.Back2351->SetStretch(true);
  k.Back2351->SetPicture(pictures::Load(pictures::kBack2351));
  k.Back2351->hide();
  k.Back43 = new Image(window, 240, 3000, 1680, 1080);
  k.Back43->SetStretch(true);
  k.Back43->SetPicture(pictures::Load(pictures::kBack43));
  k.Back43->hide();
  k.Back169 = new Image(window, 240, 4200, 1680, 840);
  k.Back169->SetStretch(true);
  k.Back169->SetPicture(pictures::Load(pictures::kBack169));
  k.Back169->hide();
  k.Back = new Image(window, 0, 240, 3375, 2415);
  k.Back->SetStretch(true);
  k.Back->SetPicture(k.Back43->Picture());
  // Back, Head2 and Head share the same mouse-down and double-click handlers, so the whole title
  // area reacts alike.
  k.Back->onMouseDown = [this](const MouseArgs&) { HeadMouseDown(); };
  k.Back->onDblClick = [this] { HeadDblClick(); };

  // Windowed controls, back to front: DVD1, the title strip, the full-screen strip.
  k.DVD1Host = new DvdHost(window);
  PlaceTwips(k.DVD1Host, 0, 240, 1935, 1215);
  k.DVD1Host->hide();
  // This covers a player that DVD1 made before the controls existed.
  if (dvd_) dvd_->AttachHost(k.DVD1Host);

  k.Head2 = new PictureBox(window, 0, 0, 4335, 255);
  k.Head2->SetBackColor(QColor(192, 192, 192));
  k.Head2->onMouseDown = [this](const MouseArgs&) { HeadMouseDown(); };
  k.Head2->onDblClick = [this] { HeadDblClick(); };
  k.Head = new Image(k.Head2, 0, 5, 1830, 225);
  k.Head->SetPicture(pictures::Load(pictures::kHead));
  k.Head->onMouseDown = [this](const MouseArgs&) { HeadMouseDown(); };
  k.Head->onDblClick = [this] { HeadDblClick(); };

  k.Controlls[0] = new PictureBox(window, 0, 0, 12135, 300);
  k.Controlls[0]->SetBackColor(Qt::black);
  {
    // Over the strip the pointer disappears.
    QPixmap blank(32, 32);
    blank.fill(Qt::transparent);
    k.Controlls[0]->setCursor(QCursor(blank));
  }
  k.Controlls[0]->onClick = [this] { Controlls_Click(0); };
  k.Controlls[0]->hide();
  k.Controlls[1] = new PictureBox(k.Controlls[0], 0, 0, 10905, 300);
  k.Controlls[1]->SetAutoSize(true);
  k.Controlls[1]->SetPicture(pictures::Load(pictures::kControlBar));
  // Set explicitly so that the bar shows a normal arrow and does not inherit the blank cursor of
  // its parent.
  k.Controlls[1]->setCursor(Qt::ArrowCursor);
  k.Controlls[1]->onClick = [this] { Controlls_Click(1); };
  // Each hotspot is an image laid on the bar at a left offset with the given size and click
  // handler; k is captured by reference and used only inside this function.
  auto barHotspot = [&](double left, double width, double height, std::function<void()> onClick) {
    auto* image = new Image(k.Controlls[1], left, 0, width, height);
    image->onClick = std::move(onClick);
    return image;
  };
  k.Image1 = barHotspot(0, 1335, 255, [this] { Image1_Click(); });
  k.Image2 = barHotspot(1440, 855, 255, [this] { Image2_Click(); });
  k.Image4 = barHotspot(2280, 855, 375, [this] { Image4_Click(); });
  k.Image3 = barHotspot(3120, 855, 255, [this] { Image3_Click(); });
  k.Image9 = barHotspot(3960, 855, 255, [this] { Image9_Click(); });
  k.Image11 = barHotspot(4800, 855, 255, [this] { Image11_Click(); });
  k.Image6 = barHotspot(5640, 855, 255, [this] { Image6_Click(); });
  k.Image8 = barHotspot(6480, 855, 255, [this] { Image8_Click(); });
  k.Image5 = barHotspot(7320, 1215, 255, [this] { Image5_Click(); });
  k.Image7 = barHotspot(8760, 615, 255, [this] { Image7_Click(); });
  k.Image10 = barHotspot(9600, 1335, 255, [this] { Image10_Click(); });

  k.Size = new Timer(window, 1, false, [this] { Size_Timer(); });
}

void Form2::Form_Load() {
  // 1. Place, when at least one of the two values is stored.
  const QString left = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft, QString());
  const QString top = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop, QString());
  // Either value alone moves the window, because an empty one reads as 0 through LeadingNumber: a
  // stored left with no top gives a top of 0.
  if (!left.isEmpty() || !top.isEmpty()) {
    Window()->move(ToPixels(LeadingNumber(left)), ToPixels(LeadingNumber(top)));
  }
  // 2. Width; the layout raises a width below its minimum.
  const double width = LeadingNumber(GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterhoehe, QString()));
  // A width of 0 from ToPixels is raised to 1 so that resize never gets a zero width; the height
  // is kept as it is, and Form_Resize then lays the window out for that width.
  Window()->resize(std::max(1, ToPixels(width)), Window()->height());
  Form_Resize();
  // 3.
  ChangeCheckUp(false);
  // 4.
  QString storedFormat;
  // The stored format text comes back through this out parameter, which the method does not use
  // further.
  LoadFormat(storedFormat);
  // 5.
  WindowOnTop(Window());
}

}  // namespace vvz
