#include "app/process_entry.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/application_title.h"
#include "app/exit_status.h"
#include "app/fDrukEtykZlec.h"
#include "app/unit1.h"
#include "db/client_library.h"
#include "platform/command_line.h"
#include "text/failure.h"
#include "platform/program_file.h"
#include "platform/standard_streams.h"
#include "platform/termination.h"
#include "text/error_line.h"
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
    "  HOST       server host (localhost/3050 for a port); empty: fallback profile\n"
    "  USER       database user; any user but SYSDBA attaches in role ADMINISTRATOR\n"
    "  PASSWORD   database password\n"
    "  SCRATCH    scratch file for recoding Windows-1251 Cyrillic texts\n"
    "  OUTPUT     label data file to write\n"
    "  PACKAGE    package number (procedure form only)\n"
    "\n"
    "Settings (environment):\n"
    "  ETYKIETY_ANSI_CODEPAGE      8-bit code page: 874, 1250..1258 (default from locale)\n"
    "  ETYKIETY_CLIENT_LIBRARY     Firebird client library (default %s)\n"
    "  ETYKIETY_UI                 window or console (default: window where one can be shown)\n"
    "  ETYKIETY_FALLBACK_HOST      host of the fallback profile\n"
    "  ETYKIETY_FALLBACK_PASSWORD  password of the fallback profile (default empty)\n"
    "\n"
    "Exit status: 0 job completed, 1 start-up failed, 2 job failed.\n";

}  // namespace

int RunProcess(int argc, char** argv) {
  SettleStandardStreams();
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(kUsage, DefaultClientLibraryName());
    return kExitJobCompleted;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("etykiety " ETYKIETY_VERSION "\n", stdout);
    return kExitJobCompleted;
  }

  const std::u16string title = ApplicationTitle(ProgramFilePath(argc > 0 ? argv[0] : nullptr));
  InstallTerminationHandlers(title);

  // 1. The user-interface layer.
  std::unique_ptr<UserInterface> ui;
  try {
    ui = CreateUserInterface();
  } catch (const Failure& failure) {
    const std::string text = ToUtf8(ErrorLine(title, failure.Message())) + "\n";
    std::fputs(text.c_str(), stderr);
    return kExitStartupFailed;
  }

  // 2-3. The main window with all its members, hidden. A failure here is
  // reported by the last-resort box; the command line is never read.
  std::unique_ptr<TfmDrukEtykZlec> window;
  try {
    window = std::make_unique<TfmDrukEtykZlec>(*ui, title);
  } catch (const Failure& failure) {
    ui->ShowError(title, failure.Message());
    return kExitStartupFailed;
  }

  // 4-5. The program parameters.
  FillProgramParameters(ParamWejProg, ProcessCommandLineWords(argc, argv));
  // From here on the password is the record's alone: the process list shows
  // it masked.
  MaskProcessCommandLineWord(argc, argv, kPasswordWord);

  // 6. The message loop shows the window once; its show handler runs the job.
  fmDrukEtykZlec = window.get();
  ui->RunMessageLoop([&window] { window->FormShow(); }, [&window] { window->BitBtn1Click(); });
  const bool completed = window->JobCompleted();

  // 7. Destroy the window and its members, release the parameters.
  fmDrukEtykZlec = nullptr;
  window.reset();
  ParamWejProg = TParamWejProg{};
  return completed ? kExitJobCompleted : kExitJobFailed;
}
