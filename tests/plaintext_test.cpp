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
  Store(reg::kLastView, QStringLiteral("01.02.24") + QString(10'000'000, QLatin1Char(' ')) + QStringLiteral("x"));
  Filme& filme = Filme::instance();
  filme.Show();
  Filme::Controls& k = filme.c();
  ASSERT_EQ(k.FilmTitel->count(), 1);
  EXPECT_EQ(k.FilmTitel->item(0)->text(), huge.left(kMaxShownText));
  const QString lastView = k.LastView->text();
  k.FilmTitel->setCurrentRow(0);
  // The record behind the cut entry is found.
  EXPECT_EQ(k.FilmIDText->text(), QStringLiteral("ID: ") + kFilmId);
  EXPECT_EQ(k.RunningTime->text(), huge.left(kMaxShownText));
  EXPECT_EQ(k.PlayingCount->text(), huge.left(kMaxShownText));
  EXPECT_EQ(k.LastView->text(), lastView);  // no date: the caption stays
  EXPECT_EQ(k.ProzentRunning->text(), QStringLiteral("Nicht errechenbar!"));
  EXPECT_EQ(Stored(reg::kRunningTime), huge);  // showing changes nothing stored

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
  EXPECT_EQ(question.text, huge.left(kMaxShownText));
  EXPECT_EQ(question.caption, QStringLiteral("DVD: ") + huge.left(kMaxShownText - 5));
}

}  // namespace
}  // namespace vvz
