// The timer of scripts/bench-startup.sh:
//
//   mapwatch TITLE PROGRAM [ARGUMENT...]
//
// Starts the program and waits for the X server to map a top-level window
// titled TITLE (the server's map event, on a screen without a window manager),
// then writes "WALL_MS CPU_MS": the milliseconds from the start to the map,
// and the CPU time (user + system) the program had used by then. Ends the
// program and exits 0; exits 1 when the program failed or 30 s passed first.
// A program that ends well (a click sent by xdotool, say) is waited after.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// User and system time of a process so far, in milliseconds.
long CpuMs(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t end = stat.rfind(')');
  if (end == std::string::npos) return -1;
  std::istringstream fields(stat.substr(end + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 0; i < 13 && fields >> field; ++i) {
    if (i == 11) utime = std::atol(field.c_str());
    if (i == 12) stime = std::atol(field.c_str());
  }
  return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

std::string Property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      x, xcb_get_property(x, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
  std::string text;
  if (reply) text.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
  std::free(reply);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mapwatch TITLE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const std::string title = argv[1];
  int screenNumber = 0;
  xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "mapwatch: no X display\n");
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Checked, so that the server selects the events before the program starts.
  if (xcb_generic_error_t* error = xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))) {
    std::free(error);
    return 1;
  }
  const xcb_atom_t netName = Atom(x, "_NET_WM_NAME");

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  if (pid < 0) return 1;

  int result = 1;
  bool running = true;
  pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
  while (NowMs() - start < 30000) {
    xcb_generic_event_t* event = xcb_poll_for_event(x);
    if (!event) {
      int status = 0;
      if (xcb_connection_has_error(x)) break;
      if (running && waitpid(pid, &status, WNOHANG) == pid) {
        running = false;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) break;
      }
      poll(&watch, 1, 100);
      continue;
    }
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      const double mapped = NowMs();
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      if (Property(x, map->window, XCB_ATOM_WM_NAME) == title || Property(x, map->window, netName) == title) {
        std::printf("%.0f %ld\n", mapped - start, running ? CpuMs(pid) : 0L);
        result = 0;
        std::free(event);
        break;
      }
    }
    std::free(event);
  }
  if (running) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  xcb_disconnect(x);
  return result;
}
