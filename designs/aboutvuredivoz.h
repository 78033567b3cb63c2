#pragma once
// AboutVUREdivoz: the about box ("Programm Info"), one picture with a
// hotspot over the printed feedback address. No command of the program opens
// it.

#include <QString>

#include "platform/forms/form.h"

namespace vvz {

class Image;

class AboutVUREdivoz final : public Form {
 public:
  static AboutVUREdivoz& instance() { return Forms::Get<AboutVUREdivoz>(); }

  // The mail link the hotspot opens: a new message to the feedback address
  // with the program's title as its subject.
  static QString FeedbackMailLink();

  struct Controls {
    Image* Image2 = nullptr;
  };
  Controls& c();

  void Image2_Click();

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;
  void ControlsDestroyed() override { controls_ = {}; }

 private:
  friend class Forms;
  AboutVUREdivoz() = default;

  Controls controls_;
};

}  // namespace vvz
