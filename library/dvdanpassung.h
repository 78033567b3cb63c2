#pragma once
// DVDAnpassung: the new-disc dialog. The start check shows it for a disc
// without a title and without "Don't ask again"; it stores the film title, the
// theme-desktop choice and the first statistics.

#include "platform/forms/controls.h"
#include "platform/forms/dialogparts.h"
#include "platform/forms/form.h"

namespace vvz {

struct DVDAnpassungControls {
  TextBox* Filmname = nullptr;
  OptionButton* JA = nullptr;
  OptionButton* NEIN = nullptr;
  CommandButton* OK = nullptr;
  CommandButton* Abbrechen = nullptr;
  CheckBox* NichtmehrFragen = nullptr;
};

class DVDAnpassung final : public FormWith<DVDAnpassung, DVDAnpassungControls> {
 public:
  using FormWith::FormWith;

  // The window has no close button of its own; where the window manager
  // offers one all the same, it does what Abbrechen does.
  bool Form_QueryClose() override {
    Abbrechen_Click();
    return false;
  }

  void OK_Click();
  void Abbrechen_Click();
  void NichtmehrFragen_Click();

  // Client area in twips.
  static constexpr double kWidth = 5985;
  static constexpr double kHeight = 3720;

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;
};

}  // namespace vvz
