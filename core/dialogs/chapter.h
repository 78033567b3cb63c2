#pragma once
// Chapter: the chapter dialog ("Kapitelauswahl"). Lists the chapters of the
// title that plays, plays the one clicked, and opens the disc's chapter menu.
// A fast timer rebuilds the list when the title's chapter count changes.

#include <QString>
#include <optional>

#include "platform/forms/controls.h"
#include "platform/forms/dialogparts.h"
#include "platform/forms/form.h"

namespace vvz {

class Label;
class Timer;

struct ChapterControls {
  ListBox* List2 = nullptr;
  CommandButton* KapitelMenü = nullptr;
  Label* Label1 = nullptr;
  Timer* Timer1 = nullptr;
};

class Chapter final : public FormWith<Chapter, ChapterControls> {
 public:
  using FormWith::FormWith;

  // The chapter count the list was last built for; unset until a load or a
  // tick builds it, and an unset count compares as 0.
  std::optional<int> ChapterCount;

  void List2_Click();
  void KapitelMenü_Click();
  void Timer1_Timer();

  // Client area in twips.
  static constexpr double kWidth = 3030;
  static constexpr double kHeight = 2430;

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;

 private:
  void FillList(int chapters);
};

}  // namespace vvz
