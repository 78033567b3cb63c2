#pragma once
// Optionen: the options dialog. Changes the preferred audio language, the
// picture format at start-up and the panel's design, with a live preview of
// the design on the panel.

#include <QString>
#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/dialogparts.h"
#include "platform/forms/form.h"

namespace vvz {

class Label;

class Optionen final : public Form {
 public:
  static Optionen& instance() { return Forms::Get<Optionen>(); }

  struct Controls {
    OptionButton* SprachDeutsch = nullptr;
    OptionButton* SprachEnglisch = nullptr;
    ListBox* Designs = nullptr;
    OptionButton* Format169 = nullptr;
    OptionButton* Format43 = nullptr;
    Label* Label2 = nullptr;
    CommandButton* OK = nullptr;
  };
  Controls& c();

  void Designs_Click();
  void OK_Click();

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;
  void ControlsDestroyed() override { controls_.reset(); }

 private:
  friend class Forms;
  Optionen() = default;

  std::unique_ptr<Controls> controls_;
};

}  // namespace vvz
