#pragma once
// The platform services that the windows reach beyond the DVD component and
// the registry: message boxes, the shell, the clock, the window manager and
// the program's folder. Each has a Qt implementation and a fake in tests.

#include <QDate>
#include <QString>
#include <QTime>

class QWidget;

namespace vvz {

class MessageBoxes {
 public:
  enum class Buttons { Ok, YesNo };
  enum class Icon { Question, Exclamation, Information, Critical };
  // The answers as the message box returns them.
  enum Answer : int { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

  virtual ~MessageBoxes() = default;
  // Modal. Yes is the default button of a Yes/No box.
  virtual int Show(QWidget* parent, const QString& text, Buttons buttons, Icon icon,
                   const QString& title) = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens a web or mail address in the user's default program.
  virtual bool Open(const QString& address) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDate Today() = 0;
  virtual QTime TimeOfDay() = 0;  // to the second

  // The locale's texts.
  QString ShortDateText();
  QString TimeText();
};

class WindowManager {
 public:
  virtual ~WindowManager() = default;
  // Topmost on or off, keeping place and size; also raises and activates the
  // window. On failure returns false and fills the description.
  virtual bool SetTopmost(QWidget* window, bool topmost, QString* error) = 0;
  // Lets the window manager move the window with the pointer, as a drag of
  // its title bar would.
  virtual bool StartMove(QWidget* window) = 0;
};

class ProgramFolder {
 public:
  virtual ~ProgramFolder() = default;
  virtual QString Path() = 0;  // without a trailing separator
};

}  // namespace vvz
