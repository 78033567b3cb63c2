/*
 * Sets up and tears down the per-test environment: a store file opened in the fixture's temporary
 * folder, and the fixture's fakes installed in the global Env(). Env() is reset to an empty
 * Environment before and after each test, so no test sees another test's services.
 */
#include "support/testenvironment.h"

namespace vvz {

void EnvironmentTest::SetUp() {
  ASSERT_TRUE(storeDir.isValid());
  ASSERT_TRUE(programFolder.dir.isValid());
  store = RegistryStore::Open(StorePath());
  ASSERT_NE(store, nullptr);
  Environment& env = Env();
  env = Environment{};
  env.hkcu = store.get();
  env.messageBoxes = &messageBoxes;
  env.shell = &shell;
  env.clock = &clock;
  env.windowManager = &windowManager;
  env.programFolder = &programFolder;
}

void EnvironmentTest::TearDown() {
  Env() = Environment{};
  store.reset();
}

void EnvironmentTest::ReopenStore() {
  // hkcu is cleared before the old store is destroyed, so Env() never points at a freed store
  // while it is being replaced.
  Env().hkcu = nullptr;
  store.reset();
  store = RegistryStore::Open(StorePath());
  ASSERT_NE(store, nullptr);
  Env().hkcu = store.get();
}

}  // namespace vvz
