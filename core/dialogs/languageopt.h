#pragma once
// LanguageOpt ("Sprachauswahl"): the language dialog. Lists the audio and
// subtitle streams of the disc that plays, selects one of each, turns
// subtitles off and opens the disc's own audio and subtitle menus. Its lists
// follow the stream counts while it is open.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/forms/controls.h"
#include "platform/forms/dialogparts.h"
#include "platform/forms/form.h"

namespace vvz {

class Label;
class Timer;

// The rows of a stream list: the names of the streams 0 to count, asked in
// that order (the last one lies past the streams and normally adds nothing).
// "Arabisch" is shown as "Englisch". A name that cannot be read is asked once
// more and that answer is taken as it is; a second failure adds no row. No
// count, no rows.
QStringList StreamRows(std::optional<int> count, const std::function<std::optional<QString>(int)>& name);

struct LanguageOptControls {
  ListBox* List1 = nullptr;  // audio streams; row i is stream i
  ListBox* List3 = nullptr;  // subtitle streams
  CommandButton* ShowLanguageMenue = nullptr;
  CommandButton* ShowSubpictureMenue = nullptr;
  Label* Label1 = nullptr;
  CommandButton* SubOff = nullptr;
  Timer* Timer1 = nullptr;
};

class LanguageOpt final : public FormWith<LanguageOpt, LanguageOptControls> {
 public:
  using FormWith::FormWith;

  // The stream counts at the last build of each list; they keep their values
  // while the dialog is closed.
  int AudioStreamCount = 0;
  int SubpictureStreamCount = 0;

  void List1_Click();
  void List3_Click();
  void SubOff_Click();
  void ShowLanguageMenue_Click();
  void ShowSubpictureMenue_Click();
  void Timer1_Timer();

  // Client area in twips.
  static constexpr double kWidth = 4215;
  static constexpr double kHeight = 3135;

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;

 private:
  void BuildAudioList();
  void BuildSubtitleList();
};

}  // namespace vvz
