// What of libvlc's messages reaches stderr, and the sound output libvlc is
// offered.

#include "platform/vlc/vlclog.h"

#include <gtest/gtest.h>
#include <vlc/vlc.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vvz {
namespace {

struct Message {
  int level;
  const char* text;
};

// A run of messages with a repeated error and one of each other level.
const Message kRun[] = {
    {LIBVLC_ERROR, "alsa error: cannot open"}, {LIBVLC_DEBUG, "main debug: looking for"},
    {LIBVLC_ERROR, "alsa error: cannot open"}, {LIBVLC_WARNING, "main warning: late"},
    {LIBVLC_NOTICE, "main notice: opening"},   {LIBVLC_ERROR, "main error: failed"},
    {LIBVLC_ERROR, "alsa error: cannot open"},
};

TEST(VlcLogFilter, WritesWhatTheSettingAsksFor) {
  struct Case {
    const char* setting;
    std::vector<bool> written;  // for each message of kRun
  };
  const Case cases[] = {
      // Each error once.
      {"", {true, false, false, false, false, true, false}},
      {"nonsense", {true, false, false, false, false, true, false}},
      // Every message from the level on, repeats too.
      {"error", {true, false, true, false, false, true, true}},
      {"warning", {true, false, true, true, false, true, true}},
      {"notice", {true, false, true, true, true, true, true}},
      {"debug", {true, true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    VlcLogFilter filter(c.setting);
    std::vector<bool> written;
    for (const Message& message : kRun) written.push_back(filter.Pass(message.level, message.text));
    EXPECT_EQ(written, c.written);
  }
}

TEST(VlcLogFilter, RemembersABoundedNumberOfErrors) {
  // Errors that differ every time (a changing number in the text) cannot
  // grow the memory without bound: past the bound, new ones are dropped.
  VlcLogFilter filter("");
  int written = 0;
  for (int i = 0; i < 10 * VlcLogFilter::kRememberedErrors; ++i) {
    written += filter.Pass(LIBVLC_ERROR, "error at " + QByteArray::number(i)) ? 1 : 0;
  }
  EXPECT_EQ(written, VlcLogFilter::kRememberedErrors);
  EXPECT_FALSE(filter.Pass(LIBVLC_ERROR, "error at 0"));
}

TEST(AudioOutputOption, OffersNoAlsaWithoutAPlaybackDevice) {
  struct Case {
    std::vector<const char*> devices;
    bool libvlcChooses;
  };
  const Case cases[] = {
      {{}, false},
      {{"controlC0", "timer", "seq"}, false},
      {{"controlC0", "pcmC0D0c"}, false},  // a microphone only
      {{"controlC0", "pcmC0D0c", "pcmC0D0p"}, true},
      {{"pcmC1D3p"}, true},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    for (const char* device : c.devices) {
      QFile file(QDir(folder.path()).filePath(QString::fromLatin1(device)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SCOPED_TRACE(c.devices.size());
    const auto option = AudioOutputOption(folder.path());
    EXPECT_EQ(option.has_value(), !c.libvlcChooses);
    if (option) {
      EXPECT_FALSE(option->contains("alsa"));
      EXPECT_TRUE(option->endsWith(",dummy"));  // no sound rather than no film
    }
  }
  EXPECT_TRUE(AudioOutputOption(QStringLiteral("/nonexistent/snd")));
}

}  // namespace
}  // namespace vvz
