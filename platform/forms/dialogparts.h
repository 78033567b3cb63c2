#pragma once
// What the program's dialogs are built from besides the controls: the dialog
// window itself, captions, option buttons and text boxes. Places and sizes are in
// twips, relative to the parent. Like every control of the forms toolkit,
// each reports its event through a handler member (onClick, onChange).

#include <QColor>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QString>
#include <functional>

class QWidget;

namespace vvz {

class FormWindow;

inline const QColor kDialogGrey(192, 192, 192);

// A dialog window: fixed client area (twips), no taskbar entry, no minimise
// or maximise button, centred on the screen, with or without a close box. It
// shows the program's icon.
void SetUpDialog(FormWindow* window, const QString& caption, double clientWidth, double clientHeight, bool closeBox);

class Label;

// A label that takes the size of its text.
Label* Caption(QWidget* parent, double left, double top, double width, double height, const QString& text);

// An option button: onClick runs when it becomes the chosen one, by a click
// or by code.
class OptionButton final : public QRadioButton {
  Q_OBJECT

 public:
  OptionButton(QWidget* frame, const QString& caption, double left, double top, double width, double height);

  std::function<void()> onClick;
};

// A one-line text box. onChange runs whenever its text changes, also when
// code writes it, at once and nested in the writing code; a write of the same
// text is no change. onKeyPress runs for every key that produces a character
// (Backspace, Enter and Escape too, but not the arrows or Delete), before the
// box takes the key.
class TextBox final : public QLineEdit {
  Q_OBJECT

 public:
  TextBox(QWidget* parent, double left, double top, double width, double height);

  std::function<void()> onChange;
  std::function<void(int& KeyAscii)> onKeyPress;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The text of the list's selected entry; empty when none is selected.
QString SelectedText(const QListWidget* list);
// Selects the first entry with exactly this text; false when there is none.
bool SelectEntry(QListWidget* list, const QString& text);

}  // namespace vvz
