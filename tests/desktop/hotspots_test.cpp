// Every clickable spot of the panel, clicked at its pixel on the real
// desktop: which handler ran. The points lie where the layout puts each
// control, away from the controls that lie above it, so the hotspot map, the
// stacking and the delivery of the clicks are all under test.

#include <gtest/gtest.h>

#include <QStringList>
#include <set>

#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "desktop/desktop.h"
#include "platform/twips.h"

namespace vvz::desktop {
namespace {

struct SpotCase {
  const char* control;  // a hotspot of the map, or another control of the panel
  QPoint pixel;         // on the panel
  const char* handler;  // nullptr: a click there runs nothing
};

// Pixels are the layout's twips / 15.
const SpotCase kSpots[] = {
    {"Image14(0)", {232, 72}, "Image14_Click(0)"},
    {"Image14(1)", {190, 100}, "Image14_Click(1)"},  // between the first two hour digits
    {"Image8(0)", {420, 72}, "Image8_Click(0)"},
    {"Image8(1)", {414, 100}, "Image8_Click(1)"},  // between the chapter digits
    {"Image19(1)", {637, 108}, "Image19_Click(1)"},  // right of Subs, which covers the rest
    {"Image19(0)", {600, 76}, "Image19_Click(0)"},
    {"Image15", {108, 60}, nullptr},
    {"Subs", {590, 108}, "Subs_Click"},
    {"Image16", {760, 80}, "Image16_Click"},
    {"Image11", {512, 56}, "Image11_Click"},
    {"Image10", {748, 108}, "Image10_Click"},
    {"Image12", {764, 124}, "Image12_Click"},
    {"Image18", {654, 31}, "Image18_Click"},
    {"Image17", {710, 31}, "Image17_Click"},
    {"Image9", {756, 92}, "Image9_Click"},
    {"Image7", {682, 50}, "Image7_Click"},
    {"Image6", {654, 9}, "Image6_Click"},
    {"Image5", {708, 9}, "Image5_Click"},
    {"Image4", {596, 49}, "Image4_Click"},
    {"Image3", {596, 32}, "Image3_Click"},
    {"Image2", {595, 12}, "Image2_Click"},
    {"Image1", {787, 12}, "Image1_Click"},
    {"Image13", {164, 21}, "Image13_Click"},
    // The controls that lie above the hotspots, and a free spot.
    {"VStunde(0)", {178, 100}, "TimeDigits_Click"},
    {"Doppelpunkt(1)", {273, 100}, "TimeDigits_Click"},
    {"VSekunde(1)", {314, 100}, "TimeDigits_Click"},
    {"KapitelNummer(1)", {426, 100}, "KapitelNummer_Click"},
    {"TitelNummer(0)", {466, 100}, nullptr},
    {"VolumeReal", {530, 100}, "VolumeReal_Click"},
    {"FormatBild", {33, 106}, "FormatBild_Click"},
    {"free spot", {400, 30}, nullptr},
};

class HotspotTest : public DesktopTest, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(HotspotTest, AClickRunsTheHandlerOfTheControlOnTop) {
  const SpotCase& spot = GetParam();
  SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
  QStringList ran;
  Form1::instance().handlerWatch = [&ran](const QString& handler) { ran.append(handler); };
  StartProgram();
  QWidget* panel = Form1::instance().Window();
  ASSERT_FALSE(WaitShown(Form2::instance().Window()).isEmpty());
  ASSERT_FALSE(WaitShown(panel).isEmpty());

  Click(panel, spot.pixel);
  ASSERT_TRUE(Settle());
  Screenshot(QStringLiteral("hotspot-") + QString::fromLatin1(spot.control));
  if (spot.handler) {
    const QWidget* onTop = panel->childAt(spot.pixel);
    EXPECT_TRUE(WaitFor([&] { return !ran.isEmpty(); }))
        << "on top: " << (onTop ? onTop->metaObject()->className() : "the panel") << " at "
        << (onTop ? onTop->geometry().x() : 0) << ", " << (onTop ? onTop->geometry().y() : 0) << ", "
        << (onTop ? onTop->width() : 0) << " x " << (onTop ? onTop->height() : 0);
    EXPECT_EQ(ran, QStringList{QString::fromLatin1(spot.handler)});
  } else {
    EXPECT_TRUE(ran.isEmpty()) << ran.join(QStringLiteral(", ")).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(EverySpot, HotspotTest, ::testing::ValuesIn(kSpots),
                         [](const ::testing::TestParamInfo<SpotCase>& info) {
                           std::string name;
                           for (const char* c = info.param.control; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// Every hotspot of the map is clicked above, at a pixel inside its place.
TEST(HotspotMap, EveryHotspotHasACaseInsideItsPlace) {
  for (const Form1::HotspotEntry& entry : Form1::HotspotMap()) {
    SCOPED_TRACE(entry.name);
    const SpotCase* found = nullptr;
    for (const SpotCase& spot : kSpots) {
      if (QString::fromLatin1(spot.control) == QString::fromLatin1(entry.name)) found = &spot;
    }
    ASSERT_NE(found, nullptr);
    const QRect place(ToPixels(entry.left), ToPixels(entry.top), ToPixels(entry.width), ToPixels(entry.height));
    EXPECT_TRUE(place.contains(found->pixel));
    EXPECT_STREQ(entry.handler, found->handler);
  }
}

}  // namespace
}  // namespace vvz::desktop
