#include "app/label_job.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/error_message.h"
#include "app/user_interface_progress.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "export/label_file_writer.h"
#include "platform/ansi_code_page.h"
#include "platform/termination.h"
#include "text/failure.h"

namespace {

// Every user but exactly "SYSDBA" (letter case included) attaches in the
// role ADMINISTRATOR.
AttachRequest RequestFor(const JobArguments& job) {
  return {job.user, job.password, job.user == u"SYSDBA" ? u"" : u"ADMINISTRATOR"};
}

}  // namespace

LabelJob::LabelJob(UserInterface& ui, std::u16string application_title)
    : ui_(ui),
      application_title_(std::move(application_title)),
      ansi_(CodePage::ForNumber(AnsiCodePageNumber())),
      settings_(ReadFormatSettings()),
      client_library_() {}

ExitStatus LabelJob::Run(const JobArguments& arguments) {
  try {
    if (Attempt(arguments)) return kExitJobCompleted;
  } catch (...) {
    ui_.ShowError(application_title_, ErrorBoxText(std::current_exception()));
    NoteFailureShown();
  }
  return kExitJobFailed;
}

bool LabelJob::Attempt(const JobArguments& arguments) {
  // A request to end the process fails the job at its next step.
  ThrowIfTerminationRequested();
  const JobArguments job = ResolveFallbackProfile(arguments);
  const std::u16string database_name = job.host + u":" + job.database;
  std::optional<Connection> connection;
  try {
    connection.emplace(client_library_, ansi_, database_name, RequestFor(job));
  } catch (...) {
    // Whatever kept the attach from happening, the user is told it and that
    // there is no access.
    ui_.ShowMessage(application_title_, FailureText(std::current_exception()));
    ui_.ShowMessage(application_title_, u"Brak dost\u0119pu do bazy " + database_name);
    NoteFailureShown();
    return false;
  }
  {
    // Declared before the connection's own transaction, so that it ends after
    // it, as it begins after it: both end by commit, in the order they began,
    // when the job goes well and when it fails, so that what a selectable
    // procedure wrote stays.
    std::optional<Transaction> read_transaction;
    Transaction connection_transaction(*connection);
    ThrowIfTerminationRequested();
    const LabelSource source(job.operation);
    read_transaction.emplace(*connection);
    LabelCursor label_rows(*connection, *read_transaction, source, job.package_number);
    ThrowIfTerminationRequested();
    ExportAndSave(label_rows, job);
  }
  connection->Close();
  // The job has completed: a forced end from here on (the window takes too
  // long to close) must end the process with the job's status, which only
  // the termination record can give it then.
  SetForcedEndStatus(kExitJobCompleted);
  ui_.CloseMainWindow();
  return true;
}

void LabelJob::ExportAndSave(RowSource& rows, const JobArguments& job) {
  UserInterfaceProgress progress(ui_);
  const LabelExport label_export{ansi_, settings_, progress, label_lines_};
  ExportLabelFile(label_export, rows, job.label_file, job.scratch_file);
  SaveLabelFile(label_lines_, job.label_file);
}
