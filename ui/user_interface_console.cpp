#include <cstdio>
#include <string>

#include "ui/user_interface.h"
#include "text/utf.h"

namespace {

// Writes "<caption>: <prefix><text>" and a newline; a CR LF inside the text is
// one line break.
void WriteLine(const std::u16string& caption, const char* prefix, const std::u16string& text) {
  std::u16string line = caption + u": ";
  line += FromUtf8(prefix);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    line += text[i];
  }
  line += u'\n';
  const std::string bytes = ToUtf8(line);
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
    WriteLine(caption, "", text);
  }
  void ShowError(const std::u16string& caption, const std::u16string& text) override {
    WriteLine(caption, "error: ", text);
  }
  void SetBusyCursor(bool) override {}
};

}  // namespace

std::unique_ptr<UserInterface> CreateConsoleUserInterface() {
  return std::make_unique<ConsoleUserInterface>();
}
