// A Windows program as the job's tables run it (program_under_test.h): under
// wine of its bitness, in the prefix of tests/wineprefix, reaching the
// private server through gds32.dll for wine, which it loads by its default
// name (tests/wine_gds32/README.md).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/app/program_under_test.h"

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    ADD_FAILURE() << name << " is not set: run the Windows programs' job tables under "
                  << "tests/wineprefix (scripts/test does)";
    return "";
  }
  return value;
}

class UnderWine final : public ProgramUnderTest {
 public:
  explicit UnderWine(int bits)
      : loader_(Variable(bits == 64 ? "ETYKIETY_WINE64" : "ETYKIETY_WINE32")),
        tree_(std::string(ETYKIETY_WINDOWS_BUILD_ROOT) + (bits == 64 ? "/x86_64" : "/i686")),
        client_(std::string(ETYKIETY_WINE_GDS32_DIR) + "/lib"),
        arch_(bits == 64 ? "x86_64" : "i386") {}

  bool IsWindows() const override { return true; }

  ProcessResult Run(const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env, const std::string& cwd,
                    const std::vector<std::string>& prefix) const override {
    ProcessResult result = RunProgram(Command(args, prefix), Environment(env), cwd);
    result.err = WithoutCarriageReturns(result.err);
    return result;
  }

  ProcessResult RunIntoBrokenPipe(const std::vector<std::string>& args,
                                  const std::string& cwd) const override {
    ProcessResult result = RunProgramIntoBrokenPipe(Command(args, {}), Environment({}), cwd);
    result.err = WithoutCarriageReturns(result.err);
    return result;
  }

  // Wine's drive Z: is the root folder; a device name stays as it is.
  std::string Path(const std::string& path) const override {
    if (path.empty() || path[0] != '/') return path;
    std::string windows = "Z:" + path;
    for (char& c : windows) {
      if (c == '/') c = '\\';
    }
    return windows;
  }

  std::string Text(FileFault fault) const override {
    if (texts_.empty()) texts_ = SystemTexts();
    return texts_.at(ErrorOf(fault));
  }

 private:
  // The Windows error of each fault, as wine gives it.
  static unsigned long ErrorOf(FileFault fault) {
    switch (fault) {
      case FileFault::kMissingFolder:
        return 3;  // ERROR_PATH_NOT_FOUND
      case FileFault::kPermissionDenied:
        return 5;  // ERROR_ACCESS_DENIED
      case FileFault::kNameTooLong:
        // Wine's answer to a name part that the Linux file system refuses.
        return 2;  // ERROR_FILE_NOT_FOUND
      case FileFault::kInUse:
        return 32;  // ERROR_SHARING_VIOLATION
    }
    return 0;
  }

  std::vector<std::string> Command(const std::vector<std::string>& args,
                                   const std::vector<std::string>& prefix) const {
    std::vector<std::string> argv = prefix;
    argv.push_back(loader_);
    argv.push_back(tree_ + "/etykiety.exe");
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }

  // The system's ANSI code page of pl_PL is 1250, and its regional settings
  // the Polish ones; the program's folder has no gds32.dll of its own, so the
  // search finds the one for wine.
  std::map<std::string, std::string> Environment(std::map<std::string, std::string> env) const {
    env.emplace("ETYKIETY_UI", "console");
    env.emplace("ETYKIETY_ANSI_CODEPAGE", "");
    env.emplace("LANG", "pl_PL.UTF-8");
    env.emplace("LC_ALL", "");
    env.emplace("DISPLAY", "");
    env.emplace("WAYLAND_DISPLAY", "");
    env.emplace("WINEDEBUG", "-all");
    env.emplace("WINEPATH", client_ + "/" + arch_ + "-windows");
    env.emplace("WINEDLLPATH", client_);
    return env;
  }

  // The texts of the program's own SystemErrorText in the locale the program
  // runs in, from a Windows program of the same build.
  std::map<unsigned long, std::string> SystemTexts() const {
    const unsigned long errors[] = {2, 3, 5, 32};
    std::vector<std::string> argv = {loader_, tree_ + "/tests/app/etykiety_system_text.exe"};
    for (unsigned long error : errors) argv.push_back(std::to_string(error));
    const ProcessResult result = RunProgram(argv, Environment({}));
    EXPECT_EQ(result.exit_status, 0) << "etykiety_system_text.exe: " << result.err;
    std::istringstream lines(WithoutCarriageReturns(result.out));
    std::map<unsigned long, std::string> texts;
    for (unsigned long error : errors) std::getline(lines, texts[error]);
    return texts;
  }

  // The Windows console form ends its lines with CR LF.
  static std::string WithoutCarriageReturns(const std::string& text) {
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') lines += text[i];
    }
    return lines;
  }

  const std::string loader_;
  const std::string tree_;
  const std::string client_;
  const std::string arch_;
  mutable std::map<unsigned long, std::string> texts_;
};

}  // namespace

const ProgramUnderTest& WindowsProgramUnderWine(int bits) {
  if (bits == 64) {
    static const UnderWine program(64);
    return program;
  }
  static const UnderWine program(32);
  return program;
}
