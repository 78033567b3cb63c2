#pragma once
// What of libvlc's messages reaches stderr. By default each distinct error
// once, so a fault that repeats many times a second (an audio output that
// cannot open, say) leaves one line. The environment variable VVZ_VLC_LOG
// asks for more: "error" every error, "warning" warnings too, "notice" also
// libvlc's notices, "debug" everything.
//
// ALSA prints its own errors, past libvlc's log: on a machine without a
// sound card libvlc's ALSA output fails at every piece of sound, and ALSA
// prints eight lines each time. There libvlc is not offered ALSA.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <mutex>
#include <optional>

struct libvlc_instance_t;

namespace vvz {

class VlcLogFilter {
 public:
  // setting: the value of VVZ_VLC_LOG; empty or unknown is the default.
  explicit VlcLogFilter(const QByteArray& setting);

  // Whether messages of the level may be written at all: asked first, as
  // libvlc's debug messages are many.
  bool Wanted(int level) const { return level >= lowest_; }
  // Whether a message of libvlc's level (LIBVLC_DEBUG .. LIBVLC_ERROR) with
  // this text is written. Safe on any thread.
  bool Pass(int level, const QByteArray& text);

  // The default remembers this many errors; later new ones are not written.
  static constexpr int kRememberedErrors = 256;

 private:
  int lowest_;  // the lowest level written
  bool once_;   // each text once
  std::mutex mutex_;
  QSet<QByteArray> seen_;
};

// The libvlc option that chooses the sound output, when libvlc's own choice
// will not do: without a sound card to play through in deviceFolder (normally
// /dev/snd), a sound server or else no sound, so ALSA is never tried.
std::optional<QByteArray> AudioOutputOption(const QString& deviceFolder);

// Sends the instance's messages through the filter made from VVZ_VLC_LOG to
// stderr, from the thread that logs.
void RouteVlcLog(libvlc_instance_t* vlc);

}  // namespace vvz
