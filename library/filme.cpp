// Filme: the film library window.

#include "library/filme.h"

#include <QCollator>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "platform/forms/dialogparts.h"
#include "core/pictures.h"
#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/store/layout.h"
#include "core/store/leadingnumber.h"
#include "core/store/registry.h"
#include "core/windoworder/windoworder.h"
#include "library/dvddatenbank.h"
#include "platform/forms/controls.h"
#include "platform/forms/showntext.h"
#include "platform/twips.h"

namespace vvz {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QString kNotComputable = QStringLiteral("Nicht errechenbar!");
const QString kNoDate = QStringLiteral("00. 00. 2000");
// Longer than any date the locale writes, long format and blanks included.
constexpr qsizetype kMaxDateText = 100;

// Disc identity texts begin with an ASCII digit; any other subkey of the
// library is no disc record.
bool BeginsWithDigit(const QString& name) {
  return !name.isEmpty() && name.front() >= QLatin1Char('0') && name.front() <= QLatin1Char('9');
}

Label* PaneLabel(QWidget* parent, double left, double top, double width, double height, const QString& caption,
                 double points, bool bold = false) {
  auto* label = new Label(parent, left, top, width, height, caption);
  label->SetFontSpec(QStringLiteral("Arial"), points, bold);
  label->SetAutoSize(true);
  return label;
}

// The share label is right-aligned and grows to the left from the right edge
// of its design place, so a longer text stays inside the pane.
constexpr double kShareRight = 2760 + 375;
void SetShareCaption(Label* label, const QString& caption) {
  label->SetCaption(caption);
  label->move(ToPixels(kShareRight) - label->width(), label->y());
}

QString Record(const QString& id) { return reg::DVDRecord(id); }

}  // namespace

std::optional<QString> LastViewCaption(const QString& stored, const QLocale& locale) {
  const QString text = stored.trimmed();
  // A date is a short text; a longer one is no date and is not parsed.
  if (text.isEmpty() || text.size() > kMaxDateText) return std::nullopt;
  // The short format as written, then leniently: one or two digits for day
  // and month, two or four for the year, and the long format.
  QString lenient = locale.dateFormat(QLocale::ShortFormat);
  lenient.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
  lenient.replace(QLatin1String("yyyy"), QLatin1String("yy"));
  QString fourDigits = lenient;
  fourDigits.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  const QString formats[] = {lenient, fourDigits, locale.dateFormat(QLocale::LongFormat)};
  for (const QString& format : formats) {
    QDate date = locale.toDate(text, format);
    if (!date.isValid()) continue;
    // A two-digit year means 1930 to 2029.
    if (format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy")) && date.year() < 1930) {
      date = date.addYears(100);
    }
    return QStringLiteral("%1. %2. %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
  }
  return std::nullopt;
}

QString ShareCaption(const QString& discMinutes, const QString& allMinutes) {
  if (discMinutes.isEmpty() || allMinutes.isEmpty()) return kNotComputable;
  const double total = LeadingNumber(allMinutes);
  if (total == 0) return kNotComputable;
  const double share = LeadingNumber(discMinutes) * 100.0 / total;
  // Numbers too large for a double have no share either.
  if (!std::isfinite(share)) return kNotComputable;
  // Half away from zero; + 0.0 turns a negative zero into a plain one.
  return QString::number(std::round(share) + 0.0, 'f', 0) + QStringLiteral(" %");
}

void Filme::CreateControls(FormWindow* window) {
  Controls& k = NewControls();
  SetUpDialog(window, QStringLiteral("Meine Filme"), kWidth, kHeight, /*closeBox=*/false);
  window->SetBackColor(kDialogGrey);

  // --- The list ---
  k.TitelFrame = new Frame(window, QStringLiteral("Titel"), 120, 120, 3015, 5175);
  k.TitelFrame->setFont(ClassicFont(QStringLiteral("Arial"), 9));
  k.FilmTitel = new ListBox(k.TitelFrame, 120, 240, 2775, 4740);
  k.FilmTitel->setFont(window->font());
  // Rows of one line each in one font: the list need not measure every title.
  k.FilmTitel->setUniformItemSizes(true);
  k.IDList = new ListBox(window, 840, 2640, 1215, 450);
  k.IDList->setVisible(false);

  // --- The start pane: picture under the two buttons ---
  k.StartBox = new PictureBox(window, 3240, 0, 3255, 5415);
  k.StartBox->SetBackColor(kDialogGrey);
  k.Image1 = new Image(k.StartBox, 0, 0, 3240, 5775);
  k.Image1->SetPicture(pictures::Load(pictures::kFilmeStart));
  k.DVDDatenbankDurchsuchen =
      new CommandButton(k.StartBox, QStringLiteral("Online DVD Datenbank durchsuchen"), 120, 4440, 3015, 375);
  k.OK[1] = new CommandButton(k.StartBox, QStringLiteral("OK"), 120, 4920, 3015, 375);

  // --- The details pane, in the same place ---
  k.FilmBox = new PictureBox(window, 3240, 0, 3255, 5415);
  k.FilmBox->SetBackColor(kDialogGrey);
  k.FilmBox->setVisible(false);
  k.OK[0] = new CommandButton(k.FilmBox, QStringLiteral("OK"), 120, 4920, 3015, 375);
  k.FilmTitelText = new TextBox(k.FilmBox, 0, 360, 3135, 285);
  k.FilmTitelText->onKeyPress = [this](int& KeyAscii) { FilmTitelText_KeyPress(KeyAscii); };
  k.FilmTitelText->setFont(ClassicFont(QStringLiteral("Arial"), 9));
  k.FilmTitelText->setEnabled(false);

  k.ThemeFrame = new Frame(k.FilmBox, QStringLiteral("Themen Desktop verwenden"), 360, 4200, 2415, 615);
  k.NEIN = new OptionButton(k.ThemeFrame, QStringLiteral("Nein"), 1320, 240, 735, 255);
  k.JA = new OptionButton(k.ThemeFrame, QStringLiteral("Ja"), 480, 240, 615, 255);
  k.JA->setChecked(true);

  k.MarFrame = new Frame(k.FilmBox, QStringLiteral("Markierung"), 0, 2880, 3135, 1095);
  k.MarFrame->setVisible(false);
  k.DelMar = new CommandButton(k.MarFrame, QStringLiteral("Markierung löschen"), 120, 720, 2895, 255);
  k.Markierung = new Label(k.MarFrame, 120, 240, 2895, 495);
  k.Markierung->SetFontSpec(QStringLiteral("Arial"), 8.25);
  k.Markierung->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  k.Markierung->setWordWrap(true);

  k.DelFilm = new CommandButton(k.FilmBox, QStringLiteral("Film löschen"), 1920, 120, 1215, 255);

  k.Label1 = PaneLabel(k.FilmBox, 0, 120, 1365, 225, QStringLiteral("Titel des Filmes:"), 9);
  k.FilmIDText = PaneLabel(k.FilmBox, 0, 720, 210, 225, QStringLiteral("ID:"), 9, /*bold=*/true);
  k.Label2 = PaneLabel(k.FilmBox, 0, 1080, 1665, 225, QStringLiteral("Zuletzt gesehen am:"), 9);
  k.LastView = PaneLabel(k.FilmBox, 0, 1320, 1200, 255, kNoDate, 11.25);
  k.LastView->SetForeColor(kBlue);
  k.Label3 = PaneLabel(k.FilmBox, 0, 1680, 2370, 225, QStringLiteral("Gesamte gelaufene Minuten:"), 9);
  k.RunningTime = PaneLabel(k.FilmBox, 0, 1920, 120, 255, QStringLiteral("0"), 11.25);
  k.RunningTime->SetForeColor(kRed);
  k.ProzentRunning = new Label(k.FilmBox, 2760, 1920, 375, 255);
  k.ProzentRunning->SetFontSpec(QStringLiteral("Arial"), 11.25);
  k.ProzentRunning->SetForeColor(kRed);
  k.ProzentRunning->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  k.ProzentRunning->SetAutoSize(true);
  SetShareCaption(k.ProzentRunning, QStringLiteral("0 %"));
  k.Label4 = PaneLabel(k.FilmBox, 0, 2280, 2085, 225, QStringLiteral("Anzahl der Abspielungen:"), 9);
  k.PlayingCount = PaneLabel(k.FilmBox, 0, 2520, 120, 255, QStringLiteral("0"), 11.25);
  k.PlayingCount->SetForeColor(kRed);
  k.DVDnichtMar = PaneLabel(k.FilmBox, 0, 3360, 3090, 330, QStringLiteral("DVD ist nicht Markiert!"), 14.25, true);
  k.DVDnichtMar->SetForeColor(kRed);

  // Changes from code raise the same handlers as the user's actions.
  k.FilmTitel->onClick = [this] { FilmTitel_Click(); };
  k.FilmTitelText->onChange = [this] { FilmTitelText_Change(); };
  k.JA->onClick = [this] { JA_Click(); };
  k.NEIN->onClick = [this] { NEIN_Click(); };
  k.DelMar->onClick = [this] { DelMar_Click(); };
  k.DelFilm->onClick = [this] { DelFilm_Click(); };
  k.DVDDatenbankDurchsuchen->onClick = [this] { DVDDatenbankDurchsuchen_Click(); };
  for (int index : {0, 1}) k.OK[index]->onClick = [this, index] { OK_Click(index); };
}

void Filme::Form_Load() {
  WindowOnTop(Window());
  GetAllFilmTitle();
}

void Filme::GetAllFilmTitle() {
  Controls& k = c();
  k.FilmTitel->clear();
  k.IDList->clear();
  // Only the names the walk examines are read; the names were all read
  // before it, so a deletion passes over none of them.
  AllDVDKeys_ = GetRegKeys(HKEY_CURRENT_USER, reg::kDVDs, kLastKeyIndex + 1);
  // The titles of all disc records, read together.
  std::vector<RegValuePlace> places;
  for (const QString& name : std::as_const(AllDVDKeys_)) {
    if (BeginsWithDigit(name)) places.push_back({Record(name), reg::kFilmTitle});
  }
  const QStringList titles = GetRegStrings(HKEY_CURRENT_USER, places, QString());
  std::vector<std::pair<QString, QString>> films;  // title, id
  qsizetype next = 0;
  for (const QString& name : std::as_const(AllDVDKeys_)) {
    if (!BeginsWithDigit(name)) {
      DeleteRegKey(HKEY_CURRENT_USER, Record(name));
      continue;
    }
    const QString& title = titles[next++];
    if (!title.isEmpty()) films.emplace_back(ShownText(title), name);
  }
  AddFilms(films);
}

void Filme::AddFilms(const std::vector<std::pair<QString, QString>>& films) {
  Controls& k = c();
  QStringList entries;
  entries.reserve(static_cast<qsizetype>(films.size()));
  for (const auto& [title, id] : films) entries.append(title + id);
  k.IDList->addItems(entries);
  // Alphabetical, ignoring case; equal titles keep the order of listing.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<QCollatorSortKey> keys;
  keys.reserve(films.size());
  for (const auto& film : films) keys.push_back(collator.sortKey(film.first));
  std::vector<int> order(films.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
  // Each row carries the place of its own IDList entry.
  for (const int entry : order) {
    auto* row = new QListWidgetItem(films[entry].first);
    row->setData(Qt::UserRole, entry);
    k.FilmTitel->addItem(row);
  }
}

QString Filme::GetFilmID() {
  Controls& k = c();
  const QListWidgetItem* row = k.FilmTitel->currentItem();
  if (!row) return QString();
  const QListWidgetItem* entry = k.IDList->item(row->data(Qt::UserRole).toInt());
  if (!entry) return QString();
  FilmID_ = entry->text().mid(row->text().size());
  return FilmID_;
}

void Filme::FilmTitel_Click() {
  Controls& k = c();
  // From the first film on the details pane stays.
  if (!k.StartBox->isHidden()) {
    k.StartBox->setVisible(false);
    k.FilmBox->setVisible(true);
  }
  // The disc of the selected title; every value is read from its record, all at one moment.
  const QString id = GetFilmID();
  const QString record = Record(id);
  enum { kTitle, kLast, kMinutes, kCount, kAllMinutes, kTime, kDateTime, kTitleNumber, kTheme };
  const QStringList v = GetRegStrings(HKEY_CURRENT_USER,
                                      {{record, reg::kFilmTitle},
                                       {record, reg::kLastView},
                                       {record, reg::kRunningTime},
                                       {record, reg::kPlayingCount},
                                       {reg::kDVDs, reg::kRunningTime},
                                       {record, reg::kTime},
                                       {record, reg::kDateTime},
                                       {record, reg::kTitle},
                                       {record, reg::kThemenDesktop}},
                                      QString());
  // Its title, editable. The change handler runs, but a title that is only
  // shown is not stored: what the box cannot hold (a longer text, a NUL and
  // what follows it, bytes that are no text) would be lost.
  loadingTitle_ = true;
  k.FilmTitelText->setText(v[kTitle]);
  loadingTitle_ = false;
  k.FilmTitelText->setEnabled(true);
  // The last view. A text that is no date leaves the caption as it was.
  if (auto caption = LastViewCaption(v[kLast], QLocale())) k.LastView->SetCaption(*caption);
  // Its minutes and the count of its plays.
  k.RunningTime->SetCaption(v[kMinutes]);
  k.PlayingCount->SetCaption(v[kCount]);
  // Its share of all viewing minutes.
  SetShareCaption(k.ProzentRunning, ShareCaption(v[kMinutes], v[kAllMinutes]));
  // Its bookmark, or the note that it has none.
  if (!v[kTime].isEmpty()) {
    k.Markierung->SetCaption(QStringLiteral("Diese DVD ist markiert vom ") + v[kDateTime] + QStringLiteral(". Bei ") +
                             v[kTime] + QStringLiteral(" im Titel ") + v[kTitleNumber]);
    k.MarFrame->setVisible(true);
    k.DVDnichtMar->setVisible(false);
  } else {
    k.MarFrame->setVisible(false);
    k.DVDnichtMar->setVisible(true);
  }
  // Its identity.
  k.FilmIDText->SetCaption(QStringLiteral("ID: ") + id);
  // Whether it shows its theme picture. Selecting an option raises its handler, which stores the flag.
  (v[kTheme] == QLatin1String("1") ? k.JA : k.NEIN)->setChecked(true);
  // The list shows typed titles from now on; no row stays selected.
  if (TitleChanged_) {
    GetAllFilmTitle();
    TitleChanged_ = false;
  }
}

void Filme::FilmTitelText_Change() {
  if (FilmID_.isEmpty() || loadingTitle_) return;
  SaveRegString(HKEY_CURRENT_USER, Record(FilmID_), reg::kFilmTitle, c().FilmTitelText->text());
}

void Filme::FilmTitelText_KeyPress(int& /*KeyAscii*/) { TitleChanged_ = true; }

void Filme::JA_Click() {
  const QString id = GetFilmID();
  if (id.isEmpty()) return;
  SaveRegString(HKEY_CURRENT_USER, Record(id), reg::kThemenDesktop, QStringLiteral("1"));
}

void Filme::NEIN_Click() {
  const QString id = GetFilmID();
  if (id.isEmpty()) return;
  SaveRegString(HKEY_CURRENT_USER, Record(id), reg::kThemenDesktop, QStringLiteral("0"));
}

void Filme::DelMar_Click() {
  Controls& k = c();
  const QString id = GetFilmID();
  if (id.isEmpty()) return;
  for (const QString& name : reg::kBookmark) DeleteRegValue(HKEY_CURRENT_USER, Record(id), name);
  k.MarFrame->setVisible(false);
  k.DVDnichtMar->setVisible(true);
}

void Filme::DelFilm_Click() {
  Controls& k = c();
  const QString id = GetFilmID();
  if (id.isEmpty()) return;
  DeleteRegKey(HKEY_CURRENT_USER, Record(id));
  // Taken out with no row current, so no other row gets chosen on the way.
  const int row = k.FilmTitel->currentRow();
  k.FilmTitel->setCurrentItem(nullptr);
  delete k.FilmTitel->takeItem(row);
  // Before the title box is emptied: it must not write the record back.
  FilmID_.clear();
  k.LastView->SetCaption(kNoDate);
  k.RunningTime->SetCaption(QStringLiteral("0"));
  k.PlayingCount->SetCaption(QStringLiteral("0"));
  SetShareCaption(k.ProzentRunning, QStringLiteral("0 %"));
  k.FilmTitelText->clear();
  k.FilmIDText->SetCaption(QStringLiteral("ID:"));
  k.MarFrame->setVisible(false);
  k.DVDnichtMar->setVisible(true);
}

void Filme::DVDDatenbankDurchsuchen_Click() {
  // Neither the panel nor the video window may cover the database window.
  WindowNotOnTop(Form1::instance().Window());
  WindowNotOnTop(Form2::instance().Window());
  DVDDatenbank::instance().Show();
  Unload();
}

void Filme::OK_Click(int Index) {
  if (Index == 0) Form1::instance().ChangeThemeDesktop(true);
  Unload();
}

}  // namespace vvz
