#pragma once
// Ready-made discs for the simulated player, and a recorder of its events.

#include <QObject>
#include <QString>
#include <QStringList>

#include "support/simulateddisc.h"

namespace vvz {

// A 16:9 film at 25 frames per second with root, subtitle, audio and chapter
// menus. Title 1: 01:40:00:00 in four chapters of 25 minutes (starting at
// 00:00, 00:25, 00:50, 01:15). Title 2: 00:10:00:00 in two chapters of five
// minutes, with only the German sound. Audio "Deutsch", "Englisch",
// "Arabisch"; subtitles "Deutsch".
inline SimDiscDescription FilmDisc(const QString& uniqueId = QStringLiteral("4711000000000001")) {
  SimDiscDescription disc;
  disc.uniqueId = uniqueId;
  disc.titles.push_back(EvenChapters(TimeCode{1, 40, 0, 0}, 4));
  SimTitle extras = EvenChapters(TimeCode{0, 10, 0, 0}, 2);
  extras.audioLanguages = QStringList{QStringLiteral("Deutsch")};
  disc.titles.push_back(extras);
  disc.audioLanguages = {QStringLiteral("Deutsch"), QStringLiteral("Englisch"), QStringLiteral("Arabisch")};
  disc.subtitleLanguages = {QStringLiteral("Deutsch")};
  disc.menus = {MenuRoot, MenuSubtitle, MenuAudio, MenuChapter};
  return disc;
}

// An old 4:3 disc at 30 frames per second: one title of 00:45:00:00 in three
// chapters of 15 minutes, English sound only, no subtitles, no menus, and no
// scanning allowed.
inline SimDiscDescription PlainDisc(const QString& uniqueId = QStringLiteral("1990000000000002")) {
  SimDiscDescription disc;
  disc.uniqueId = uniqueId;
  SimTitle title = EvenChapters(TimeCode{0, 45, 0, 0}, 3, 30);
  title.aspectWidth = 4;
  title.aspectHeight = 3;
  disc.titles.push_back(title);
  disc.audioLanguages = {QStringLiteral("Englisch")};
  disc.scanAllowed = false;
  return disc;
}

// Writes down every event of a player by name, in order: the DVDNotify codes
// without their "Event" prefix ("PlaybackStarted", "ChapterStart", ...), and
// "PauseOn" and "Stopped".
class PlayerEvents : public QObject {
 public:
  explicit PlayerEvents(SimulatedDisc& player) : player_(&player) {
    connect(&player, &DvdPlayer::DVDNotify, this,
            [this](long code, const QVariant&, const QVariant&) { events.append(NotifyName(code)); });
    connect(&player, &DvdPlayer::PauseOn, this, [this](bool) { events.append(QStringLiteral("PauseOn")); });
    connect(&player, &DvdPlayer::Stopped, this, [this](bool) { events.append(QStringLiteral("Stopped")); });
  }

  static QString NotifyName(long code) {
    switch (code) {
      case EventDomainChange: return QStringLiteral("DomainChange");
      case EventTitleChange: return QStringLiteral("TitleChange");
      case EventChapterStart: return QStringLiteral("ChapterStart");
      case EventAudioStreamChange: return QStringLiteral("AudioStreamChange");
      case EventSubpictureStreamChange: return QStringLiteral("SubpictureStreamChange");
      case EventPlaybackStarted: return QStringLiteral("PlaybackStarted");
      case EventCurrentTime: return QStringLiteral("CurrentTime");
      default: return QStringLiteral("DVDNotify(0x%1)").arg(code, 0, 16);
    }
  }

  // The events since the last call, once the event loop has delivered them.
  QStringList Take() {
    player_->DeliverEvents();
    QStringList taken = events;
    events.clear();
    return taken;
  }

  QStringList events;

 private:
  SimulatedDisc* player_;
};

}  // namespace vvz
