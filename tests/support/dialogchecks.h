#pragma once
// What every small dialog of the program is: shown, captioned, of a fixed
// client size, a tool window without taskbar entry, with a close box and
// neither minimise nor maximise button.

#include <gtest/gtest.h>

#include <QString>

#include "platform/forms/form.h"
#include "platform/twips.h"

namespace vvz {

inline void ExpectFixedDialog(const FormWindow* window, const QString& caption, double widthTwips,
                              double heightTwips) {
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), caption);
  EXPECT_EQ(window->size(), QSize(ToPixels(widthTwips), ToPixels(heightTwips)));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

}  // namespace vvz
