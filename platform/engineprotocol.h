#pragma once
// The messages between the player and its video engine process
// (vevizevi-engine, platform/dvdengine.h), over a stream socket.
//
// Every message is a frame: its length as 4 bytes big-endian, then the body,
// a QDataStream (Qt 6.4 format) that starts with the message's kind.
//
//   engine -> player  Hello      kProtocolVersion; the first frame, once
//   player -> engine  Request    sequence number, Command, its arguments
//   engine -> player  Snapshot   the component's state (EngineState)
//   engine -> player  Reply      sequence number, the command's result
//   engine -> player  Event      one of the component's events
//   engine -> player  Heartbeat  the engine lives and answers
//
// The engine sends a fresh Snapshot before every Reply and every Event, so
// that the player, which answers every query from the latest snapshot, sees
// a command's or an event's outcome no later than the message itself. While
// a disc is open it also sends one every few tens of milliseconds for the
// moving time; a Heartbeat comes at least every kHeartbeatMs otherwise.
//
// A player and an engine of another version do not talk: the player ends an
// engine whose Hello names another version.

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "platform/dvdplayer.h"

namespace vvz::engine {

inline constexpr qint32 kProtocolVersion = 1;
inline constexpr char kEngineProgram[] = "vevizevi-engine";
// The engine finds its end of the socket here.
inline constexpr int kEngineSocketFd = 3;
// A frame longer than this is a fault; a snapshot takes a few hundred bytes.
inline constexpr qint32 kMaxFrameSize = 1 << 20;
inline constexpr int kHeartbeatMs = 500;

enum class Kind : qint32 { Hello = 1, Request, Reply, Snapshot, Event, Heartbeat };

enum class Command : qint32 {
  Play = 1,
  Pause,
  Stop,
  Eject,
  PlayForwards,
  PlayBackwards,
  PlayNextChapter,
  PlayPrevChapter,
  PlayChapter,
  PlayAtTime,
  PlayAtTimeInTitle,
  ShowMenu,
  SetCurrentAudioStream,
  SetCurrentSubpictureStream,
  SetSubpictureOn,
  SetMute,
  SetVideoWindow,  // the X window to draw into from the next start of playback
};

enum class EventKind : qint32 { DVDNotify = 1, PauseOn, Stopped };

// What the component answers, as one consistent picture. `handled` is the
// sequence number of the last request the engine has carried out.
struct EngineState {
  quint64 handled = 0;
  std::optional<QString> uniqueId;
  QList<int> chapters;  // of titles 1, 2, ... while a disc is known
  QStringList audioLanguages;
  QStringList subpictureLanguages;
  std::optional<VideoRect> aspect;
  std::optional<QString> currentTime;
  std::optional<QString> totalTitleTime;
  std::optional<int> currentTitle;
  std::optional<int> currentChapter;
  std::optional<int> menu;
  std::optional<double> framesPerSecond;
  std::optional<int> audioStreams;
  std::optional<int> subpictureStreams;
  std::optional<int> currentAudioStream;
  std::optional<int> currentSubpictureStream;
  std::optional<bool> subpictureOn;
  std::optional<bool> mute;
  std::optional<bool> fullScreen;

  // What a component without a disc, or after Stop, answers of the position.
  void ForgetPosition();
};

QDataStream& operator<<(QDataStream& out, const EngineState& state);
QDataStream& operator>>(QDataStream& in, EngineState& state);

// The frame around a body.
QByteArray Frame(const QByteArray& body);

// Takes the whole frames off the front of `buffer` into `bodies`; false when
// a frame's length is out of bounds (the stream is then useless).
bool TakeFrames(QByteArray& buffer, QList<QByteArray>& bodies);

// The stream format of every body.
inline constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

}  // namespace vvz::engine
