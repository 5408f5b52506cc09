/*
 * Turns an environment variable, read anew on each call, into the program object the tests run.
 */
#include "tests/app/program_under_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

const ProgramUnderTest& ProgramForThisRun() {
  const char* chosen = std::getenv("ETYKIETY_PROGRAM_UNDER_TEST");
  const std::string name = chosen != nullptr ? chosen : "";
  if (name == "wine64") return WindowsProgramUnderWine(64);
  if (name == "wine32") return WindowsProgramUnderWine(32);
  // Unset and empty both mean Linux; an unknown name records a failure, then falls through to it
  // too.
  if (!name.empty() && name != "linux") {
    ADD_FAILURE() << "ETYKIETY_PROGRAM_UNDER_TEST is \"" << name
                  << "\"; it names linux, wine64 or wine32";
  }
  return LinuxProgram();
}
