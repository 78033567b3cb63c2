// Form2: the window, its controls, its load, the layout and the picture formats.

#include "core/player/form2.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QMouseEvent>
#include <QScreen>
#include <QSizeGrip>

#include "core/pictures.h"
#include "core/player/form1.h"
#include "core/player/layout.h"
#include "core/steps.h"
#include "core/store/layout.h"
#include "core/store/leadingnumber.h"
#include "core/store/registry.h"
#include "core/windoworder/windoworder.h"
#include "platform/environment.h"
#include "platform/forms/windowdrag.h"
#include "platform/twips.h"

namespace vvz {

namespace {

using videolayout::Format;
using videolayout::FormatOf;

// How deep the layout may re-enter itself. Sizing the window raises the layout
// nested: the minimum width, then the format's height, then a pass that
// changes nothing, three levels at most. A window manager that keeps
// answering with another size must not make it recurse without end.
constexpr int kMaxLayoutDepth = 4;

// A control's size in twips, keeping its place. A negative size is refused.
bool SizeTwips(QWidget* widget, double width, double height) {
  if (width < 0 || height < 0) return false;
  widget->resize(ToPixels(width), ToPixels(height));
  return true;
}

bool SetWidthTwips(QWidget* widget, double width) { return SizeTwips(widget, width, ToTwips(widget->height())); }

// Windowed controls must be native windows to lie above the DVD component's
// native window.
void MakeNative(QWidget* widget) {
  widget->setAttribute(Qt::WA_DontCreateNativeAncestors);
  widget->setAttribute(Qt::WA_NativeWindow);
}

}  // namespace

// The window's events that the forms toolkit does not hand to the form: the
// size grip follows the bottom right corner.
class Form2WindowEvents final : public QObject {
 public:
  Form2WindowEvents(Form2* form, QWidget* window) : QObject(window), form_(form), window_(window) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Resize) PlaceGrip();
    if (watched == window_ && event->type() == QEvent::Move) form_->WindowMoved();
    // While the user holds the grip, the size it gives is bounded by the screen.
    if (watched != window_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
      form_->sizingByGrip_ = event->type() == QEvent::MouseButtonPress;
    }
    return false;
  }

  void PlaceGrip() {
    if (!form_->LoadedControls() || !form_->LoadedControls()->SizeGrip) return;
    QSizeGrip* grip = form_->LoadedControls()->SizeGrip;
    grip->move(window_->width() - grip->width(), window_->height() - grip->height());
  }

 private:
  Form2* form_;
  QWidget* window_;
};

DvdHost::DvdHost(QWidget* parent) : QWidget(parent) {
  // A native window of its own, for the engine to draw into.
  setAttribute(Qt::WA_NativeWindow);
  setAttribute(Qt::WA_DontCreateNativeAncestors);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void DvdHost::paintEvent(QPaintEvent* event) { QPainter(this).fillRect(event->rect(), Qt::black); }

void DvdHost::mousePressEvent(QMouseEvent* event) { event->accept(); }
void DvdHost::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void DvdHost::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void DvdHost::mouseDoubleClickEvent(QMouseEvent* event) { event->ignore(); }

DvdPlayer& Form2::DVD1() {
  if (!dvd_) {
    dvd_ = Env().makeDvdPlayer();
    // After its handler, each event tells the format detection whether the
    // engine is stopped.
    QObject::connect(dvd_.get(), &DvdPlayer::DVDNotify, dvd_.get(),
                     [this](long code, const QVariant& p1, const QVariant& p2) {
                       DVD1_DVDNotify(code, p1, p2);
                       EngineEvent(/*stopped=*/false);
                     });
    QObject::connect(dvd_.get(), &DvdPlayer::PauseOn, dvd_.get(), [this](bool enabled) {
      DVD1_PauseOn(enabled);
      EngineEvent(/*stopped=*/false);
    });
    QObject::connect(dvd_.get(), &DvdPlayer::Stopped, dvd_.get(), [this](bool enabled) {
      DVD1_Stop(enabled);
      EngineEvent(/*stopped=*/true);
    });
    if (Controls* k = LoadedControls()) dvd_->AttachHost(k->DVD1Host);
  }
  return *dvd_;
}

bool Form2::FilmShown() {
  return Holds(DVD1().Visible(), [](bool visible) { return visible; });
}

bool Form2::IsMaximized() const { return Window() && Window()->isMaximized(); }

void Form2::CreateControls(FormWindow* window) {
  Controls& k = NewControls();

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
  k.Back->onMouseDown = [this](const MouseArgs&) { HeadMouseDown(); };

  // Windowed controls, back to front: DVD1, the title strip, the full-screen strip.
  k.DVD1Host = new DvdHost(window);
  PlaceTwips(k.DVD1Host, 0, 240, 1935, 1215);
  k.DVD1Host->hide();
  if (dvd_) dvd_->AttachHost(k.DVD1Host);

  k.Head2 = new PictureBox(window, 0, 0, 4335, 255);
  MakeNative(k.Head2);
  k.Head2->SetBackColor(QColor(192, 192, 192));
  k.Head2->onMouseDown = [this](const MouseArgs&) { HeadMouseDown(); };
  k.Head2->onDblClick = [this] { HeadDblClick(); };
  k.Head = new Image(k.Head2, 0, 5, 1830, 225);
  k.Head->SetPicture(pictures::Load(pictures::kHead));
  k.Head->onMouseDown = [this](const MouseArgs&) { HeadMouseDown(); };
  k.Head->onDblClick = [this] { HeadDblClick(); };

  k.Controlls[0] = new PictureBox(window, 0, 0, 12135, 300);
  MakeNative(k.Controlls[0]);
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
  k.Controlls[1]->setCursor(Qt::ArrowCursor);
  k.Controlls[1]->onClick = [this] { Controlls_Click(1); };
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

  // The window has no border to pull; a grip in the bottom right corner sizes it.
  k.SizeGrip = new QSizeGrip(window);
  MakeNative(k.SizeGrip);
  // Its own black ground, over the idle picture and over the video alike.
  {
    QPalette palette = k.SizeGrip->palette();
    palette.setColor(QPalette::Window, Qt::black);
    k.SizeGrip->setPalette(palette);
    k.SizeGrip->setAutoFillBackground(true);
  }
  k.SizeGrip->resize(k.SizeGrip->sizeHint());
  k.SizeGrip->raise();
  auto* events = new Form2WindowEvents(this, window);
  k.SizeGrip->installEventFilter(events);
  events->PlaceGrip();

  // The title strip, the idle picture and the window's own surface move the
  // window; the place a drag arrives at is stored.
  auto* drag = new WindowDrag(window);
  for (QWidget* handle : std::initializer_list<QWidget*>{window, k.Head2, k.Head, k.Back}) drag->AddHandle(handle);
  // No step of a drag takes the title strip out of reach.
  drag->reachable = [this](QPoint place) { return ReachableAt(place); };
  drag->onMoved = [this](QPoint place) {
    if (Window() && !IsMaximized()) StoreReachedPlace(place);
  };
}

void Form2::Form_Load() {
  // Place, when at least one of the two values is stored.
  const QString left = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft, QString());
  const QString top = GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop, QString());
  if (!left.isEmpty() || !top.isEmpty()) {
    Window()->move(ToPixels(LeadingNumber(left)), ToPixels(LeadingNumber(top)));
  }
  // A stored place from another screen, or none that any screen has, is
  // brought to where the title strip can be reached.
  KeepReachable();
  // Width, within the layout's bounds and the desktop, at the height of the
  // format applied below; that format's layout keeps it in the room from the
  // window's place.
  const double storedWidth =
      LeadingNumber(GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterhoehe, QString()));
  const Format formatAtLoad = FormatOf(GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QString()));
  const QRect area = AvailableArea(Window());
  const QSizeF desktop(ToTwips(area.width()), ToTwips(area.height()));
  Step(SetWindowWidth(videolayout::LoadedWidth(storedWidth, formatAtLoad, desktop)));
  // The next Play checks the disc again.
  ChangeCheckUp(false);
  // The stored picture format.
  QString storedFormat;
  LoadFormat(storedFormat);
  // On top of other windows.
  WindowOnTop(Window());
}

// ---- Geometry of the window ----

double Form2::WidthTwips() const { return ToTwips(Window()->width()); }

double Form2::HeightTwips() const { return ToTwips(Window()->height()); }

bool Form2::SetWindowWidth(double twips) {
  if (!Window() || twips < 0) return false;
  return ResizeWindow(QSize(std::max(1, ToPixels(twips)), Window()->height()));
}

bool Form2::SetWindowHeight(double twips) {
  if (!Window() || twips < 0) return false;
  return ResizeWindow(QSize(Window()->width(), std::max(1, ToPixels(twips))));
}

bool Form2::ResizeWindow(const QSize& size) {
  if (IsMaximized()) return false;
  if (size == Window()->size()) return true;
  // A shown window raises its resize at once; a hidden one only when shown.
  const bool raises = Window()->isVisible();
  Window()->resize(size);
  if (!raises) Form_Resize();
  return true;
}

void Form2::StorePlace() { StorePlaceAt(Window()->pos()); }

void Form2::StoreReachedPlace(QPoint asked) {
  // The window system tells where the window went a little later, and the
  // window manager may have put it elsewhere: what it reports until it
  // arrives is stored, so that the place stored is the place reached.
  placeAsked_ = asked;
  StorePlace();
  if (Window()->pos() == asked) placeAsked_.reset();
}

void Form2::WindowMoved() {
  if (!placeAsked_ || !Window() || IsMaximized()) return;
  StorePlace();
  if (Window()->pos() == *placeAsked_) placeAsked_.reset();
}

QRect Form2::StripAt(QPoint place) const {
  return QRect(place, QSize(Window()->width(), ToPixels(videolayout::kHead2Height)));
}

QPoint Form2::ReachableAt(QPoint place) const {
  // The window has no frame of the window manager's: its title strip is
  // the top of its own surface.
  return ReachablePlace(QRect(place, Window()->size()), StripAt(place), AvailableArea(Window()));
}

void Form2::KeepReachable() {
  if (!Window() || IsMaximized()) return;
  const QPoint place = ReachableAt(Window()->pos());
  if (place != Window()->pos()) Window()->move(place);
}

QSizeF Form2::Room() const {
  const QRect area = AvailableArea(Window());
  const QPoint place = Window()->pos();
  return {ToTwips(std::max(0, area.right() + 1 - place.x())), ToTwips(std::max(0, area.bottom() + 1 - place.y()))};
}

void Form2::StorePlaceAt(QPoint place) {
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft, DecimalText(ToTwips(place.x())));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop, DecimalText(ToTwips(place.y())));
}

// ---- Layout ----

void Form2::Form_Resize() {
  if (!IsLoaded() || !LoadedControls()) return;
  if (layoutDepth_ >= kMaxLayoutDepth) return;
  ++layoutDepth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{layoutDepth_};

  Controls& k = *LoadedControls();
  DvdPlayer& dvd = DVD1();

  if (IsMaximized()) {
    Step(dvd.SetWidth(WidthTwips()));
    Step(dvd.SetHeight(HeightTwips()));
    Step(SetWidthTwips(k.Head2, WidthTwips()));
    // The full-screen strip spans the window; the window manager may give the
    // maximised size only after the entry has set the strip's width.
    Step(SetWidthTwips(k.Controlls[0], WidthTwips()));
    return;
  }

  // The minimum width, and the widest: where the user sizes the window or
  // the program lays it out anew, also no wider nor, at its format's
  // height, higher than the room from its place to the screen's edges. The
  // nested layout runs first, then this pass goes on.
  const double kept = boundToRoom_ > 0 || sizingByGrip_
                          ? videolayout::LoadedWidth(WidthTwips(), FormatOf(PictureFormat), Room())
                          : videolayout::LaidOutWidth(WidthTwips());
  if (kept != WidthTwips()) Step(SetWindowWidth(kept));
  // The video and the back picture take the width, which is stored.
  Step(dvd.SetWidth(WidthTwips()));
  Step(SizeTwips(k.Back, WidthTwips(), videolayout::BackHeight(HeightTwips())));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterhoehe, DecimalText(WidthTwips()));
  // The format's height; a 4:3 picture keeps the video top it has.
  const Format format = FormatOf(PictureFormat);
  if (format == Format::Wide169 || format == Format::Cinema235) {
    if (auto w = dvd.Width()) Step(dvd.SetTop(*videolayout::VideoTop(format, *w)));
  }
  if (auto height = videolayout::WindowHeight(format, WidthTwips())) Step(SetWindowHeight(*height));
  // The video's height follows the 4:3 height of this width; the title strip
  // takes the width.
  if (auto height43 = videolayout::Height43(WidthTwips())) Height43 = *height43;
  Step(dvd.SetHeight(videolayout::VideoHeight(Height43)));
  Step(SetWidthTwips(k.Head2, WidthTwips()));
  // A narrower strip may have left the screen.
  if (layoutDepth_ == 1) KeepReachable();
}

// ---- Picture formats ----

void Form2::LoadFormat(QString& BildFormatÜbergabe) {
  Load();
  if (!LoadedControls()) return;
  // The format's height stays inside the room below the window.
  const BoundToRoom bound(this);
  Controls& k = *LoadedControls();
  PictureFormat = !BildFormatÜbergabe.isEmpty()
                      ? BildFormatÜbergabe
                      : GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QString());
  // The format detection sees the new format at its next tick.
  k.Size->Wake();
  const Format format = FormatOf(PictureFormat);
  DvdPlayer& dvd = DVD1();
  auto setVideoTop = [&] {
    if (auto w = dvd.Width()) Step(dvd.SetTop(*videolayout::VideoTop(format, *w)));
  };
  auto setWindowHeight = [&] { Step(SetWindowHeight(*videolayout::WindowHeight(format, WidthTwips()))); };
  switch (format) {
    case Format::Wide169:
      setWindowHeight();
      k.Back->SetPicture(k.Back169->Picture());
      setVideoTop();
      break;
    case Format::Standard43:
      setWindowHeight();
      k.Back->SetPicture(k.Back43->Picture());
      Step(dvd.SetTop(videolayout::kVideoTop));
      break;
    case Format::Cinema235:
      setVideoTop();
      setWindowHeight();
      k.Back->SetPicture(k.Back2351->Picture());
      break;
    case Format::None:
      break;
  }
}

void Form2::EngineEvent(bool stopped) {
  // A stopped engine answers the format detection alike until its next event:
  // after one tick on the stopped engine the timer rests, and any other event
  // from the engine wakes it.
  engineStopped_ = stopped;
  if (Controls* k = LoadedControls(); k && !stopped) k->Size->Wake();
}

void Form2::Size_Timer() {
  if (!LoadedControls()) return;
  Controls& k = *LoadedControls();
  DvdPlayer& dvd = DVD1();
  // The width and the height are asked separately, each with its own query.
  auto ratioIs = [&dvd](int width, int height) {
    std::optional<int> w;
    std::optional<int> h;
    if (auto rect = dvd.AspectRatio()) w = rect->Width;
    if (auto rect = dvd.AspectRatio()) h = rect->Height;
    return Holds(w, h, [&](int a, int b) { return a == width && b == height; });
  };
  // Without an answer both steps run; the idle picture takes only the
  // tick's last one, so that an idle tick that ends where it began redraws
  // nothing.
  const Image* picture = nullptr;
  if (ratioIs(16, 9)) {
    PictureFormat = QStringLiteral("16:9");
    picture = k.Back169;
  }
  if (ratioIs(4, 3)) {
    PictureFormat = QStringLiteral("4:3");
    picture = k.Back43;
  }
  if (picture) k.Back->SetPicture(picture->Picture());
  // The engine's window follows the picture's shape.
  if (picture) {
    const double shape = picture == k.Back169 ? 16.0 / 9.0 : 4.0 / 3.0;
    if (k.DVD1Host->property(DvdPlayer::kPictureShapeProperty) != shape) {
      k.DVD1Host->setProperty(DvdPlayer::kPictureShapeProperty, shape);
    }
  }
  // Its next ticks would find what this one found, till the engine or the
  // format changes.
  if (engineStopped_) k.Size->Rest();
}

void Form1::FormatBild_Click() {
  Controls& k = c();
  const QString next = videolayout::NextFormat(k.BildFormat->Caption());
  switch (FormatOf(next)) {
    case Format::Standard43: k.FormatBild->SetPicture(k.Format43->Picture()); break;
    case Format::Cinema235: k.FormatBild->SetPicture(k.Format2351->Picture()); break;
    case Format::Wide169: k.FormatBild->SetPicture(k.Format169->Picture()); break;
    case Format::None: break;
  }
  k.BildFormat->SetCaption(next);
  QString caption = k.BildFormat->Caption();
  Form2::instance().LoadFormat(caption);
}

// ---- Mouse ----

void Form2::HeadMouseDown() {
  // The window's drag moves it once the pointer goes on with the button held,
  // and stores the place it arrives at; a press alone stores where it is.
  placeAsked_.reset();
  if (Window()) StorePlace();
}

void Form2::HeadDblClick() {
  if (IsMaximized()) {
    FullScreen();
    return;
  }
  Form1& panel = Form1::instance();
  panel.SetVisible(!panel.Visible());
}

void Form2::Form_Click() {
  if (Window()) StorePlace();
}

void Form2::Form_DblClick() { HeadDblClick(); }

void Form2::Form_MouseDown(const MouseArgs&) { HeadMouseDown(); }

}  // namespace vvz
