/*
 * Composes the command line and environment of the program under test and hands them to the
 * process helpers of tests/test_support.h. The three ways to run it, to a result, in the
 * background or into a broken pipe, take their arguments through Argv and their variables through
 * Environment, so they differ in how the process is run and not in what it sees.
 */
#include "tests/app/run_etykiety.h"

#include <unistd.h>

namespace {

std::vector<std::string> Argv(const std::vector<std::string>& args,
                              const std::vector<std::string>& prefix) {
  std::vector<std::string> argv = prefix;
  argv.push_back(EtykietyBinary());
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// emplace leaves a key that is already there alone, so a caller's value wins: with {"LC_ALL", "C"}
// passed in, LC_ALL stays "C" and the other two defaults are still added.
std::map<std::string, std::string> Environment(std::map<std::string, std::string> env) {
  env.emplace("ETYKIETY_UI", "console");
  env.emplace("ETYKIETY_ANSI_CODEPAGE", "1250");
  env.emplace("LC_ALL", "pl_PL.UTF-8");
  return env;
}

}  // namespace

ProcessResult RunEtykiety(const std::vector<std::string>& args,
                          std::map<std::string, std::string> env, const std::string& cwd,
                          const std::vector<std::string>& prefix) {
  return RunProgram(Argv(args, prefix), Environment(std::move(env)), cwd);
}

std::unique_ptr<BackgroundProgram> StartEtykiety(const std::vector<std::string>& args,
                                                 std::map<std::string, std::string> env) {
  return std::make_unique<BackgroundProgram>(Argv(args, {}), Environment(std::move(env)));
}

ProcessResult RunEtykietyIntoBrokenPipe(const std::vector<std::string>& args,
                                        const std::string& cwd) {
  return RunProgramIntoBrokenPipe(Argv(args, {}), Environment({}), cwd);
}

std::vector<std::string> WithFilePermissionsEnforced() {
  if (geteuid() != 0) return {};
  // Root writes a read-only file unless CAP_DAC_OVERRIDE is gone: dropped from
  // the bounding set, it is not among root's capabilities after the exec.
  return {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"};
}
