// On a real X server: changing a window's topmost state must leave its native
// children alive. The video engine draws into such a child; when the window
// manager helper re-created the top-level window, the child's X window died
// with it and the picture moved to a window of the engine's own.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "platform/forms/form.h"
#include "platform/qtservices.h"

namespace vvz {
namespace {

// Whether the X server still knows the window.
bool XWindowExists(WId id) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  xcb_generic_error_t* error = nullptr;
  auto* reply = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(id)), &error);
  const bool exists = reply != nullptr;
  std::free(reply);
  std::free(error);
  xcb_disconnect(connection);
  return exists;
}

class VideoWindow final : public Form {
 public:
  explicit VideoWindow(FormKey) {}

  QWidget* video = nullptr;

 protected:
  void CreateControls(FormWindow* window) override {
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    window->resize(320, 240);
    video = new QWidget(window);
    video->setAttribute(Qt::WA_NativeWindow);
    video->setAttribute(Qt::WA_DontCreateNativeAncestors);
    video->resize(160, 120);
    video->hide();
  }
};

TEST(NativeWindows, TheVideosWindowSurvivesTopmostChanges) {
  QtWindowManager manager;
  VideoWindow& form = Forms::Get<VideoWindow>();
  form.Load();
  // The engine asks for the window before the top-level is shown.
  const WId video = form.video->winId();
  QString error;
  ASSERT_TRUE(manager.SetTopmost(form.Window(), true, &error));  // at load
  form.Show();
  form.video->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(XWindowExists(video));

  // Around a question while the film plays.
  ASSERT_TRUE(manager.SetTopmost(form.Window(), false, &error));
  ASSERT_TRUE(manager.SetTopmost(form.Window(), true, &error));
  QCoreApplication::processEvents();
  EXPECT_EQ(form.video->winId(), video);
  EXPECT_TRUE(XWindowExists(video));
  EXPECT_TRUE(form.Window()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  Forms::DestroyAll();
}

}  // namespace
}  // namespace vvz
