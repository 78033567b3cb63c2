/*
 * Decides which libvlc messages reach stderr. RouteVlcLog gives libvlc a callback and one filter
 * for the whole process, built from VVZ_VLC_LOG. The callback drops unwanted levels before
 * formatting and prefixes the module and level name, and the filter then drops repeats.
 * AudioOutputOption picks a sound output from what the device folder holds.
 */
#include "platform/vlc/vlclog.h"

#include <QDir>

#include <vlc/vlc.h>

#include <cstdarg>
#include <cstdio>

namespace vvz {

namespace {

struct Level {
  const char* setting;
  int lowest;
  const char* name;
};
const Level kLevels[] = {
    {"debug", LIBVLC_DEBUG, "debug"},
    {"notice", LIBVLC_NOTICE, "notice"},
    {"warning", LIBVLC_WARNING, "warning"},
    {"error", LIBVLC_ERROR, "error"},
};

// Gives a libvlc level its word for the log line; a level not in kLevels prints as "message".
const char* LevelName(int level) {
  for (const Level& known : kLevels) {
    if (known.lowest == level) return known.name;
  }
  return "message";
}

VlcLogFilter& ProcessFilter() {
  // Built on first use and shared by every instance routed here, so one set of seen texts covers
  // them all.
  static VlcLogFilter filter(qgetenv("VVZ_VLC_LOG").trimmed().toLower());
  return filter;
}

// Called on libvlc's threads, possibly with its locks held: it calls nothing
// of libvlc's but the context getters and touches nothing of the program's.
void OnVlcLog(void* filter, int level, const libvlc_log_t* context, const char* format, va_list args) {
  // Wanted is asked before formatting, so dropped debug messages cost no vsnprintf; longer texts
  // are cut to 1023 characters.
  if (!static_cast<VlcLogFilter*>(filter)->Wanted(level)) return;
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  const char* module = nullptr;
  const char* file = nullptr;
  unsigned line = 0;
  libvlc_log_get_context(context, &module, &file, &line);
  const QByteArray message = QByteArray(module ? module : "libvlc") + ' ' + LevelName(level) + ": " + text;
  if (!static_cast<VlcLogFilter*>(filter)->Pass(level, message)) return;
  std::fprintf(stderr, "vevizevi: vlc %s\n", message.constData());
}

}  // namespace

// The default is errors only, each text once; a known setting such as "warning" lowers the
// threshold and writes every message.
VlcLogFilter::VlcLogFilter(const QByteArray& setting) : lowest_(LIBVLC_ERROR), once_(true) {
  for (const Level& known : kLevels) {
    if (setting == known.setting) {
      lowest_ = known.lowest;
      once_ = false;
    }
  }
}

bool VlcLogFilter::Pass(int level, const QByteArray& text) {
  if (!Wanted(level)) return false;
  if (!once_) return true;
  const std::lock_guard lock(mutex_);
  // The text includes module and level, so the same words from two modules count separately; once
  // 256 texts are stored, new ones are dropped.
  if (seen_.contains(text) || seen_.size() >= kRememberedErrors) return false;
  seen_.insert(text);
  return true;
}

std::optional<QByteArray> AudioOutputOption(const QString& deviceFolder) {
  // ALSA names a playback device pcmC<card>D<device>p.
  const QStringList playback = QDir(deviceFolder).entryList({QStringLiteral("pcmC*D*p")}, QDir::Files | QDir::System);
  if (!playback.isEmpty()) return std::nullopt;
  return QByteArray("--aout=pulse,dummy");
}

void RouteVlcLog(libvlc_instance_t* vlc) { libvlc_log_set(vlc, &OnVlcLog, &ProcessFilter()); }

}  // namespace vvz
