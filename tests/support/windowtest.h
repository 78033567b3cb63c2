#pragma once
// A fixture for window tests: a fresh store and fakes (EnvironmentTest), a
// simulated disc as the video window's DVD component, fresh window instances
// for every test, and a recorder in place of the program's end.

#include <memory>

#include "core/player/form1.h"
#include "core/player/form2.h"
#include "platform/forms/form.h"
#include "support/simdisc_fixtures.h"
#include "support/simulateddisc.h"
#include "support/testenvironment.h"

namespace vvz {

class WindowTest : public EnvironmentTest {
 protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    ResetProgramEnding();
    SetEndProgramHandler([this] { ++programEnds; });
    UseDvdPlayer([this] {
      auto player = std::make_unique<SimulatedDisc>();
      disc = player.get();
      return player;
    });
  }

  void TearDown() override {
    Forms::DestroyAll();
    disc = nullptr;
    SetEndProgramHandler({});
    ResetProgramEnding();
    EnvironmentTest::TearDown();
  }

  // The video window's DVD component, made on first use.
  SimulatedDisc& Disc() {
    Form2::instance().DVD1();
    return *disc;
  }

  // A start of the program; with a user name stored the video window follows
  // the panel, without one the first-run dialog.
  void StartProgram() { Form1::instance().Show(); }

  SimulatedDisc* disc = nullptr;
  int programEnds = 0;  // EndProgram() calls
};

}  // namespace vvz
