#pragma once
// DVDAnpassung: the new-disc dialog. The start check shows it for a disc
// without a title and without "Don't ask again"; it stores the film title, the
// theme-desktop choice and the first statistics.

#include <memory>

#include "platform/forms/controls.h"
#include "platform/forms/dialogparts.h"
#include "platform/forms/form.h"

namespace vvz {

class DVDAnpassung final : public Form {
 public:
  static DVDAnpassung& instance() { return Forms::Get<DVDAnpassung>(); }

  struct Controls {
    TextBox* Filmname = nullptr;
    OptionButton* JA = nullptr;
    OptionButton* NEIN = nullptr;
    CommandButton* OK = nullptr;
    CommandButton* Abbrechen = nullptr;
    CheckBox* NichtmehrFragen = nullptr;
  };
  Controls& c();

  // Closed only by OK or Abbrechen.
  bool Form_QueryClose() override { return false; }

  void OK_Click();
  void Abbrechen_Click();
  void NichtmehrFragen_Click();

  // Client area in twips.
  static constexpr double kWidth = 5985;
  static constexpr double kHeight = 3720;

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;
  void ControlsDestroyed() override { controls_.reset(); }

 private:
  friend class Forms;
  DVDAnpassung() = default;

  std::unique_ptr<Controls> controls_;
};

}  // namespace vvz
