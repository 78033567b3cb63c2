#pragma once
// A fixture that gives each test its own store file and fakes of all platform
// services, installed in Env(). After the test Env() is empty again.
//
// The DVD component is left to the test: Env().makeDvdPlayer stays empty
// until the test (or a derived fixture, after EnvironmentTest::SetUp()) calls
// UseDvdPlayer().

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/environment.h"
#include "support/fakes.h"

namespace vvz {

class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void UseDvdPlayer(std::function<std::unique_ptr<DvdPlayer>()> make) { Env().makeDvdPlayer = std::move(make); }
  // Closes the store and opens its file again, as a new start of the program
  // would.
  void ReopenStore();
  QString StorePath() const { return storeDir.filePath(QStringLiteral("hkcu.sqlite3")); }

  QTemporaryDir storeDir;
  std::unique_ptr<RegistryStore> store;
  FakeMessageBoxes messageBoxes;
  FakeShell shell;
  FakeClock clock;
  FakeWindowManager windowManager;
  FakeProgramFolder programFolder;
};

}  // namespace vvz
