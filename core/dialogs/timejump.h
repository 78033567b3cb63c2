#pragma once
// TimeJump: the time jump dialog ("Zeitsprung"). The user types a position in
// the title that plays as hours, minutes, seconds and frames; each field is
// held within what a position can take (core/dialogs/timefields.h), and OK
// hands the position to the player.

#include <QString>
#include <array>

#include "core/dialogs/timefields.h"
#include "platform/forms/controls.h"
#include "platform/forms/dialogparts.h"
#include "platform/forms/form.h"

namespace vvz {

class Label;
class Timer;

struct TimeJumpControls {
  Frame* Frame1 = nullptr;
  Label* Label2 = nullptr;
  TextBox* Stunden = nullptr;
  TextBox* Minuten = nullptr;
  TextBox* Sekunden = nullptr;
  TextBox* Bilder = nullptr;
  std::array<Label*, 3> Label1{};
  CommandButton* OK = nullptr;
  Timer* Timer1 = nullptr;
};

class TimeJump final : public FormWith<TimeJump, TimeJumpControls> {
 public:
  using FormWith::FormWith;

  // Tells the user how long the title is, in a message box.
  void Fehler();

  // hh:mm:ss of the title's length as the player last reported it; empty
  // until a load reads it. Kept while the dialog is closed.
  QString TitleLength;

  void Stunden_Change();
  void Minuten_Change();
  void Sekunden_Change();
  void Bilder_Change();
  void OK_Click();
  void Timer1_Timer();

  // Client area in twips.
  static constexpr double kWidth = 3375;
  static constexpr double kHeight = 1695;

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;

 private:
  TextBox* Box(TimeField field) const;
  TimeFields Fields() const;
  // Runs a field's rules on its text box; each write runs them again, nested.
  void RunRules(TimeField field);
};

}  // namespace vvz
