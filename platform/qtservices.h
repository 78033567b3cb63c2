/*
 * Declares the Qt implementations of the platform service interfaces: message boxes, opening an
 * address through the desktop, the system clock, keeping a window on top and moves by the window
 * manager, and the program's folder.
 */
#pragma once
// The platform services on Qt.

#include "platform/services.h"

namespace vvz {

class QtMessageBoxes final : public MessageBoxes {
 public:
  int Show(QWidget* parent, const QString& text, Buttons buttons, Icon icon, const QString& title) override;
};

class DesktopShell final : public Shell {
 public:
  bool Open(const QString& address) override;
};

class SystemClock final : public Clock {
 public:
  QDate Today() override;
  QTime TimeOfDay() override;
};

class QtWindowManager final : public WindowManager {
 public:
  bool SetTopmost(QWidget* window, bool topmost, QString* error) override;
  bool StartMove(QWidget* window) override;
};

class ApplicationFolder final : public ProgramFolder {
 public:
  QString Path() override;
};

}  // namespace vvz
