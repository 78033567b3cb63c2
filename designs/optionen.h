#pragma once
// Optionen: the options dialog. Changes the preferred audio language, the
// picture format at start-up and the panel's design, with a live preview of
// the design on the panel.

#include <QString>
#include <memory>

#include "platform/forms/form.h"

class QListWidget;
class QPushButton;
class QRadioButton;

namespace vvz {

class Label;

class Optionen final : public Form {
 public:
  static Optionen& instance() { return Forms::Get<Optionen>(); }

  // Appends every line of the design list file sFile to Designs.
  bool LoadSTDesignFiles(QString& sFile);

  struct Controls {
    QRadioButton* SprachDeutsch = nullptr;
    QRadioButton* SprachEnglisch = nullptr;
    QListWidget* Designs = nullptr;
    QRadioButton* Format169 = nullptr;
    QRadioButton* Format43 = nullptr;
    Label* Label2 = nullptr;
    QPushButton* OK = nullptr;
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
