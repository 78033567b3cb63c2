#pragma once
// Form1: the control panel. The program's start form and main window: a
// picture of 800 x 135 pixels without a title bar, with transparent hotspots
// over painted buttons, bitmap digits, a speaker, a format symbol and a
// progress bar.
//
// The class is split over the files of its parts: form1.cpp (start-up,
// layout, drag, hide, homepage, and the hooks to the layers above),
// playback.cpp, statusloop.cpp, autolanguage.cpp, fullscreen.cpp, the quit
// hotspot beside the bookmark questions (startcheck.cpp), the format
// indicator beside the formats (form2.cpp), and each of the core dialogs'
// launchers beside its dialog (core/dialogs/).

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace vvz {

// The panel's controls: built at every load, valid while the panel is loaded.
struct Form1Controls {
  // Visible, windowed: the digit boxes, speaker and progress bar.
  std::array<PictureBox*, 2> VStunde{};
  std::array<PictureBox*, 2> Doppelpunkt{};
  std::array<PictureBox*, 2> VMinute{};
  std::array<PictureBox*, 2> VSekunde{};
  std::array<PictureBox*, 2> KapitelNummer{};
  std::array<PictureBox*, 2> TitelNummer{};
  PictureBox* VolumeReal = nullptr;
  PictureBox* Progres = nullptr;
  // Visible, windowless.
  Image* FormatBild = nullptr;
  Label* Speed = nullptr;
  Label* Language = nullptr;
  Label* SubLanguage = nullptr;
  std::array<Image*, 2> Image14{};
  std::array<Image*, 2> Image8{};
  std::array<Image*, 2> Image19{};
  Image* Image15 = nullptr;
  Image* Subs = nullptr;
  Image* Image16 = nullptr;
  Image* Image11 = nullptr;
  Image* Image10 = nullptr;
  Image* Image12 = nullptr;
  Image* Image18 = nullptr;
  Image* Image17 = nullptr;
  Image* Image9 = nullptr;
  Image* Image7 = nullptr;
  Image* Image6 = nullptr;
  Image* Image5 = nullptr;
  Image* Image4 = nullptr;
  Image* Image3 = nullptr;
  Image* Image2 = nullptr;
  Image* Image1 = nullptr;
  Image* Image13 = nullptr;
  // Hidden holders of texts and pictures.
  std::array<Label*, 3> Label1{};
  std::array<Label*, 2> Label2{};
  Label* Label3 = nullptr;
  Label* BildFormat = nullptr;
  Image* OriginalBG = nullptr;
  std::array<Image*, 10> Zahl{};
  std::array<Image*, 2> Volume{};
  Image* Format43 = nullptr;
  Image* Format169 = nullptr;
  Image* Format2351 = nullptr;
  // Timers.
  Timer* Timer1 = nullptr;
  Timer* Timer2 = nullptr;
  Timer* AutoLanguage = nullptr;
  Timer* FullscreenTimer = nullptr;
  Timer* MakeTransparent = nullptr;
};

class Form1 final : public FormWith<Form1, Form1Controls> {
 public:
  using FormWith::FormWith;

  // ---- Public operations ----
  void SwichToStandardDesktop(QString& DesignTitle);
  void ChangeThemeDesktop(bool MakeAChange);
  void StopDVD();
  void PlayDVD();

  // The panel's current background picture.
  const QPixmap& Picture() const;
  void SetPicture(const QPixmap& picture);
  // Designs: whether the panel shows the very picture of OriginalBG.
  bool BuiltInLookShown();

  // ---- Form variables: live as long as the program ----
  bool Muted = false;
  bool FullscreenActive = false;
  QString LastSecond;
  std::int16_t SecondCount = 0;
  double TotalMinutes = 0;  // stored counts go on growing past 16 bits
  double DiscMinutes = 0;
  QString TitleText;
  QString ChapterText;
  std::int16_t LastAudioStream = 0;
  std::int16_t LastSubpictureStream = 0;

  // ---- The hotspot map: the transparent hotspots, back to front ----
  struct HotspotEntry {
    const char* name;                 // the control, "Image14(0)"
    double left, top, width, height;  // twips
    const char* toolTip;              // nullptr: none
    const char* handler;              // what a click runs, "Image14_Click(0)"; nullptr: nothing
  };
  static const std::vector<HotspotEntry>& HotspotMap();
  // Told the name of every handler that a click on the panel runs, before it
  // runs; tests watch clicks through it, the program leaves it empty.
  std::function<void(const QString& handler)> handlerWatch;

  // ---- Event handlers ----
  bool Form_QueryClose() override { return false; }  // the panel ends only with the program

  void Image1_Click();   // quit
  void Image2_Click();   // play
  void Image3_Click();   // pause
  void Image4_Click();   // stop
  void Image5_Click();   // cue forward
  void Image6_Click();   // cue reverse
  void Image7_Click();   // eject
  void Image8_Click(int Index);   // chapter dialog
  void Image9_Click();   // full screen
  void Image10_Click();  // hide the panel
  void Image11_Click();  // root menu
  void Image12_Click();  // options dialog
  void Image13_Click();  // homepage
  void Image14_Click(int Index);  // time dialog
  void Image16_Click();  // film library
  void Image17_Click();  // next chapter
  void Image18_Click();  // previous chapter
  void Image19_Click(int Index);  // language dialog
  void Subs_Click();
  void VolumeReal_Click();
  void FormatBild_Click();
  void Language_Click();
  void SubLanguage_Click();
  void TimeDigits_Click();     // the time digits and colons
  void KapitelNummer_Click();  // the chapter digits

  void Timer1_Timer();
  void Timer2_Timer();
  void AutoLanguage_Timer();
  // The automatic language reads the preferred language again at its next
  // tick: the start check calls it when it starts the search for a disc.
  void ForgetPreferredLanguage() { preferredLanguage_.reset(); }
  void FullscreenTimer_Timer();
  void MakeTransparent_Timer();

  // Where the start-up puts the panel: centred on the bottom edge (twips).
  static QPointF StartPlace(QSizeF screenTwips);

  static constexpr double kWidth = 12000;
  static constexpr double kHeight = 2025;

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;

 private:
  void CheckFirstStart();
  // The stored "Sprache", read once per disc and again only when this
  // program writes it.
  const QString& PreferredLanguage();
  struct StoredText {
    QString text;
    quint64 writes = 0;  // RegWriteCount when it was read
  };
  std::optional<StoredText> preferredLanguage_;
  // A click handler that tells handlerWatch its name first.
  std::function<void()> Watched(const char* handler, std::function<void()> click);
};

}  // namespace vvz
