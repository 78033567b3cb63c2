#pragma once
class QWidget;
namespace vvz {
void WindowOnTop(QWidget* window);
void WindowNotOnTop(QWidget* window);
}  // namespace vvz
