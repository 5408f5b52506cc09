#include "app/process_entry.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/application_title.h"
#include "app/exit_status.h"
#include "app/job_arguments.h"
#include "app/label_job.h"
#include "db/client_library.h"
#include "platform/command_line.h"
#include "platform/process.h"
#include "platform/standard_streams.h"
#include "platform/termination.h"
#include "text/error_line.h"
#include "text/failure.h"
#include "text/utf.h"

namespace {

constexpr const char kUsage[] =
    "Usage: etykiety OPERATION DATABASE HOST USER PASSWORD SCRATCH OUTPUT PACKAGE\n"
    "\n"
    "Writes the label data file of an order: every row of the relation or\n"
    "selectable procedure OPERATION whose ILE_ETYK is above 0, as semicolon-\n"
    "separated UTF-16LE text with a byte-order mark, at OUTPUT.\n"
    "\n"
    "  OPERATION  relation or selectable procedure (\"..P_DANE..\" selects the\n"
    "             procedure form, called with NR_PACZKI = PACKAGE and 0)\n"
    "  DATABASE   database path on the server\n"
    "  HOST       server host (localhost/3050 for a port)\n"
    "  USER       database user; all but exactly SYSDBA attach in role ADMINISTRATOR\n"
    "  PASSWORD   database password\n"
    "  SCRATCH    scratch file for recoding Windows-1251 Cyrillic texts\n"
    "  OUTPUT     label data file to write\n"
    "  PACKAGE    package number (procedure form only)\n"
    "\n"
    "Empty arguments are skipped and the later ones move up. With fewer than\n"
    "three arguments the fallback profile runs: TEMP_DOETZL as SYSDBA on the\n"
    "host ETYKIETY_FALLBACK_HOST names.\n"
    "\n"
    "Settings (environment):\n"
    "  ETYKIETY_ANSI_CODEPAGE      8-bit code page: 874, 1250..1258 (default from locale)\n"
    "  ETYKIETY_CLIENT_LIBRARY     Firebird client library (default %s)\n"
    "  ETYKIETY_UI                 window or console (default: window where one can be shown, else "
    "console)\n"
    "  ETYKIETY_FALLBACK_HOST      host of the fallback profile\n"
    "  ETYKIETY_FALLBACK_PASSWORD  password of the fallback profile (default empty)\n"
    "\n"
    "Exit status: 0 job completed, 1 start-up failed, 2 job failed.\n";

// The failure being handled as the line "<title>: error: <text>" on standard
// error.
void PrintFailureLine(const std::u16string& title) {
  const std::string line = ToUtf8(ErrorLine(title, FailureText(std::current_exception()))) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace

int RunProcess(int argc, char** argv) {
  SettleStandardStreams();
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(kUsage, ClientLibrary::DefaultName());
    return kExitJobCompleted;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("etykiety " ETYKIETY_VERSION "\n", stdout);
    return kExitJobCompleted;
  }

  // Each start-up step ends the process with kExitStartupFailed whatever it
  // throws, its failure told on standard error until there is a user
  // interface, in the user interface's error box after.
  std::u16string title;
  std::unique_ptr<UserInterface> ui;
  try {
    title = ApplicationTitle(ProgramFilePath(argc > 0 ? argv[0] : nullptr));
    // Until the job has completed, a forced end ends it as failed.
    InstallTerminationHandlers(title, kExitJobFailed);
    ui = CreateUserInterface();
  } catch (...) {
    PrintFailureLine(title);
    return kExitStartupFailed;
  }

  // The label job with all it owns is made before the window shows; when it
  // cannot be made, the command line is never read.
  std::unique_ptr<LabelJob> job;
  JobArguments arguments;
  try {
    job = std::make_unique<LabelJob>(*ui, title);
    arguments = ParseJobArguments(ProcessCommandLineWords(argc, argv));
    // From here on the password is the arguments' alone: the process list
    // shows it masked.
    MaskProcessCommandLineWord(argc, argv, kPasswordWord);
  } catch (...) {
    ui->ShowError(title, FailureText(std::current_exception()));
    return kExitStartupFailed;
  }

  // The message loop shows the window once; the job runs as it shows.
  ExitStatus status = kExitJobFailed;
  try {
    ui->RunMessageLoop([&] { status = job->Run(arguments); }, [&ui] { ui->CloseMainWindow(); });
  } catch (...) {
    // The user interface itself has failed: standard error is what is left.
    PrintFailureLine(title);
  }

  // The job ends with all it owns: the connection, if still attached, is
  // detached.
  job.reset();
  return status;
}
