#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "text/failure.h"
#include "text/utf.h"
#include "ui/message_box_fltk.h"
#include "ui/window_backend_fltk.h"
#include "ui/window_user_interface.h"

namespace {

// How long a waiting loop sleeps at most before it looks for a request to
// end the process: a signal that another thread takes does not wake it.
constexpr double kWaitSlice = 0.1;

// The failure's text once the connection to the display is lost, and how the
// program is asked to end then.
std::u16string lost_display_text;
void (*request_termination)(const std::u16string& text) = nullptr;

// Xlib's I/O error handler, called when the connection to the display breaks.
// The toolkit's own ends the process on the spot, with exit status 1; this one
// asks the program to end in order, and returns.
int OnLostDisplay(Display*) {
  request_termination(lost_display_text);
  return 0;
}

// After the I/O error handler Xlib calls this one, whose default exits. By
// returning, the broken display stays: Xlib skips every later request on it.
void KeepRunningWithoutDisplay(Display*, void*) {}

// Opens the display for the toolkit; a display that cannot be opened is a
// failure the caller reports, not the toolkit's own exit.
void OpenDisplay(const WindowFormServices& services) {
  if (fl_display != nullptr) return;
  Display* display = XOpenDisplay(nullptr);
  const char* name = XDisplayName(nullptr);
  // Built by appending: GCC 12 misreports a literal + string + literal here
  // as an overlapping copy (-Wrestrict).
  std::u16string quoted_name(1, u'"');
  quoted_name += FromUtf8(name != nullptr ? name : "");
  quoted_name += u'"';
  if (display == nullptr) throw Failure(u"Cannot open the display " + quoted_name);
  fl_open_display(display);
  lost_display_text = u"Lost the connection to the display " + quoted_name + u".";
  request_termination = services.request_termination;
  XSetIOErrorHandler(OnLostDisplay);
  XSetIOErrorExitHandler(display, KeepRunningWithoutDisplay, nullptr);
}

class FltkUserInterface : public WindowUserInterface {
 public:
  FltkUserInterface(std::unique_ptr<UserInterface> console, const WindowFormServices& services)
      : WindowUserInterface(std::move(console), services) {
    OpenDisplay(services);
    Fl_Window::default_xclass("etykiety");
    CreateMainWindow();
  }

  void CheckDisplayConnection() override {
    if (services().termination_requested()) return;
    // A peek consumes nothing: Xlib still reads whatever the server has sent.
    char byte;
    const ssize_t n = recv(ConnectionNumber(fl_display), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    const bool closed =
        n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    if (closed) services().request_termination(lost_display_text);
  }

 private:
  void RunBox(const std::u16string& caption, const std::u16string& text,
              MessageBoxIcon icon) override {
    RunMessageBox(caption, text, icon, kWaitSlice, services().termination_requested);
  }

  bool HandleEvents() override {
    Fl::wait(kWaitSlice);
    return true;
  }
};

}  // namespace

std::unique_ptr<UserInterface> CreateFltkUserInterface(std::unique_ptr<UserInterface> console,
                                                       const WindowFormServices& services) {
  return std::make_unique<FltkUserInterface>(std::move(console), services);
}
