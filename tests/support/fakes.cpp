/*
 * Fakes of the message box and window manager services that record each call for later checks.
 * Message boxes take scripted answers, and the window manager keeps a history of topmost calls
 * that its queries read back.
 */
#include "support/fakes.h"

namespace vvz {

int FakeMessageBoxes::Show(QWidget* parent, const QString& text, Buttons buttons, Icon icon,
                           const QString& title) {
  const Box box{parent, text, buttons, icon, title};
  shown.push_back(box);
  // whileOpen sees the box after it is recorded in shown but before any answer is taken from the
  // script.
  if (whileOpen) whileOpen(box);
  // Only Yes/No boxes use the answer queue; OK boxes answer AnswerOk and leave queued answers for
  // later Yes/No boxes.
  if (buttons != Buttons::YesNo) return AnswerOk;
  if (answers.empty()) return AnswerYes;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

bool FakeWindowManager::SetTopmost(QWidget* window, bool topmost, QString* error) {
  // Like the real window manager, no window is no handle.
  const std::optional<QString> refused = window ? failure : QStringLiteral("Ungültiges Fensterhandle.");
  // A failed call is still recorded, with succeeded false, so CallsFor lists it and IsTopmost
  // skips it.
  calls.push_back(TopmostCall{window, topmost, !refused});
  if (refused) {
    if (error) *error = *refused;
    return false;
  }
  return true;
}

bool FakeWindowManager::IsTopmost(QWidget* window) const {
  bool topmost = false;
  for (const TopmostCall& call : calls) {
    // The last successful call for the window decides.
    if (call.window == window && call.succeeded) topmost = call.topmost;
  }
  return topmost;
}

std::vector<bool> FakeWindowManager::CallsFor(QWidget* window) const {
  std::vector<bool> result;
  for (const TopmostCall& call : calls) {
    if (call.window == window) result.push_back(call.topmost);
  }
  return result;
}

}  // namespace vvz
