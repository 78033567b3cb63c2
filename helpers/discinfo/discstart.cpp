#include "helpers/discinfo/discstart.h"

#include <QThread>
#include <QtGlobal>

#include <dvdnav/dvdnav.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace vvz {

namespace {

// About 4 MB: the first-play program and any menus it passes through, and
// the title's first navigation packets, on every disc seen.
constexpr int kMaxBlocks = 2048;

void Quiet(void*, dvdnav_logger_level_t, const char*, va_list) {}

}  // namespace

void WalkDiscStart(const QByteArray& source) {
  static const dvdnav_logger_cb quiet = {Quiet};
  dvdnav_t* nav = nullptr;
  if (dvdnav_open2(&nav, nullptr, &quiet, source.constData()) != DVDNAV_STATUS_OK) return;
  dvdnav_set_PGC_positioning_flag(nav, 1);
  static std::uint8_t block[DVD_VIDEO_LB_LEN];
  // For the tests of a slow medium: every block comes this much later.
  const int delayMs = qEnvironmentVariableIntValue("VVZ_DISCINFO_BLOCK_DELAY_MS");
  for (int i = 0; i < kMaxBlocks; ++i) {
    if (delayMs > 0) QThread::msleep(static_cast<unsigned long>(delayMs));
    std::int32_t event = 0;
    std::int32_t length = 0;
    if (dvdnav_get_next_block(nav, block, &event, &length) != DVDNAV_STATUS_OK) break;
    // Progress, for the program that waits (discinforeader.h).
    std::fputc('.', stderr);
    std::fflush(stderr);
    if (event == DVDNAV_STOP) break;
    if (event == DVDNAV_NAV_PACKET && dvdnav_is_domain_vts(nav)) break;
    // Stills and waits are the viewer's to end; here they end at once.
    if (event == DVDNAV_STILL_FRAME) dvdnav_still_skip(nav);
    if (event == DVDNAV_WAIT) dvdnav_wait_skip(nav);
  }
  dvdnav_close(nav);
}

}  // namespace vvz
