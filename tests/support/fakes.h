#pragma once
// Fakes of the platform services, for tests. Each records what it was asked
// and answers as the test scripted it.

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/services.h"

namespace vvz {

class FakeMessageBoxes final : public MessageBoxes {
 public:
  struct Box {
    QWidget* parent = nullptr;
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::Information;
    QString title;
  };

  // A Yes/No box takes the next scripted answer, or Yes when none is left.
  // An OK box always answers OK and leaves the script alone.
  int Show(QWidget* parent, const QString& text, Buttons buttons, Icon icon, const QString& title) override;

  // Queues answers for the coming Yes/No boxes (AnswerYes, AnswerNo).
  void Answer(int answer) { answers.push_back(answer); }
  const Box& Last() const { return shown.back(); }

  std::vector<Box> shown;
  std::deque<int> answers;
  // Runs while a box is open, after it was recorded and before it answers:
  // the place to check what the program did before it asked.
  std::function<void(const Box&)> whileOpen;
};

class FakeShell final : public Shell {
 public:
  bool Open(const QString& address) override {
    opened.push_back(address);
    return result;
  }

  std::vector<QString> opened;
  bool result = true;
};

class FakeClock final : public Clock {
 public:
  QDate Today() override { return now.date(); }
  QTime TimeOfDay() override { return now.time(); }

  void Set(QDate date, QTime time) { now = QDateTime(date, time); }
  void Advance(int seconds) { now = now.addSecs(seconds); }

  QDateTime now{QDate(2024, 3, 15), QTime(20, 30, 0)};
};

class FakeWindowManager final : public WindowManager {
 public:
  struct TopmostCall {
    QWidget* window = nullptr;
    bool topmost = false;
    bool succeeded = true;
  };

  // Fails with `failure` as the description while it is set.
  bool SetTopmost(QWidget* window, bool topmost, QString* error) override;
  bool StartMove(QWidget* window) override {
    moves.push_back(window);
    return moveResult;
  }

  // The state the last successful call gave the window; false when none did.
  bool IsTopmost(QWidget* window) const;
  // The topmost calls for one window, in order.
  std::vector<bool> CallsFor(QWidget* window) const;

  std::vector<TopmostCall> calls;  // every call, also failed ones
  std::optional<QString> failure;
  std::vector<QWidget*> moves;
  bool moveResult = true;
};

// The program's folder: an empty temporary folder that tests fill.
class FakeProgramFolder final : public ProgramFolder {
 public:
  QString Path() override { return dir.path(); }

  QTemporaryDir dir;
};

}  // namespace vvz
