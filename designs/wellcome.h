#pragma once
// Wellcome: the first-run dialog. Asks a new user for the name, residence,
// preferred language and design, stores them with the video window's first
// place, and shows the video window.

#include <QString>

#include "platform/forms/controls.h"
#include "platform/forms/dialogparts.h"
#include "platform/forms/form.h"

namespace vvz {

class Image;
class Label;

struct WellcomeControls {
  Image* Image1 = nullptr;
  Label* Label1 = nullptr;
  Label* Label2 = nullptr;
  Label* Label3 = nullptr;
  TextBox* Vorname = nullptr;
  Label* Label4 = nullptr;
  TextBox* Nachname = nullptr;
  Label* Label5 = nullptr;
  TextBox* Wohnort = nullptr;
  OptionButton* SprachDeutsch = nullptr;
  OptionButton* SprachEnglisch = nullptr;
  ListBox* Designs = nullptr;
  CommandButton* OK = nullptr;
  CommandButton* Abbrechen = nullptr;
};

class Wellcome final : public FormWith<Wellcome, WellcomeControls> {
 public:
  using FormWith::FormWith;

  void Designs_Click();
  void OK_Click();
  void Abbrechen_Click();

  // No close box: only OK and "Abbrechen" end the dialog.
  bool Form_QueryClose() override { return false; }

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;
};

}  // namespace vvz
