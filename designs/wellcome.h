#pragma once
// Wellcome: the first-run dialog.

#include "platform/forms/form.h"

namespace vvz {

class Wellcome final : public Form {
 public:
  static Wellcome& instance() { return Forms::Get<Wellcome>(); }

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;

 private:
  friend class Forms;
  Wellcome() = default;
};

}  // namespace vvz
