#pragma once
// The controls of the classic forms toolkit that Qt has no direct match for.
// Places and sizes are in twips, relative to the parent.
//
// Every control reports its events through handler members (onClick,
// onDblClick, onMouseDown, onMouseMove, onChange) that its window sets when it
// builds the control. Click handlers follow the toolkit's rules: a click
// arrives when the button is released over the control; a double click
// arrives instead of the second click. Code that sets a value raises the same
// event as the user's action. The dialogs' controls are in dialogparts.h.

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/forms/form.h"

namespace vvz {

// A font by its classic name ("Arial", "MS Sans Serif") and size in points.
QFont ClassicFont(const QString& family, double points, bool bold = false);

// Shared mouse plumbing of Image, PictureBox and Label.
class MouseSource {
 public:
  std::function<void()> onClick;
  std::function<void()> onDblClick;
  std::function<void(const MouseArgs&)> onMouseDown;
  std::function<void(const MouseArgs&)> onMouseMove;

 protected:
  void Press(QWidget* self, QMouseEvent* event);
  void Move(QWidget* self, QMouseEvent* event);
  void Release(QWidget* self, QMouseEvent* event);
  void DoubleClick(QWidget* self, QMouseEvent* event);

 private:
  bool pressed_ = false;
  bool doubleClicked_ = false;
};

// A windowless picture, or a transparent hotspot when it has none.
class Image final : public QWidget, public MouseSource {
  Q_OBJECT

 public:
  Image(QWidget* parent, double left, double top, double width, double height);

  void SetPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }
  // Stretch: the picture fills the control; otherwise the control takes the
  // picture's size.
  void SetStretch(bool stretch) { stretch_ = stretch; update(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override { Press(this, e); }
  void mouseMoveEvent(QMouseEvent* e) override { Move(this, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Release(this, e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { DoubleClick(this, e); }

 private:
  QPixmap picture_;
  bool stretch_ = false;
};

// A windowed picture box: shows a picture, keeps what is drawn on it
// (auto-redraw) and draws in its own scale.
class PictureBox final : public QWidget, public MouseSource {
  Q_OBJECT

 public:
  PictureBox(QWidget* parent, double left, double top, double width, double height);

  // Shows the picture; with AutoSize the box takes the picture's size.
  void SetPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }
  void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }
  void SetBackColor(const QColor& color);

  // The horizontal scale: the inner width stands for ScaleWidth units.
  // The vertical scale stays in twips. Zero is refused, as the toolkit does.
  bool SetScaleWidth(double units);
  double ScaleWidth() const { return scaleWidth_; }
  // A filled box from (x1, y1) to (x2, y2) in the box's scale.
  void FillBox(double x1, double y1, double x2, double y2, const QColor& color);

  // What the box shows now: its drawing, or its picture when nothing is
  // drawn over it.
  QImage Canvas() const { return canvas_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override { Press(this, e); }
  void mouseMoveEvent(QMouseEvent* e) override { Move(this, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Release(this, e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { DoubleClick(this, e); }

 private:
  QPixmap picture_;
  QImage canvas_;
  bool drawnOver_ = false;  // something was drawn since the picture was set
  QColor backColor_ = Qt::black;
  double scaleWidth_;
  bool autoSize_ = false;
};

// A caption; transparent unless given a back colour. It shows its text as
// plain text, at most kMaxShownText characters of it.
class Label final : public QLabel, public MouseSource {
  Q_OBJECT

 public:
  Label(QWidget* parent, double left, double top, double width, double height, const QString& caption = {});

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  // The label sizes itself to its text.
  void SetAutoSize(bool autoSize);
  void SetForeColor(const QColor& color);
  void SetBackColor(const QColor& color);
  // Font by its name and size in points.
  void SetFontSpec(const QString& family, double points, bool bold = false);

 protected:
  void mousePressEvent(QMouseEvent* e) override { Press(this, e); }
  void mouseMoveEvent(QMouseEvent* e) override { Move(this, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Release(this, e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { DoubleClick(this, e); }

 private:
  bool autoSize_ = false;
};

// A command button whose caption wraps onto further lines when it is wider
// than the button, as the classic toolkit's buttons do.
class CommandButton final : public QPushButton {
  Q_OBJECT

 public:
  CommandButton(QWidget* parent, const QString& caption, double left, double top, double width, double height);

  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A check box whose caption wraps inside the box's own size, as the classic
// toolkit draws it; the whole box takes the clicks. onClick runs whenever its
// value changes, by a click or by code.
class CheckBox final : public QCheckBox {
  Q_OBJECT

 public:
  CheckBox(QWidget* parent, const QString& caption, double left, double top, double width, double height);

  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Where a frame draws its parts, for a frame of `size` pixels whose caption
// text measures `caption` (its line height even when the caption is empty):
// the border's top line runs through the middle of the caption, which stands
// in a gap of the line near the left end, so a control placed 240 twips down
// lies inside the frame.
struct FrameParts {
  QRect border;   // the outer line of the etched border
  QRect captionGap;  // the break in the top line; empty without a caption
  QPoint captionAt;  // top left of the caption text
};
FrameParts FrameLayout(const QSize& size, const QSize& caption);

// A frame: an etched border with its caption on the top line, as the classic
// toolkit draws it. Controls inside are placed relative to the frame's corner.
class Frame final : public QGroupBox {
  Q_OBJECT

 public:
  Frame(QWidget* parent, const QString& caption, double left, double top, double width, double height);

  // Where this frame draws its border and caption, in its font.
  FrameParts Parts() const;

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A single-selection list box that reports its clicks as the classic toolkit
// does: onClick runs for every click on an entry, the current one too, for
// every move of the selection by the keyboard, and for a change of the
// selected entry made from code. The highlighted entry is always the current
// one: Ctrl+click cannot empty the selection, and an entry under the pointer
// is not highlighted when the list was rebuilt during the press.
class ListBox final : public QListWidget {
  Q_OBJECT

 public:
  ListBox(QWidget* parent, double left, double top, double width, double height);
  ~ListBox() override;

  std::function<void()> onClick;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;

 private:
  void Click();
  // A press, or the second press of a double click, handed to the view.
  template <class Handle>
  void Press(QMouseEvent* event, Handle handle);
  void HighlightCurrentOnly();

  int clicks_ = 0;             // onClick runs so far
  bool pressed_ = false;       // a mouse button is held on the list
  bool rebuiltInPress_ = false;  // entries came or went since the press
  bool highlighting_ = false;
};

// A timer control. Tests drive it by calling Tick(). An interval below one
// display frame runs once a frame (16 ms).
class Timer final : public QObject {
  Q_OBJECT

 public:
  Timer(QObject* parent, int intervalMs, bool enabled, std::function<void()> handler);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  // One tick of the handler, as the platform would run it.
  void Tick();

  // A handler that knows its next ticks would change nothing lets the timer
  // rest: the platform runs no ticks until Wake() or SetEnabled(true), while
  // the timer stays enabled and a tick by hand still runs the handler. An
  // idle program then wakes up for nothing.
  void Rest();
  void Wake();
  bool Resting() const { return resting_; }

  static constexpr int kFrameMs = 16;

  // While set, no timer ticks on its own: the unit tests tick them by hand, so
  // a test that waits on the event loop is not overtaken by a timer.
  static void SetTickedByHand(bool byHand);

 private:
  void Restart();

  QTimer timer_;
  std::function<void()> handler_;
  int interval_;
  bool enabled_;
  bool resting_ = false;
};

}  // namespace vvz
