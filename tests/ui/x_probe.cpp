// A test tool that looks at the X display the way a person at the screen
// would, for what xdotool and xwininfo do not tell:
//
//   x_probe maps [--timeout S] -- COMMAND...
//       runs COMMAND, prints its pid ("pid N") and, as they happen, every
//       top-level window it maps ("map ID WIDTHxHEIGHT NAME") and unmaps
//       ("unmap ID"), then "exit N";
//       exits with the command's status (124 after the time-out, which kills it)
//   x_probe cursor X Y
//       moves the pointer to X,Y and prints the name of the cursor shown there
//       ("watch" for the wait cursor, "left_ptr" for the arrow; "watch" or
//       "other" where the cursor has no name)
//   x_probe clipboard
//       prints the text on the clipboard (the CLIPBOARD selection); exits 1
//       when the clipboard has no owner
//   x_probe clear-clipboard
//       leaves the clipboard without an owner
//   x_probe close ID
//       asks the window to close as a window manager's close box does
//       (WM_DELETE_WINDOW)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Display* OpenDisplayOrDie() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_probe: cannot open display \"%s\"\n", XDisplayName(nullptr));
    std::exit(2);
  }
  // Windows may be gone by the time we ask about them.
  XSetErrorHandler(IgnoreXError);
  return display;
}

// Waits up to `ms` for the X connection to have something to read.
void WaitForX(Display* display, int ms) {
  if (XPending(display) > 0) return;
  pollfd fd = {ConnectionNumber(display), POLLIN, 0};
  poll(&fd, 1, ms);
}

std::string WindowName(Display* display, Window window) {
  Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && type == utf8) {
    name.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  if (name.empty()) {
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) != 0 && plain != nullptr) {
      name = plain;
      XFree(plain);
    }
  }
  return name;
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Prints the maps and unmaps of top-level windows; `reported` collects the
// windows whose map was printed, so that only their unmaps are.
void ReportEvents(Display* display, std::vector<Window>& reported) {
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && !event.xmap.override_redirect) {
      XWindowAttributes attributes{};
      XGetWindowAttributes(display, event.xmap.window, &attributes);
      reported.push_back(event.xmap.window);
      Say("map " + std::to_string(event.xmap.window) + " " + std::to_string(attributes.width) +
          "x" + std::to_string(attributes.height) + " " + WindowName(display, event.xmap.window));
    } else if (event.type == UnmapNotify &&
               std::find(reported.begin(), reported.end(), event.xunmap.window) != reported.end()) {
      Say("unmap " + std::to_string(event.xunmap.window));
    }
  }
}

int Maps(int timeout_s, char** command) {
  Display* display = OpenDisplayOrDie();
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    close(ConnectionNumber(display));
    execvp(command[0], command);
    std::fprintf(stderr, "x_probe: cannot run %s\n", command[0]);
    _exit(127);
  }
  Say("pid " + std::to_string(pid));
  const auto deadline = Clock::now() + std::chrono::seconds(timeout_s);
  std::vector<Window> reported;
  while (true) {
    ReportEvents(display, reported);
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      // Whatever the command did before it ended has reached the server by now.
      XSync(display, False);
      ReportEvents(display, reported);
      if (WIFEXITED(status)) {
        XCloseDisplay(display);
        Say("exit " + std::to_string(WEXITSTATUS(status)));
        return WEXITSTATUS(status);
      }
      XCloseDisplay(display);
      Say("signal " + std::to_string(WTERMSIG(status)));
      return 128 + WTERMSIG(status);
    }
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      XCloseDisplay(display);
      Say("timeout");
      return 124;
    }
    WaitForX(display, 50);
  }
}

bool SameImage(const XFixesCursorImage* a, const XFixesCursorImage* b) {
  if (a->width != b->width || a->height != b->height || a->xhot != b->xhot || a->yhot != b->yhot) {
    return false;
  }
  const size_t n = static_cast<size_t>(a->width) * a->height;
  for (size_t i = 0; i < n; ++i) {
    if (a->pixels[i] != b->pixels[i]) return false;
  }
  return true;
}

int CursorAt(int x, int y) {
  Display* display = OpenDisplayOrDie();
  int event_base = 0;
  int error_base = 0;
  if (!XFixesQueryExtension(display, &event_base, &error_base)) {
    std::fprintf(stderr, "x_probe: the display has no XFIXES extension\n");
    return 2;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const int screen_w = DisplayWidth(display, screen);
  const int screen_h = DisplayHeight(display, screen);

  // A reference: a small window of our own in the bottom-right corner that
  // shows the wait cursor as the core cursor font draws it.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.cursor = XCreateFontCursor(display, XC_watch);
  const int size = 16;
  const Window reference =
      XCreateWindow(display, root, screen_w - size, screen_h - size, size, size, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect | CWCursor, &attributes);
  XSelectInput(display, reference, StructureNotifyMask);
  XMapRaised(display, reference);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  bool mapped = false;
  while (!mapped && Clock::now() < deadline) {
    WaitForX(display, 50);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.window == reference) mapped = true;
    }
  }
  if (!mapped) {
    std::fprintf(stderr, "x_probe: the reference window did not appear\n");
    return 2;
  }
  XWarpPointer(display, None, root, 0, 0, 0, 0, screen_w - size / 2, screen_h - size / 2);
  XSync(display, False);
  XFixesCursorImage* watch = XFixesGetCursorImage(display);
  XDestroyWindow(display, reference);
  XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);
  XSync(display, False);
  XFixesCursorImage* shown = XFixesGetCursorImage(display);
  if (watch == nullptr || shown == nullptr) return 2;
  // A themed cursor carries its name; a cursor from the core cursor font has
  // none and is told by its image.
  std::string name = shown->name != nullptr ? shown->name : "";
  if (name.empty()) name = SameImage(watch, shown) ? "watch" : "other";
  Say(name);
  XFree(watch);
  XFree(shown);
  XCloseDisplay(display);
  return 0;
}

int Clipboard() {
  Display* display = OpenDisplayOrDie();
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom property = XInternAtom(display, "X_PROBE_CLIPBOARD", False);
  XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
  XFlush(display);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    WaitForX(display, 50);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != SelectionNotify) continue;
      if (event.xselection.property == None) {
        std::fprintf(stderr, "x_probe: the clipboard holds no text\n");
        return 1;
      }
      Atom type = None;
      int format = 0;
      unsigned long count = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                         &format, &count, &after, &data);
      if (data != nullptr) {
        std::fwrite(data, 1, count, stdout);
        XFree(data);
      }
      XCloseDisplay(display);
      return 0;
    }
  }
  std::fprintf(stderr, "x_probe: no answer from the clipboard's owner\n");
  return 1;
}

int ClearClipboard() {
  Display* display = OpenDisplayOrDie();
  XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), None, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}

int Close(Window window) {
  Display* display = OpenDisplayOrDie();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}

int Usage() {
  std::fputs(
      "usage: x_probe maps [--timeout S] -- COMMAND... | cursor X Y | clipboard |\n"
      "       clear-clipboard | close ID\n",
      stderr);
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "maps") {
    int timeout_s = 60;
    int i = 2;
    if (i + 1 < argc && std::strcmp(argv[i], "--timeout") == 0) {
      timeout_s = std::atoi(argv[i + 1]);
      i += 2;
    }
    if (i >= argc || std::strcmp(argv[i], "--") != 0 || i + 1 >= argc) return Usage();
    return Maps(timeout_s, argv + i + 1);
  }
  if (command == "cursor" && argc == 4) return CursorAt(std::atoi(argv[2]), std::atoi(argv[3]));
  if (command == "clipboard" && argc == 2) return Clipboard();
  if (command == "clear-clipboard" && argc == 2) return ClearClipboard();
  if (command == "close" && argc == 3) {
    return Close(static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  }
  return Usage();
}
