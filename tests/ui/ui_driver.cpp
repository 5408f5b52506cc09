// Drives the window backend through the UserInterface interface alone, the way
// the program does, so that the tests can watch the windows it makes.
//
//   ui_driver good | refused | error | busy | long
//
// Every step is announced on standard output ("driver: ..."), flushed at once,
// so a test can follow the order of windows and steps.
#include <cstdio>
#include <cstring>
#include <string>

#include "text/failure.h"
#include "text/utf.h"
#include "ui/window_backend.h"

namespace {

const std::u16string kCaption = u"Ui_driver";

void Say(const char* step) {
  std::printf("driver: %s\n", step);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: ui_driver good|refused|error|busy|long\n", stderr);
    return 64;
  }
  const std::string mode = argv[1];
  std::unique_ptr<UserInterface> ui;
  try {
    ui = CreateWindowUserInterface();
  } catch (const Failure& failure) {
    std::fprintf(stderr, "ui_driver: %s\n", failure.what());
    return 1;
  }
  UserInterface& u = *ui;

  auto on_show = [&] {
    Say("show");
    if (mode == "good") {
      // A finished job closes the window twice; the second request changes nothing.
      u.SetBusyCursor(true);
      u.SetBusyCursor(false);
      u.CloseMainWindow();
      u.CloseMainWindow();
    } else if (mode == "refused") {
      u.ShowMessage(kCaption,
                    u"Unable to complete network request to host \"nohost\".\r\n"
                    u"Failed to locate host machine.");
      Say("first box closed");
      u.ShowMessage(kCaption, u"Brak dostępu do bazy nohost:/db/test.fdb");
      Say("second box closed");
    } else if (mode == "error") {
      u.ShowError(kCaption,
                  u"Dynamic SQL Error\r\nSQL error code = -204\r\n"
                  u"Table unknown\r\nNO_SUCH_TABLE\r\nAt line 1, column 15.");
      Say("error box closed");
    } else if (mode == "busy") {
      u.SetBusyCursor(true);
      u.ShowMessage(kCaption, u"busy");
      Say("busy box closed");
      u.SetBusyCursor(false);
      u.ShowMessage(kCaption, u"idle");
      Say("idle box closed");
      // Still busy when the window comes on screen: it shows the wait cursor too.
      u.SetBusyCursor(true);
    } else if (mode == "long") {
      std::u16string text;
      for (int i = 0; i < 40; ++i) text += u"Słowo ";
      text +=
          u"\r\n/a/path/without/any/space/that/is/much/wider/than/any/message/box/"
          u"should/ever/become/on/a/screen/of/an/ordinary/size/and/goes/on/and/on.fdb";
      // More lines than the screen holds.
      for (int i = 1; i <= 80; ++i) text += u"\r\nwiersz " + FromUtf8(std::to_string(i));
      u.ShowError(kCaption, text);
      Say("long box closed");
      u.CloseMainWindow();
    } else {
      Say("unknown mode");
      u.CloseMainWindow();
    }
  };
  // The button's handler closes the window, as the program's does.
  auto on_exit_click = [&] {
    Say("Wyjscie clicked");
    u.CloseMainWindow();
  };
  u.RunMessageLoop(on_show, on_exit_click);
  Say("loop ended");
  return 0;
}
