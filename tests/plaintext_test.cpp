// Texts from the user, a disc or the store are shown as they are, whatever
// they look like, on every way they reach the screen: as plain text, line
// breaks kept, nothing they name read; and no longer than can be shown.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "library/dvdanpassung.h"
#include "library/filme.h"
#include "platform/forms/showntext.h"
#include "platform/qtservices.h"
#include "support/designfolder.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

// Tells whether a file was opened since the watch began.
class OpenWatch {
 public:
  explicit OpenWatch(const QString& path)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        watch_(inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS)) {}
  ~OpenWatch() { ::close(fd_); }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
  bool Opened() const {
    char events[4096];
    return ::read(fd_, events, sizeof events) > 0;
  }

 private:
  int fd_;
  int watch_;
};

// What the next message box showed; the box is answered No.
struct ShownBox {
  QString text;
  QString caption;
  bool plain = false;
};

ShownBox AnswerNextBoxNo(const std::function<void()>& asking) {
  ShownBox shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    poll.stop();
    box->grab();  // laid out and painted, as the user sees it
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    shown = {label ? label->text() : QString(), box->windowTitle(),
             box->textFormat() == Qt::PlainText && label && label->textFormat() == Qt::PlainText};
    box->done(QMessageBox::No);
  });
  poll.start(10);
  asking();
  return shown;
}

class PlainTextTest : public FilmTest {
 protected:
  void SetUp() override {
    FilmTest::SetUp();
    picture = WriteFileUnder(folder.path(), QStringLiteral("named.png"), Encoded(QImage(4, 4, QImage::Format_RGB32), "PNG"));
  }

  QTemporaryDir folder;
  QString picture;  // a file that markup in a text names
};

TEST_F(PlainTextTest, TextsThatLookLikeMarkupAreShownAsTheyAre) {
  const QString image = QStringLiteral("<img src=\"file://%1\">").arg(picture);
  const QString texts[] = {
      image,
      QStringLiteral("<b>Fett</b> und <i>schräg</i> ") + image,
      QStringLiteral("Tom &amp; Jerry &lt;3"),
      QStringLiteral("<html><body><h1 style=\"font-size:200px\">Riesig</h1></body></html>"),
      QStringLiteral("<table><tr><td><a href=\"https://example.org\">Klick</a></td></tr></table>"),
  };
  OpenWatch watch(picture);
  ASSERT_TRUE(watch.Watching());
  QtMessageBoxes realBoxes;

  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());

    // The title typed into the new disc's title box is stored as typed.
    StartWith();
    Panel().PlayDVD();
    NextSecond();
    DVDAnpassung& dialog = DVDAnpassung::instance();
    ASSERT_TRUE(dialog.Visible());
    dialog.c().Filmname->clear();
    dialog.c().Filmname->insert(text);
    dialog.c().OK->click();
    EXPECT_EQ(Stored(reg::kFilmTitle), text);
    Forms::DestroyAll();

    // The resume question, through the real message box: the title, the
    // stored place and the line breaks as they are, in text and caption.
    StoreBookmark(QStringLiteral("01:02:03:04"), text, QStringLiteral("01.02.24"));
    Env().messageBoxes = &realBoxes;
    StartWith();
    const ShownBox question = AnswerNextBoxNo([&] {
      Panel().PlayDVD();
      NextSecond();
    });
    Env().messageBoxes = &messageBoxes;
    EXPECT_TRUE(question.plain);
    EXPECT_EQ(question.text, text + QStringLiteral(" ist markiert vom 01.02.24.\nBei 01:02:03:04 im Titel ") + text +
                                 QStringLiteral("\nMöchten sie an der Markierten Stelle fortfahren?"));
    EXPECT_EQ(question.caption, QStringLiteral("DVD: ") + text + QStringLiteral(" markiert"));
    Forms::DestroyAll();

    // Meine Filme: the list entry, the title box, the stored values and the
    // bookmark in the details pane.
    StoreBookmark(QStringLiteral("01:02:03:04"), text, text);
    Store(reg::kRunningTime, text);
    Store(reg::kPlayingCount, text);
    Filme& filme = Filme::instance();
    filme.Show();
    Filme::Controls& k = filme.c();
    ASSERT_EQ(k.FilmTitel->count(), 1);
    EXPECT_EQ(k.FilmTitel->item(0)->text(), text);
    k.FilmTitel->setCurrentRow(0);
    EXPECT_EQ(k.FilmTitelText->text(), text);
    for (const Label* label : {k.RunningTime, k.PlayingCount}) {
      EXPECT_EQ(label->text(), text);
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(k.Markierung->text(), QStringLiteral("Diese DVD ist markiert vom ") + text +
                                         QStringLiteral(". Bei 01:02:03:04 im Titel ") + text);
    EXPECT_EQ(k.Markierung->textFormat(), Qt::PlainText);
    filme.Window()->grab();
    Forms::DestroyAll();
    DeleteRegKey(HKEY_CURRENT_USER, reg::DVDRecord(kFilmId));
  }
  EXPECT_FALSE(watch.Opened()) << "a text's markup had a file read";
}

TEST(ShownText, TextsAreShownUpToTheTitleBoxsLimitAndNeverHalfACharacter) {
  const QString clef = QString::fromUtf16(u"\U0001D11E");  // two UTF-16 units
  struct Case {
    const char* name;
    QString text;
    QString shown;
  };
  const Case cases[] = {
      {"empty", QString(), QString()},
      {"a normal title", QStringLiteral("Der Film"), QStringLiteral("Der Film")},
      {"at the limit", QString(kMaxShownText, 'a'), QString(kMaxShownText, 'a')},
      {"one past the limit", QString(kMaxShownText + 1, 'a'), QString(kMaxShownText, 'a')},
      {"ten million", QString(10'000'000, 'a'), QString(kMaxShownText, 'a')},
      {"a pair across the limit", QString(kMaxShownText - 1, 'a') + clef, QString(kMaxShownText - 1, 'a')},
      {"a pair inside the limit", QString(kMaxShownText - 2, 'a') + clef, QString(kMaxShownText - 2, 'a') + clef},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownText(c.text), c.shown);
  }
}

TEST_F(PlainTextTest, HugeStoredTextsAreShownCutAndTheRecordStillOpens) {
  const QString huge(10'000'000, QLatin1Char('7'));
  MakeKnown(huge);
  Store(reg::kRunningTime, huge);
  Store(reg::kPlayingCount, huge);
  Store(reg::kLastView, QStringLiteral("01.02.24x") + QString(10'000'000, QLatin1Char(' ')));
  Filme& filme = Filme::instance();
  filme.Show();
  Filme::Controls& k = filme.c();
  ASSERT_EQ(k.FilmTitel->count(), 1);
  EXPECT_EQ(k.FilmTitel->item(0)->text(), huge.left(kMaxShownText));
  const QString lastView = k.LastView->text();
  k.FilmTitel->setCurrentRow(0);
  // The record behind the cut entry is found.
  EXPECT_EQ(k.FilmIDText->text(), QStringLiteral("ID: ") + kFilmId);
  // Counts are read only as far as a number can go.
  EXPECT_EQ(k.RunningTime->text(), huge.left(reg::kNumberLength));
  EXPECT_EQ(k.PlayingCount->text(), huge.left(reg::kNumberLength));
  EXPECT_EQ(k.LastView->text(), lastView);  // no date: the caption stays
  EXPECT_EQ(k.ProzentRunning->text(), QStringLiteral("Nicht errechenbar!"));
  // Showing changes nothing stored.
  EXPECT_EQ(store->QueryValue(*store->OpenKey(reg::DVDRecord(kFilmId)), reg::kRunningTime)->data, huge.toUtf8());

  // The question with the huge title, through the real message box.
  Forms::DestroyAll();
  StoreBookmark(QStringLiteral("01:02:03:04"), QStringLiteral("2"), QStringLiteral("01.02.24"));
  QtMessageBoxes realBoxes;
  Env().messageBoxes = &realBoxes;
  StartWith();
  const ShownBox question = AnswerNextBoxNo([&] {
    Panel().PlayDVD();
    NextSecond();
  });
  Env().messageBoxes = &messageBoxes;
  // The title takes part of a line, and the question's own words stay.
  const QString title = QString(kMaxBoxLineLength / 2 - 1, QLatin1Char('7')) + QChar(0x2026);
  EXPECT_EQ(question.text, title + QStringLiteral(" ist markiert vom 01.02.24.\nBei 01:02:03:04 im Titel 2\n"
                                                  "Möchten sie an der Markierten Stelle fortfahren?"));
  EXPECT_EQ(question.caption, QStringLiteral("DVD: ") + title + QStringLiteral(" markiert"));
}

// A question box shows a bounded number of lines of bounded length; a title
// of many lines is put on one.
TEST(ShownText, QuestionBoxesShowBoundedLinesAndTitlesOnOneLine) {
  const QString ellipsis(QChar(0x2026));
  struct Case {
    const char* name;
    QString text;
    QString box;
  };
  const Case cases[] = {
      {"a question", QStringLiteral("Der Film ist markiert.\nWeiter?"), QStringLiteral("Der Film ist markiert.\nWeiter?")},
      {"CR LF and CR end lines too", QStringLiteral("a\r\nb\rc"), QStringLiteral("a\nb\nc")},
      {"as many lines as a box shows", QString(kMaxBoxLines - 1, QLatin1Char('\n')),
       QString(kMaxBoxLines - 1, QLatin1Char('\n'))},
      {"100,000 line feeds", QString(100000, QLatin1Char('\n')), QString(kMaxBoxLines - 1, QLatin1Char('\n')) + ellipsis},
      {"a line as long as a box shows", QString(kMaxBoxLineLength, 'a'), QString(kMaxBoxLineLength, 'a')},
      {"a longer line", QString(10'000'000, 'a') + QStringLiteral("\nb"),
       QString(kMaxBoxLineLength - 1, 'a') + ellipsis + QStringLiteral("\nb")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BoxText(c.text), c.box);
  }
  EXPECT_EQ(OneLine(QStringLiteral("Teil 1\r\nTeil 2\nTeil 3")), QStringLiteral("Teil 1  Teil 2 Teil 3"));
  EXPECT_EQ(OneLine(QString(100000, QLatin1Char('\n'))), QString(kMaxBoxLineLength - 1, ' ') + ellipsis);
}

}  // namespace
}  // namespace vvz
