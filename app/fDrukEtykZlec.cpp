/*
 * Runs the label job from the window's show event: connect, open the query, export, save,
 * disconnect, close. FormShow is the outer guard around RunJob, which prepares the connection and
 * the query and then hands over to BitBtn2Click for the file work. The steps share the global
 * ParamWejProg, which must be filled before the window shows. Failures travel as exceptions to
 * FormShow, except a refused connection, which RunJob reports itself.
 */
#include "app/fDrukEtykZlec.h"

#include <exception>
#include <utility>

#include "app/error_message.h"
#include "app/exit_status.h"
#include "app/unit1.h"
#include "app/user_interface_progress.h"
#include "db/connect_to_database.h"
#include "db/open_label_query.h"
#include "export/label_file_writer.h"
#include "platform/ansi_code_page.h"
#include "platform/settings.h"
#include "platform/termination.h"
#include "text/utf.h"

TfmDrukEtykZlec* fmDrukEtykZlec = nullptr;

namespace {

// The fallback profile: a test server's database, used when no host is given.
constexpr char16_t kFallbackDatabase[] = u"d:\\siec\\bazy\\a\\pondo\\test.gdb";
constexpr char16_t kFallbackLogin[] = u"SYSDBA";
constexpr char16_t kFallbackOperation[] = u"TEMP_DOETZL";
constexpr char16_t kFallbackScratch[] = u"d:\\ETYKIETY.CSV";
constexpr char16_t kFallbackDestination[] = u"d:\\ETYKIETAx.CSV";

// An absent setting becomes empty text, so callers can't tell it from one set to nothing.
std::u16string SettingText(const char* name) {
  const auto value = ReadSetting(name);
  return value ? FromUtf8(*value) : std::u16string();
}

}  // namespace

TfmDrukEtykZlec::TfmDrukEtykZlec(UserInterface& ui, std::u16string application_title)
    : ui_(ui),
      application_title_(std::move(application_title)),
      ansi_(CodePage::ForNumber(AnsiCodePageNumber())),
      settings_(ReadFormatSettings()),
      client_library_(),
      IBDatabaseMERO(client_library_, ansi_),
      IBTransactionMERO(IBDatabaseMERO.AddTransaction()),
      IBTR1(IBDatabaseMERO.AddTransaction()),
      IBQuery1(IBTR1.AddQuery(u"IBQuery1")),
      Memo2{u"Memo1"} {
  // Both memos start with the single line "Memo1", as the form has them.
  Memo1.AppendLine(u"Memo1");
}

// The connection ends with the window: the query closes, the transactions
// commit, the connection detaches.
TfmDrukEtykZlec::~TfmDrukEtykZlec() = default;

// Catches every exception, so none thrown by the job reaches the caller of the show handler.
void TfmDrukEtykZlec::FormShow() {
  try {
    RunJob();
  } catch (...) {
    ui_.ShowError(application_title_, ErrorBoxText(std::current_exception()));
    NoteFailureShown();
  }
}

void TfmDrukEtykZlec::RunJob() {
  // A request to end the process fails the job at its next step.
  ThrowIfTerminationRequested();
  std::u16string host = ParamWejProg.Host;
  std::u16string database = ParamWejProg.NazwaBazy;
  std::u16string login = ParamWejProg.Login;
  std::u16string password = ParamWejProg.haslo;
  const std::u16string role;
  // The connection values are local copies, so the fallback leaves those fields of ParamWejProg as
  // they were. The operation, package number and file paths are written to the record itself,
  // because the query call below and BitBtn2Click read them from there.
  if (host.empty()) {
    host = SettingText("ETYKIETY_FALLBACK_HOST");
    database = kFallbackDatabase;
    login = kFallbackLogin;
    password = SettingText("ETYKIETY_FALLBACK_PASSWORD");
    ParamWejProg.KodOperacji = kFallbackOperation;
    ParamWejProg.cNumerPaczki.clear();
    ParamWejProg.PlikCsvSrc = kFallbackScratch;
    ParamWejProg.plikCsvDest = kFallbackDestination;
  }
  // A refusal comes back as a value and gets two messages; returning here keeps the query and
  // export from running without a connection.
  if (const auto refusal = ConnectToDatabase(IBDatabaseMERO, IBTransactionMERO, host, database,
                                             role, login, password)) {
    ui_.ShowMessage(application_title_, refusal->error_text);
    ui_.ShowMessage(application_title_, refusal->no_access_text);
    NoteFailureShown();
    return;
  }
  ThrowIfTerminationRequested();
  OpenLabelQuery(IBTR1, IBQuery1, ParamWejProg.KodOperacji, ParamWejProg.cNumerPaczki);
  ThrowIfTerminationRequested();
  BitBtn2Click();
  ui_.CloseMainWindow();
}

// The order matters: the file is saved before the connection is dropped, and completion is
// recorded only after both. An exception in an earlier step therefore skips the status change and
// leaves the job counted as not completed.
void TfmDrukEtykZlec::BitBtn2Click() {
  const std::u16string destination = ParamWejProg.plikCsvDest;
  UserInterfaceProgress progress(ui_);
  const LabelExport job{ansi_, settings_, progress, Memo1, Memo2};
  ExportLabelFile(job, IBQuery1, destination, ParamWejProg.PlikCsvSrc);
  SaveLabelFile(Memo1, destination);
  DisconnectDatabase(IBDatabaseMERO);
  IBTransactionMERO.MakeInactive();
  // From here on the process ends with status 0, in order or by force.
  SetForcedEndStatus(kExitJobCompleted);
  ui_.CloseMainWindow();
}

// Reads the process-wide status that BitBtn2Click sets, so the window keeps no flag of its own.
bool TfmDrukEtykZlec::JobCompleted() const { return ForcedEndStatus() == kExitJobCompleted; }

void TfmDrukEtykZlec::BitBtn1Click() { ui_.CloseMainWindow(); }
