#pragma once
// Topmost on and off for the program's windows. The window keeps its place
// and size and is activated. A failure is shown in a message box; the caller
// is not told. A window that is not loaded (a null window) is skipped.

class QWidget;

namespace vvz {

void WindowOnTop(QWidget* window);
void WindowNotOnTop(QWidget* window);

}  // namespace vvz
