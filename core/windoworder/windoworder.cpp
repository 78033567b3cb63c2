#include "core/windoworder/windoworder.h"

#include "platform/environment.h"

namespace vvz {
namespace {

void SetTopmost(QWidget* window, bool topmost) {
  WindowManager* windowManager = Env().windowManager;
  if (!windowManager) return;
  QString error;
  if (windowManager->SetTopmost(window, topmost, &error)) return;
  if (MessageBoxes* boxes = Env().messageBoxes) {
    boxes->Show(nullptr, error, MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Exclamation,
                QStringLiteral("Error"));
  }
}

}  // namespace

void WindowOnTop(QWidget* window) { SetTopmost(window, true); }

void WindowNotOnTop(QWidget* window) { SetTopmost(window, false); }

}  // namespace vvz
