// Frames as the classic toolkit draws them: the caption stands on the top
// line of the border, and controls placed 240 twips down lie inside.

#include <gtest/gtest.h>

#include <QTest>

#include "platform/forms/controls.h"
#include "platform/twips.h"

namespace vvz {
namespace {

TEST(FrameLayout, TheTopLineRunsThroughTheCaption) {
  struct Case {
    const char* what;
    QSize size;
    QSize caption;
    QRect gap;  // expected break in the top line
  };
  const Case cases[] = {
      {"a caption", {209, 65}, {150, 13}, QRect(6, 0, 154, 13)},
      {"an odd caption height", {100, 40}, {30, 15}, QRect(6, 0, 34, 15)},
      {"no caption", {100, 40}, {0, 13}, QRect()},
      {"a caption wider than the frame", {60, 40}, {150, 13}, QRect(QPoint(6, 0), QPoint(57, 12))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FrameParts parts = FrameLayout(c.size, c.caption);
    // The border fills the frame's width and reaches its bottom; its top
    // line stands at half the caption's height.
    EXPECT_EQ(parts.border, QRect(0, c.caption.height() / 2, c.size.width(), c.size.height() - c.caption.height() / 2));
    EXPECT_EQ(parts.captionGap, c.gap);
    if (c.gap.isEmpty()) continue;
    // The break takes both lines of the etched border, and the text starts
    // inside it.
    EXPECT_LE(parts.captionGap.top(), parts.border.top());
    EXPECT_GE(parts.captionGap.bottom(), parts.border.top() + 1);
    EXPECT_TRUE(parts.captionGap.contains(parts.captionAt));
  }
}

TEST(FrameLayout, ControlsPlacedAt240TwipsLieBelowCaptionAndLine) {
  // The dialogs' fonts: the classic dialog face and the larger Arial of
  // the film list's frame.
  for (const QFont& font : {ClassicFont(QStringLiteral("MS Sans Serif"), 8), ClassicFont(QStringLiteral("Arial"), 9)}) {
    SCOPED_TRACE(font.toString().toStdString());
    const QFontMetrics metrics(font);
    const FrameParts parts = FrameLayout({200, 60}, {metrics.horizontalAdvance(QStringLiteral("Wo soll es hingehen?")),
                                                      metrics.height()});
    EXPECT_LT(parts.border.top() + 1, ToPixels(240));
    EXPECT_LT(parts.captionGap.bottom(), ToPixels(240));
  }
}

TEST(Frame, PaintsAnEtchedBorderWithTheCaptionOnItsTopLine) {
  const QColor grey(192, 192, 192);
  QWidget window;
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, grey);
  palette.setColor(QPalette::WindowText, Qt::black);
  window.setPalette(palette);
  window.resize(300, 100);
  window.setFont(ClassicFont(QStringLiteral("MS Sans Serif"), 8));
  Frame frame(&window, QStringLiteral("Format"), 0, 0, 3000, 975);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  const QImage picture = frame.grab().toImage();
  const FrameParts parts = frame.Parts();
  const int line = parts.border.top();
  const int middle = frame.width() / 2;  // right of the caption
  ASSERT_GT(middle, parts.captionGap.right());
  EXPECT_EQ(picture.pixelColor(middle, line), QColor(128, 128, 128));
  EXPECT_EQ(picture.pixelColor(middle, line + 1), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(0, frame.height() / 2), QColor(128, 128, 128));
  EXPECT_EQ(picture.pixelColor(frame.width() - 1, frame.height() / 2), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(middle, frame.height() - 1), QColor(Qt::white));
  // Inside, where the controls go, the frame's own grey.
  EXPECT_EQ(picture.pixelColor(middle, ToPixels(240)), grey);
  // The caption breaks the line: its text is drawn there, on grey.
  bool text = false;
  for (int x = parts.captionGap.left(); x <= parts.captionGap.right(); ++x) {
    const QColor pixel = picture.pixelColor(x, line);
    EXPECT_NE(pixel, QColor(Qt::white));
    text = text || pixel != grey;
  }
  for (int y = parts.captionGap.top(); y <= parts.captionGap.bottom() && !text; ++y) {
    for (int x = parts.captionGap.left(); x <= parts.captionGap.right() && !text; ++x) {
      text = picture.pixelColor(x, y) != grey;
    }
  }
  EXPECT_TRUE(text);
}

}  // namespace
}  // namespace vvz
