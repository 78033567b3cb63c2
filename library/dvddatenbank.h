#pragma once
// DVDDatenbank: the partner portal's film database in an embedded browser.

#include "platform/forms/form.h"

namespace vvz {

class DVDDatenbank final : public Form {
 public:
  static DVDDatenbank& instance() { return Forms::Get<DVDDatenbank>(); }

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;

 private:
  friend class Forms;
  DVDDatenbank() = default;
};

}  // namespace vvz
