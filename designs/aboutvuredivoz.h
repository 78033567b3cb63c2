#pragma once
// AboutVUREdivoz: the about box ("Programm Info"), one picture with a
// hotspot over the printed feedback address. No command of the program opens
// it.

#include <QString>

#include "platform/forms/form.h"

namespace vvz {

class Image;

struct AboutVUREdivozControls {
  Image* Image2 = nullptr;
};

class AboutVUREdivoz final : public FormWith<AboutVUREdivoz, AboutVUREdivozControls> {
 public:
  using FormWith::FormWith;

  // The mail link the hotspot opens: a new message to the feedback address
  // with the program's title as its subject.
  static QString FeedbackMailLink();

  void Image2_Click();

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;
};

}  // namespace vvz
