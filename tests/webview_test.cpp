// Where the browser's engine may start: never as root, and only with its
// sandbox unless the user turned that off.

#include "platform/webview.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <unistd.h>

namespace vvz {
namespace {

TEST(WebEngineObstacle, NeverAsRootAndOnlyWithASandbox) {
  struct Case {
    bool root, sandboxTurnedOff, userNamespaces;
    bool starts;
  };
  const Case cases[] = {
      {false, false, true, true},    // an ordinary user, sandboxed
      {false, false, false, false},  // no sandbox to be had
      {false, true, false, true},    // the user turned it off
      {true, false, true, false},    // root: the engine would end the program
      {true, true, true, false},     // root, even without the sandbox
      {true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.root << c.sandboxTurnedOff << c.userNamespaces);
    EXPECT_EQ(!WebEngineObstacle({c.root, c.sandboxTurnedOff, c.userNamespaces}), c.starts);
  }
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  QByteArray old_;
  bool had_;
};

TEST(ThisWebEngineHost, ReadsTheSandboxSettingsAndTheUser) {
  struct Case {
    QByteArray disable, flags;
    bool turnedOff;
  };
  const Case cases[] = {
      {"", "", false},
      {"1", "", true},
      {"0", "", false},
      {"", "--disable-gpu --no-sandbox", true},
      {"", "--no-sandboxing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disable.toStdString() + " / " + c.flags.toStdString());
    ScopedEnv disable("QTWEBENGINE_DISABLE_SANDBOX", c.disable);
    ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS", c.flags);
    EXPECT_EQ(ThisWebEngineHost().sandboxTurnedOff, c.turnedOff);
  }
  EXPECT_EQ(ThisWebEngineHost().root, geteuid() == 0);
}

}  // namespace
}  // namespace vvz
