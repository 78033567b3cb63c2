// Form1: the automatic audio language. While AutoLanguage runs, every tick
// selects the first audio stream whose language is the preferred "Sprache",
// until the player plays one; then the timer ends itself.

#include "core/player/autolanguage.h"

#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/player/statusloop.h"
#include "core/store/layout.h"
#include "core/store/registry.h"

namespace vvz {

bool LanguageMatches(const QString& name, const QString& preferred) {
  if (!name.isEmpty() && name.contains(preferred, Qt::CaseInsensitive)) return true;
  return name == QLatin1String("Arabisch") && preferred == QLatin1String("Englisch");
}

const QString& Form1::PreferredLanguage() {
  // Not at every stream of every tick: once for the disc, and again at the
  // next tick after the options have written it.
  const quint64 writes = RegWriteCount(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache);
  if (!preferredLanguage_ || preferredLanguage_->writes != writes) {
    preferredLanguage_ = StoredText{GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache, QString()), writes};
  }
  return preferredLanguage_->text;
}

void Form1::AutoLanguage_Timer() {
  DvdPlayer& dvd = Form2::instance().DVD1();
  // The first failing step ends the tick; the timer stays on and the search
  // starts again from stream 0 at the next one. The query one past the last
  // stream fails too and so ends a tick without a match.
  const auto count = dvd.AudioStreamsAvailable();
  if (!count) return;
  const QString preferred = PreferredLanguage();
  auto preferredIn = [&preferred](const QString& name) { return LanguageMatches(name, preferred); };
  for (int stream = 0; stream <= *count; ++stream) {
    const auto name = dvd.GetAudioLanguage(stream);
    if (!name) return;
    if (!preferredIn(*name)) continue;
    // Refused while a disc menu shows: retried at the next tick.
    if (!dvd.SetCurrentAudioStream(stream)) return;
    const auto current = dvd.CurrentAudioStream();
    if (!current) return;
    const auto playing = dvd.GetAudioLanguage(*current);
    if (!playing) return;
    if (preferredIn(*playing)) {
      Controls& k = c();
      k.AutoLanguage->SetEnabled(false);
      k.Language->SetCaption(LanguageCaption(*playing));
      return;
    }
  }
}

}  // namespace vvz
