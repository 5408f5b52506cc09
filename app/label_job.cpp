#include "app/label_job.h"

#include <exception>
#include <utility>

#include "app/error_message.h"
#include "app/user_interface_progress.h"
#include "db/connect_to_database.h"
#include "db/open_label_query.h"
#include "export/label_file_writer.h"
#include "platform/ansi_code_page.h"
#include "platform/termination.h"

LabelJob::LabelJob(UserInterface& ui, std::u16string application_title)
    : ui_(ui),
      application_title_(std::move(application_title)),
      ansi_(CodePage::ForNumber(AnsiCodePageNumber())),
      settings_(ReadFormatSettings()),
      client_library_(),
      connection_(client_library_, ansi_),
      connection_transaction_(connection_.AddTransaction()),
      read_transaction_(connection_.AddTransaction()),
      // The query's name heads the texts of its field look-ups ("IBQuery1:
      // Field 'X' not found").
      label_query_(read_transaction_.AddQuery(u"IBQuery1")) {}

LabelJob::~LabelJob() = default;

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
  const std::u16string role;
  if (const auto refusal = ConnectToDatabase(connection_, connection_transaction_, job.host,
                                             job.database, role, job.user, job.password)) {
    ui_.ShowMessage(application_title_, refusal->error_text);
    ui_.ShowMessage(application_title_, refusal->no_access_text);
    NoteFailureShown();
    return false;
  }
  ThrowIfTerminationRequested();
  OpenLabelQuery(read_transaction_, label_query_, job.operation, job.package_number);
  ThrowIfTerminationRequested();
  ExportAndSave(job);
  ui_.CloseMainWindow();
  return true;
}

void LabelJob::ExportAndSave(const JobArguments& job) {
  UserInterfaceProgress progress(ui_);
  const LabelExport label_export{ansi_, settings_, progress, label_lines_};
  ExportLabelFile(label_export, label_query_.Rows(), job.label_file, job.scratch_file);
  SaveLabelFile(label_lines_, job.label_file);
  DisconnectDatabase(connection_);
  connection_transaction_.MakeInactive();
  // The job has completed: a forced end from here on (the window takes too
  // long to close) must end the process with the job's status, which only
  // the termination record can give it then.
  SetForcedEndStatus(kExitJobCompleted);
  ui_.CloseMainWindow();
}
