#include "platform/forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "platform/forms/controls.h"
#include "platform/forms/titlebar.h"
#include "platform/twips.h"

namespace vvz {

namespace {

int ButtonsOf(Qt::MouseButtons buttons) {
  int result = 0;
  if (buttons & Qt::LeftButton) result |= 1;
  if (buttons & Qt::RightButton) result |= 2;
  if (buttons & Qt::MiddleButton) result |= 4;
  return result;
}

int ShiftOf(Qt::KeyboardModifiers modifiers) {
  int result = 0;
  if (modifiers & Qt::ShiftModifier) result |= 1;
  if (modifiers & Qt::ControlModifier) result |= 2;
  if (modifiers & Qt::AltModifier) result |= 4;
  return result;
}

struct Ending {
  bool ending = false;
  std::function<void()> handler;
};

Ending& ending() {
  static Ending state;
  return state;
}

}  // namespace

MouseArgs MouseArgsOf(const QWidget*, const QMouseEvent* event, bool buttonsHeld) {
  MouseArgs args;
  // A press reports the button that went down; a move the buttons held.
  args.Button = buttonsHeld ? ButtonsOf(event->buttons()) : ButtonsOf(event->button());
  args.Shift = ShiftOf(event->modifiers());
  args.X = ToTwips(qRound(event->position().x()));
  args.Y = ToTwips(qRound(event->position().y()));
  return args;
}

// ---- FormWindow ----

FormWindow::FormWindow(Form* form) : QWidget(nullptr), form_(form) {
  // Tool tips show over every window of the program, also while another
  // of its windows is the active one.
  setAttribute(Qt::WA_AlwaysShowToolTips);
}

void FormWindow::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void FormWindow::SetBackColor(const QColor& color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  setPalette(palette);
  setAutoFillBackground(true);
}

void FormWindow::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  doubleClicked_ = false;
  if (form_) form_->Form_MouseDown(MouseArgsOf(this, event, false));
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  if (form_) form_->Form_MouseMove(MouseArgsOf(this, event, true));
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && !doubleClicked_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (form_) form_->Form_MouseUp(MouseArgsOf(this, event, false));
  if (click && form_) form_->Form_Click();
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent*) {
  doubleClicked_ = true;
  if (form_) form_->Form_DblClick();
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The window manager's framing moves the client area: the first move that
  // knows the frame centres the whole window.
  if (!centreWhenFramed_ || !isVisible() || !windowHandle() || windowHandle()->frameMargins().isNull()) return;
  centreWhenFramed_ = false;
  CentreOnScreen(this);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (form_) form_->Form_Resize();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  if (!form_ || ProgramEnding()) {
    event->accept();
    return;
  }
  if (!form_->Form_QueryClose()) {
    event->ignore();
    return;
  }
  event->accept();
  form_->WindowClosed();
}

// ---- Form ----

Form::~Form() {
  if (window_) {
    window_->form_ = nullptr;
    delete window_.data();
  }
}

void Form::Load() {
  if (window_ || loading_) return;
  loading_ = true;
  window_ = new FormWindow(this);
  CreateControls(window_);
  Form_Load();
  loading_ = false;
}

void Form::Unload() {
  if (!window_) return;
  Form_Unload();
  FormWindow* window = window_;
  // Every window's timers stop with it: a tick before the window is deleted
  // would reach controls and handlers that are no more.
  for (Timer* timer : window->findChildren<Timer*>()) timer->SetEnabled(false);
  window_ = nullptr;
  window->form_ = nullptr;
  window->hide();
  // Deleted once the running handler has returned: the handler may belong to
  // one of the window's own controls.
  window->deleteLater();
  ControlsDestroyed();
}

void Form::WindowClosed() {
  // Closing a window unloads it; the widget itself is deleted by Unload.
  Unload();
}

namespace {
// Counts the windows shown, so that a window can tell whether its own load
// showed another one.
unsigned shownCount = 0;
}  // namespace

void Form::Show() {
  const unsigned shownBefore = shownCount;
  Load();
  if (!window_) return;
  // A window that its load has just opened (the first-run dialog over the
  // panel) keeps the keyboard: this one appears behind it, not active.
  const bool leaveActive = shownCount != shownBefore && !window_->isVisible();
  ++shownCount;
  window_->setAttribute(Qt::WA_ShowWithoutActivating, leaveActive);
  window_->show();
  // Flags changed while the window was hidden (topmost at load) reach the
  // native window only now.
  if (QWindow* handle = window_->windowHandle(); handle && handle->flags() != window_->windowFlags()) {
    handle->setFlags(window_->windowFlags());
    KeepTitleBarButtons(window_);
  }
  // A window the user minimised comes back in the state it had before.
  if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  if (leaveActive) return;
  window_->raise();
  window_->activateWindow();
}

void Form::Hide() {
  if (window_) window_->hide();
}

bool Form::Visible() const { return window_ && !window_->isHidden(); }

void Form::SetVisible(bool visible) {
  if (visible) {
    Show();
  } else {
    Hide();
  }
}

// ---- Forms ----

std::vector<Forms::Entry>& Forms::entries() {
  // Never destroyed by the program's exit: the toolkit ends the process
  // with exit() when the display goes away, and windows torn down then
  // would outlive the application object. main() destroys them while the
  // application still lives; after exit() they are left to the system.
  static auto* all = new std::vector<Entry>();
  return *all;
}

void Forms::DestroyAll() {
  auto& all = entries();
  while (!all.empty()) {
    std::unique_ptr<Form> form = std::move(all.back().form);
    all.pop_back();
    form.reset();
  }
}

// ---- Geometry ----

void PlaceTwips(QWidget* widget, double left, double top, double width, double height) {
  widget->setGeometry(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}

QPoint CentredFrameTopLeft(const QRect& area, const QSize& client, const QMargins& frame) {
  const QSize outer = client.grownBy(frame);
  return {area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2};
}

QPoint ReachablePlace(const QRect& frame, const QRect& grab, const QRect& area) {
  // In 64 bits: places read from the store may lie as far out as a pixel can.
  auto shift = [](qint64 low, qint64 high, qint64 areaLow, qint64 areaHigh, qint64 keep) -> qint64 {
    if (high < areaLow + keep - 1) return areaLow + keep - 1 - high;
    if (low > areaHigh - keep + 1) return areaHigh - keep + 1 - low;
    return 0;
  };
  const qint64 across = std::min<qint64>(kReachablePixels, grab.width());
  const qint64 dx = shift(grab.left(), grab.right(), area.left(), area.right(), across);
  qint64 dy = 0;
  if (grab.bottom() > area.bottom()) dy = qint64(area.bottom()) - grab.bottom();
  if (grab.top() + dy < area.top()) dy = qint64(area.top()) - grab.top();
  return QPoint(static_cast<int>(frame.x() + dx), static_cast<int>(frame.y() + dy));
}

QRect AvailableArea(const QWidget* window) {
  const QRect place = window->frameGeometry();
  const QScreen* best = QGuiApplication::screenAt(place.center());
  if (!best) {
    // The screen with the most of the window, else the primary one.
    qint64 most = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
      const QRect shared = screen->geometry() & place;
      const qint64 size = qint64(shared.width()) * shared.height();
      if (size > most) {
        most = size;
        best = screen;
      }
    }
  }
  if (!best) best = QGuiApplication::primaryScreen();
  return best ? best->availableGeometry() : QRect();
}

namespace {

// The frames the window manager gave, by the kind of window (its flags
// without the topmost state).
QMargins& KnownFrame(Qt::WindowFlags flags) {
  static std::vector<std::pair<Qt::WindowFlags, QMargins>> known;
  flags.setFlag(Qt::WindowStaysOnTopHint, false);
  for (auto& [kind, margins] : known) {
    if (kind == flags) return margins;
  }
  known.emplace_back(flags, QMargins());
  return known.back().second;
}

}  // namespace

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QMargins& known = KnownFrame(window->windowFlags());
  const QWindow* handle = window->windowHandle();
  const bool framed = window->isVisible() && handle && !handle->frameMargins().isNull();
  if (framed) known = handle->frameMargins();
  // A top-level window's position is that of its frame.
  window->move(CentredFrameTopLeft(screen->geometry(), window->size(), known));
  if (auto* form = qobject_cast<FormWindow*>(window)) form->centreWhenFramed_ = !framed;
}

QSizeF ScreenSizeTwips() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return {ToTwips(screen->geometry().width()), ToTwips(screen->geometry().height())};
}

// ---- Ending the program ----

void EndProgram() {
  auto& state = ending();
  if (state.ending) return;
  state.ending = true;
  if (state.handler) {
    state.handler();
    return;
  }
  for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  QCoreApplication::exit(0);
}

bool ProgramEnding() { return ending().ending; }

void SetEndProgramHandler(std::function<void()> handler) { ending().handler = std::move(handler); }

void ResetProgramEnding() { ending().ending = false; }

}  // namespace vvz
