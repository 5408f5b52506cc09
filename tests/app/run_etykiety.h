#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/test_support.h"

/// Runs the built etykiety with `args` after the program name, in the console
/// form, with Windows-1250 as the ANSI code page and Polish regional settings
/// (`env` adds to them), in `cwd`. `prefix` goes before the program, as a
/// program that starts it (setpriv, a shell).
ProcessResult RunEtykiety(const std::vector<std::string>& args,
                          std::map<std::string, std::string> env, const std::string& cwd,
                          const std::vector<std::string>& prefix = {});

/// Starts the built etykiety in the background with the environment that
/// RunEtykiety gives it.
std::unique_ptr<BackgroundProgram> StartEtykiety(const std::vector<std::string>& args,
                                                 std::map<std::string, std::string> env = {});

/// Runs etykiety as RunEtykiety does, with standard output a pipe whose
/// reading end is closed before the program starts; `out` stays empty.
ProcessResult RunEtykietyIntoBrokenPipe(const std::vector<std::string>& args,
                                        const std::string& cwd);

/// The prefix that makes a file's permission bits hold for the program: for
/// root, setpriv without the capabilities that override them; none otherwise.
std::vector<std::string> WithFilePermissionsEnforced();
