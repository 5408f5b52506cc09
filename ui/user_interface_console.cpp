/*
 * Serves the user interface without windows: messages and errors become UTF-8 lines on standard
 * error, and no call waits for an answer. RunMessageLoop just runs on_show and returns, so the
 * exit callback is never used and closing has nothing to do.
 */
#include <cstdio>
#include <string>

#include "text/error_line.h"
#include "text/utf.h"
#include "ui/user_interface.h"

namespace {

// A CR LF inside the text is one line break.
std::u16string OneBreakPerLineEnd(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Drops only a CR that an LF follows: "a\r\nb" becomes "a\nb", while a lone CR stays.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    out += text[i];
  }
  return out;
}

// Writes the line and a newline.
void WriteLine(const std::u16string& line) {
  // Text and newline go out in one write.
  const std::string bytes = ToUtf8(line) + '\n';
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

class ConsoleUserInterface : public UserInterface {
 public:
  void RunMessageLoop(const std::function<void()>& on_show, const std::function<void()>&) override {
    on_show();
  }
  void CloseMainWindow() override {}
  void ShowMessage(const std::u16string& caption, const std::u16string& text) override {
    WriteLine(MessageLine(caption, OneBreakPerLineEnd(text)));
  }
  void ShowError(const std::u16string& caption, const std::u16string& text) override {
    WriteLine(ErrorLine(caption, OneBreakPerLineEnd(text)));
  }
  void SetBusyCursor(bool) override {}
};

}  // namespace

std::unique_ptr<UserInterface> CreateConsoleUserInterface() {
  return std::make_unique<ConsoleUserInterface>();
}
