// The Windows tests' main. gtest reports each failed or skipped check on
// standard output and then again through OutputDebugStringA, which raises an
// exception for a debugger to see; where wine's 32-bit side runs under
// qemu-i386 (tests/wine_emulated_loaders) that exception ends the process.
// So the report goes to standard output alone, as gtest words it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "platform/leak_check.h"

namespace {

// The default printer, but for the checks' reports, which it prints itself.
class ReportWithoutTheDebugger : public testing::TestEventListener {
 public:
  explicit ReportWithoutTheDebugger(testing::TestEventListener* printer) : printer_(printer) {}

  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (result.type() == testing::TestPartResult::kSuccess) return;
    const char* what = result.type() == testing::TestPartResult::kSkip ? "Skipped" : "Failure";
    std::printf("%s:%d: %s\n%s\n", result.file_name() ? result.file_name() : "unknown file",
                result.line_number(), what, result.message());
    std::fflush(stdout);
  }

  void OnTestProgramStart(const testing::UnitTest& test) override {
    printer_->OnTestProgramStart(test);
  }
  void OnTestIterationStart(const testing::UnitTest& test, int iteration) override {
    printer_->OnTestIterationStart(test, iteration);
  }
  void OnEnvironmentsSetUpStart(const testing::UnitTest& test) override {
    printer_->OnEnvironmentsSetUpStart(test);
  }
  void OnEnvironmentsSetUpEnd(const testing::UnitTest& test) override {
    printer_->OnEnvironmentsSetUpEnd(test);
  }
  void OnTestSuiteStart(const testing::TestSuite& suite) override {
    printer_->OnTestSuiteStart(suite);
  }
  void OnTestStart(const testing::TestInfo& info) override { printer_->OnTestStart(info); }
  void OnTestDisabled(const testing::TestInfo& info) override { printer_->OnTestDisabled(info); }
  void OnTestEnd(const testing::TestInfo& info) override { printer_->OnTestEnd(info); }
  void OnTestSuiteEnd(const testing::TestSuite& suite) override { printer_->OnTestSuiteEnd(suite); }
#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
  // gtest still calls these beside the suite's, and its printer prints there.
  void OnTestCaseStart(const testing::TestCase& suite) override {
    printer_->OnTestCaseStart(suite);
  }
  void OnTestCaseEnd(const testing::TestCase& suite) override { printer_->OnTestCaseEnd(suite); }
#endif
  void OnEnvironmentsTearDownStart(const testing::UnitTest& test) override {
    printer_->OnEnvironmentsTearDownStart(test);
  }
  void OnEnvironmentsTearDownEnd(const testing::UnitTest& test) override {
    printer_->OnEnvironmentsTearDownEnd(test);
  }
  void OnTestIterationEnd(const testing::UnitTest& test, int iteration) override {
    printer_->OnTestIterationEnd(test, iteration);
  }
  void OnTestProgramEnd(const testing::UnitTest& test) override {
    printer_->OnTestProgramEnd(test);
  }

 private:
  std::unique_ptr<testing::TestEventListener> printer_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  listeners.Append(
      new ReportWithoutTheDebugger(listeners.Release(listeners.default_result_printer())));
  const int status = RUN_ALL_TESTS();
  CheckForLeaksNow();
  return status;
}
