// Chapter: the chapter dialog, and the panel hotspots that open it.

#include "core/dialogs/chapter.h"

#include <QListWidget>

#include "platform/forms/dialogparts.h"
#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/steps.h"
#include "core/windoworder/windoworder.h"
#include "platform/forms/controls.h"

namespace vvz {

namespace {

DvdPlayer& Dvd() { return Form2::instance().DVD1(); }

// The chapter count of the title that plays.
std::optional<int> CurrentChapterCount() {
  const auto title = Dvd().CurrentTitle();
  if (!title) return std::nullopt;
  return Dvd().GetNumberOfChapters(*title);
}

// Opens the dialog while a film is shown, and also when that cannot be read.
void ShowWhileFilmShown() {
  if (Form2::instance().FilmShown()) Chapter::instance().Show();
}

}  // namespace

// ---- Launchers on the panel: the KAPITEL: label and the chapter digits ----

void Form1::Image8_Click(int) { ShowWhileFilmShown(); }
void Form1::KapitelNummer_Click() { ShowWhileFilmShown(); }

// ---- The dialog ----

void Chapter::CreateControls(FormWindow* window) {
  Controls& k = NewControls();
  SetUpDialog(window, QStringLiteral("Kapitelauswahl"), kWidth, kHeight, /*closeBox=*/true);

  k.List2 = new ListBox(window, 120, 120, 735, 2205);
  k.List2->onClick = [this] { List2_Click(); };

  k.KapitelMenü = new CommandButton(window, QStringLiteral("Kapitelmenü der DVD öffnen"), 960, 120, 1935, 495);
  k.KapitelMenü->onClick = [this] { KapitelMenü_Click(); };

  k.Label1 = new Label(window, 960, 720, 1935, 495, QStringLiteral("(nur wenn DVD diese Funktion unterstützt)"));
  k.Label1->SetForeColor(QColor(255, 0, 0));
  k.Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  k.Label1->setWordWrap(true);

  k.Timer1 = new Timer(window, 1, true, [this] { Timer1_Timer(); });
}

void Chapter::Form_Load() {
  Controls& k = c();
  ChapterCount.reset();
  WindowOnTop(Window());
  k.List2->clear();
  if (const auto chapters = CurrentChapterCount()) FillList(*chapters);
  if (const auto chapters = CurrentChapterCount()) ChapterCount = *chapters;
}

void Chapter::FillList(int chapters) {
  for (int chapter = 1; chapter <= chapters; ++chapter) c().List2->addItem(QString::number(chapter));
}

void Chapter::Timer1_Timer() {
  if (!LoadedControls()) return;
  const auto chapters = CurrentChapterCount();
  if (!chapters || *chapters == ChapterCount.value_or(0)) return;
  ChapterCount = *chapters;
  c().List2->clear();
  FillList(*chapters);
}

void Chapter::List2_Click() {
  if (!LoadedControls()) return;
  // The entry's position plus one is its chapter.
  Step(Dvd().PlayChapter(c().List2->currentRow() + 1));
}

void Chapter::KapitelMenü_Click() {
  // A disc without a chapter menu refuses; the red note says why nothing happens.
  if (!Dvd().ShowMenu(MenuChapter)) return;
  Unload();
}

}  // namespace vvz
