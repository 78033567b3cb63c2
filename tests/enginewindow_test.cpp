// Two presses on the engine's picture that make a double-click.

#include <gtest/gtest.h>

#include "platform/vlc/enginewindow.h"

namespace vvz {
namespace {

struct PairCase {
  const char* name;
  EnginePress first;
  EnginePress second;
  bool doubleClick;
};

class DoubleClickPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(DoubleClickPairTest, IsADoubleClickOnlyWhenSoonAndNearEnough) {
  const PairCase& c = GetParam();
  EXPECT_EQ(MakesDoubleClick(c.first, c.second, 400, 5), c.doubleClick);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, DoubleClickPairTest,
    ::testing::Values(PairCase{"Soon", {1000, {100, 100}}, {1399, {100, 100}}, true},
                      PairCase{"AtTheInterval", {1000, {100, 100}}, {1400, {100, 100}}, false},
                      PairCase{"NearEitherWay", {1000, {100, 100}}, {1100, {95, 105}}, true},
                      PairCase{"TooFarAcross", {1000, {100, 100}}, {1100, {106, 100}}, false},
                      PairCase{"TooFarDown", {1000, {100, 100}}, {1100, {100, 94}}, false},
                      // The server's clock wrapped around between the presses.
                      PairCase{"AcrossTheWrap", {0xFFFFFF00u, {10, 10}}, {0x40, {10, 10}}, true},
                      // Out of order, as from another connection's queue: never a double-click.
                      PairCase{"Earlier", {1000, {100, 100}}, {990, {100, 100}}, false}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vvz
