#include "core/windoworder/windoworder.h"

#include "platform/environment.h"

namespace vvz {
namespace {

void SetTopmost(QWidget* window, bool topmost) {
  // A window that is not loaded has no topmost state to change (the video
  // window before its first show, say): nothing to do and nothing to report.
  if (!window) return;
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
