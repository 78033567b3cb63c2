#pragma once
// DVDDatenbank: the partner portal's film database in an embedded browser.
// The film library window opens it after taking the topmost state from the
// panel and the video window; closing it gives that state back.

#include <QString>
#include <memory>

#include "platform/forms/form.h"
#include "platform/webview.h"

namespace vvz {

class CommandButton;
class Image;

struct DVDDatenbankControls {
  Image* LOGO = nullptr;
  CommandButton* Beenden = nullptr;
  CommandButton* VisitDVDOrvanoHomepage = nullptr;
  std::unique_ptr<WebView> Web;
};

class DVDDatenbank final : public FormWith<DVDDatenbank, DVDDatenbankControls> {
 public:
  using FormWith::FormWith;

  // The address handed to the browser at the last load.
  const QString& DatenbankURL() const { return DatenbankURL_; }

  // Closed only by Beenden.
  bool Form_QueryClose() override { return false; }

  void VisitDVDOrvanoHomepage_Click();
  void Beenden_Click();

  // Client area in twips.
  static constexpr double kWidth = 10935;
  static constexpr double kHeight = 8535;

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;

 private:
  void CloseDVDDatenbank();

  QString DatenbankURL_;
};

}  // namespace vvz
