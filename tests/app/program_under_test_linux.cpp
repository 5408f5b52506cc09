// The Linux program as the job's tables run it (program_under_test.h).
#include <cerrno>
#include <cstring>

#include "tests/app/program_under_test.h"
#include "tests/app/run_etykiety.h"

namespace {

class Linux final : public ProgramUnderTest {
 public:
  bool IsWindows() const override { return false; }

  ProcessResult Run(const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env, const std::string& cwd,
                    const std::vector<std::string>& prefix) const override {
    return RunEtykiety(args, env, cwd, prefix);
  }

  ProcessResult RunIntoBrokenPipe(const std::vector<std::string>& args,
                                  const std::string& cwd) const override {
    return RunEtykietyIntoBrokenPipe(args, cwd);
  }

  std::string Path(const std::string& path) const override { return path; }

  std::string Text(FileFault fault) const override {
    // Indexed by the enumerator's value, so the order must match FileFault: kPermissionDenied is 1
    // and picks EACCES. A new fault needs its entry here, or the index runs past the end.
    const int errors[] = {ENOENT, EACCES, ENAMETOOLONG, EBUSY};
    // The text from strerror has no closing period, which Text includes.
    return std::string(std::strerror(errors[static_cast<int>(fault)])) + ".";
  }
};

}  // namespace

const ProgramUnderTest& LinuxProgram() {
  // Built on the first call and kept until the process exits, so callers may hold the reference.
  static const Linux program;
  return program;
}
