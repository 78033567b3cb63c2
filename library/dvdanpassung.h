#pragma once
// DVDAnpassung: the new-disc dialog. The start check shows it for a disc
// without a title and without "Don't ask again"; it stores the film title, the
// theme-desktop choice and the first statistics.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "platform/forms/form.h"

namespace vvz {

class DVDAnpassung final : public Form {
 public:
  static DVDAnpassung& instance() { return Forms::Get<DVDAnpassung>(); }

  struct Controls {
    QLineEdit* Filmname = nullptr;
    QRadioButton* JA = nullptr;
    QRadioButton* NEIN = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Abbrechen = nullptr;
    QCheckBox* NichtmehrFragen = nullptr;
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
