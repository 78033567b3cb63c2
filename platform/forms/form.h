#pragma once
// Windows in the manner of a classic forms toolkit.
//
// A window is a class derived from FormWith<Window, WindowControls>. Its
// variables are members of that class and live as long as the program; its
// controls are built afresh at every load (CreateControls) and destroyed when
// it unloads. One instance per window class, made on first use:
// Form1::instance(). Controls report events through handler members (onClick,
// onChange) that the window sets to its own Control_Event functions.

#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace vvz {

class Form;

// The top-level widget of a loaded form. It paints the form's picture at its
// top left corner, unscaled, and hands its window events to the form.
class FormWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit FormWindow(Form* form);

  void SetPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }
  void SetBackColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class Form;
  friend void CentreOnScreen(QWidget* window);
  Form* form_;
  // Centred before the window manager framed it: centred again once the
  // frame's size is known.
  bool centreWhenFramed_ = false;
  QPixmap picture_;
  bool pressed_ = false;
  bool doubleClicked_ = false;
};

// Mouse state as the handlers receive it: the buttons held (1 left, 2 right,
// 4 middle), the modifier keys (1 shift, 2 ctrl, 4 alt) and the place in twips.
struct MouseArgs {
  int Button = 0;
  int Shift = 0;
  double X = 0;
  double Y = 0;
};
MouseArgs MouseArgsOf(const QWidget* widget, const QMouseEvent* event, bool buttonsHeld);

class Form {
 public:
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  bool IsLoaded() const { return window_ != nullptr; }
  // Loads the form when it is not loaded: builds its controls, then runs
  // Form_Load. Showing loads too.
  void Load();
  // Stops the window's timers and destroys the controls; the form's
  // variables stay.
  void Unload();
  // Loads if needed and shows the window modeless; an open window comes to
  // the front, a minimised one back to its place, and it becomes active.
  void Show();
  void Hide();
  // The window's own Visible flag (false while unloaded).
  bool Visible() const;
  void SetVisible(bool visible);

  // The loaded window; null while unloaded.
  FormWindow* Window() const { return window_; }

  // Window events, overridden by the forms that handle them.
  virtual void Form_MouseDown(const MouseArgs&) {}
  virtual void Form_MouseMove(const MouseArgs&) {}
  virtual void Form_MouseUp(const MouseArgs&) {}
  virtual void Form_Click() {}
  virtual void Form_DblClick() {}
  virtual void Form_Resize() {}
  // A close from the window manager; return false to keep the window. The
  // default unloads it, as closing a dialog does.
  virtual bool Form_QueryClose() { return true; }

 protected:
  Form() = default;
  // Builds the window's controls on the fresh window.
  virtual void CreateControls(FormWindow* window) = 0;
  // Runs after CreateControls on every load.
  virtual void Form_Load() {}
  // Runs before the controls are destroyed.
  virtual void Form_Unload() {}
  // Called after the controls are gone, so pointers to them can be cleared.
  virtual void ControlsDestroyed() {}

 private:
  friend class FormWindow;
  void WindowClosed();

  QPointer<FormWindow> window_;
  bool loading_ = false;
};

// What a window's constructor takes: only Forms makes one, so each window
// class has one instance.
class FormKey {
  friend class Forms;
  FormKey() = default;
};

// The one instance of each window class.
class Forms {
 public:
  template <class F>
  static F& Get() {
    const std::type_index type(typeid(F));
    for (auto& entry : entries()) {
      if (entry.type == type) return static_cast<F&>(*entry.form);
    }
    auto* form = new F(FormKey());
    entries().push_back({type, std::unique_ptr<Form>(form)});
    return *form;
  }
  // Destroys every instance, newest first: the next use starts afresh. Tests
  // use this between cases.
  static void DestroyAll();

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<Form> form;
  };
  static std::vector<Entry>& entries();
};

// The skeleton every window shares: its one instance, and its controls, held
// from CreateControls until the window unloads. A window is declared as
//
//   struct Form1Controls { Image* Image1 = nullptr; ... };
//   class Form1 final : public FormWith<Form1, Form1Controls> {
//    public:
//     using FormWith::FormWith;
//     ...
//   };
//
// and its CreateControls starts with `Controls& k = NewControls();`.
template <class Self, class ControlsOfSelf>
class FormWith : public Form {
 public:
  using Controls = ControlsOfSelf;

  explicit FormWith(FormKey) {}

  static Self& instance() { return Forms::Get<Self>(); }

  // The window's controls; loads the window first when it is not loaded.
  Controls& c() {
    Load();
    return *controls_;
  }

 protected:
  // Makes the controls of a fresh load, all null until CreateControls sets
  // them.
  Controls& NewControls() {
    controls_ = std::make_unique<Controls>();
    return *controls_;
  }
  // The controls while the window is loaded, else null: for what can run
  // after an unload without loading the window again.
  Controls* LoadedControls() const { return controls_.get(); }

  void ControlsDestroyed() final { controls_.reset(); }

 private:
  std::unique_ptr<Controls> controls_;
};

// Window placement in twips, relative to the parent (screen for top-level).
void PlaceTwips(QWidget* widget, double left, double top, double width, double height);
// Where a window's frame goes so that the frame, client area and window
// manager's border together, stands in the middle of the screen area.
QPoint CentredFrameTopLeft(const QRect& area, const QSize& client, const QMargins& frame);
// How much of a window's grab area (its title bar, or for a window without
// one the area that drags it) stays on the screen across: enough to take
// hold of it.
inline constexpr int kReachablePixels = 48;
// Where a window's frame goes so that its grab area stays reachable in the
// screen area: wholly inside it from top to bottom, and at least
// kReachablePixels of it (all of it when narrower) across; the top wins when
// the area is lower than the grab area. A window whose grab area is
// reachable stays; another moves as little as it must. All three in the same
// coordinates, the grab area where it lies with the frame.
QPoint ReachablePlace(const QRect& frame, const QRect& grab, const QRect& area);
// The available area (without panels and docks) of the screen the window
// lies on, or of the nearest screen when it lies on none.
QRect AvailableArea(const QWidget* window);
// Centres a top-level window, frame included, on the screen that holds it.
// Before the window manager has framed it, the frame of the last window of
// the same kind stands in; a form's window is centred again once framed.
void CentreOnScreen(QWidget* window);
// The screen's size in twips.
QSizeF ScreenSizeTwips();

// Ends the program at once: no further handler runs.
void EndProgram();
bool ProgramEnding();
// How this process ends the program; tests install a recorder.
void SetEndProgramHandler(std::function<void()> handler);
void ResetProgramEnding();

}  // namespace vvz
