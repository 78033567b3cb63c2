// The DVD engine on libvlc as a module, which the program loads at the first
// Play (platform/dvdengine.h).

#include <QtGlobal>

#include "platform/dvdengine.h"
#include "platform/vlc/vlcdvdplayer.h"

extern "C" Q_DECL_EXPORT vvz::DvdPlayer* vvz_make_dvd_engine(const QString& source, const QStringList& extraVlcArgs) {
  return new vvz::VlcDvdPlayer(source, extraVlcArgs);
}
