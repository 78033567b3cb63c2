/*
 * Serializes EngineState for the socket between player and engine, and splits the byte stream into
 * length-prefixed frames. Each optional field goes out as a presence flag, followed by its value
 * only when present. The reader takes the fields in the same order, so operator<< and operator>>
 * must list them alike. Frame puts a 4-byte big-endian length before a body, and TakeFrames peels
 * off every whole frame at the front of the buffer.
 */
#include "platform/engineprotocol.h"

#include <QtEndian>

namespace vvz::engine {

namespace {

template <typename T>
void Put(QDataStream& out, const std::optional<T>& value) {
  out << value.has_value();
  if (value) out << *value;
}

template <typename T>
void Get(QDataStream& in, std::optional<T>& value) {
  bool has = false;
  in >> has;
  // Cleared first: the state is read into an existing struct, so an absent value must erase the
  // one held before.
  value.reset();
  if (!has) return;
  T read{};
  in >> read;
  value = read;
}

void Put(QDataStream& out, const std::optional<VideoRect>& rect) {
  out << rect.has_value();
  // Only Width and Height are sent; Left and Top come back as 0.
  if (rect) out << qint32(rect->Width) << qint32(rect->Height);
}

void Get(QDataStream& in, std::optional<VideoRect>& rect) {
  bool has = false;
  in >> has;
  rect.reset();
  if (!has) return;
  qint32 width = 0;
  qint32 height = 0;
  in >> width >> height;
  rect = VideoRect{0, 0, width, height};
}

}  // namespace

// Clears only what belongs to the playing position. Disc-wide facts such as the unique id,
// chapters, languages, frame rate, stream counts, mute and full screen are kept.
void EngineState::ForgetPosition() {
  aspect.reset();
  currentTime.reset();
  totalTitleTime.reset();
  currentTitle.reset();
  currentChapter.reset();
  menu.reset();
  currentAudioStream.reset();
  currentSubpictureStream.reset();
  subpictureOn.reset();
}

QDataStream& operator<<(QDataStream& out, const EngineState& s) {
  out << s.handled;
  Put(out, s.uniqueId);
  out << s.chapters << s.audioLanguages << s.subpictureLanguages;
  Put(out, s.aspect);
  Put(out, s.currentTime);
  Put(out, s.totalTitleTime);
  Put(out, s.currentTitle);
  Put(out, s.currentChapter);
  Put(out, s.menu);
  Put(out, s.framesPerSecond);
  Put(out, s.audioStreams);
  Put(out, s.subpictureStreams);
  Put(out, s.currentAudioStream);
  Put(out, s.currentSubpictureStream);
  Put(out, s.subpictureOn);
  Put(out, s.mute);
  Put(out, s.fullScreen);
  return out;
}

QDataStream& operator>>(QDataStream& in, EngineState& s) {
  in >> s.handled;
  Get(in, s.uniqueId);
  in >> s.chapters >> s.audioLanguages >> s.subpictureLanguages;
  Get(in, s.aspect);
  Get(in, s.currentTime);
  Get(in, s.totalTitleTime);
  Get(in, s.currentTitle);
  Get(in, s.currentChapter);
  Get(in, s.menu);
  Get(in, s.framesPerSecond);
  Get(in, s.audioStreams);
  Get(in, s.subpictureStreams);
  Get(in, s.currentAudioStream);
  Get(in, s.currentSubpictureStream);
  Get(in, s.subpictureOn);
  Get(in, s.mute);
  Get(in, s.fullScreen);
  return in;
}

QByteArray Frame(const QByteArray& body) {
  QByteArray frame(4, '\0');
  qToBigEndian(static_cast<qint32>(body.size()), frame.data());
  return frame + body;
}

// For example, a 4-byte header of 5, its 5-byte body and 2 bytes of the next header yield one
// body. Then at is 9, the loop stops because 2 < 4, and those 2 bytes stay for the next read.
bool TakeFrames(QByteArray& buffer, QList<QByteArray>& bodies) {
  qsizetype at = 0;
  while (buffer.size() - at >= 4) {
    const qint32 size = qFromBigEndian<qint32>(buffer.constData() + at);
    // Returns at once on a size outside 0 to kMaxFrameSize, before the buffer is trimmed.
    if (size < 0 || size > kMaxFrameSize) return false;
    // An incomplete body stays in the buffer until more bytes arrive.
    if (buffer.size() - at - 4 < size) break;
    bodies.append(buffer.mid(at + 4, size));
    at += 4 + size;
  }
  buffer.remove(0, at);
  return true;
}

}  // namespace vvz::engine
