#pragma once
// Optionen: the options dialog. Changes the preferred audio language, the
// picture format at start-up and the panel's design, with a live preview of
// the design on the panel.

#include <QString>

#include "platform/forms/controls.h"
#include "platform/forms/dialogparts.h"
#include "platform/forms/form.h"

namespace vvz {

class Label;

struct OptionenControls {
  OptionButton* SprachDeutsch = nullptr;
  OptionButton* SprachEnglisch = nullptr;
  ListBox* Designs = nullptr;
  OptionButton* Format169 = nullptr;
  OptionButton* Format43 = nullptr;
  Label* Label2 = nullptr;
  CommandButton* OK = nullptr;
};

class Optionen final : public FormWith<Optionen, OptionenControls> {
 public:
  using FormWith::FormWith;

  void Designs_Click();
  void OK_Click();

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;
};

}  // namespace vvz
