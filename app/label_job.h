#pragma once

#include <string>

#include "app/exit_status.h"
#include "app/job_arguments.h"
#include "db/client_library.h"
#include "db/label_cursor.h"
#include "export/line_buffer.h"
#include "platform/format_settings.h"
#include "text/code_page.h"
#include "ui/user_interface.h"

/// The label job: attaches to the database, opens the label query, exports
/// and saves the label data file, detaches and closes the main window. Owns
/// the client library and the label file's lines; the connection, its two
/// transactions and the label query live for one run of the job. Creating it
/// loads the client library, reads the ANSI code page and the format
/// settings, and throws Failure when one cannot be had. `ui` must outlive it.
class LabelJob {
 public:
  LabelJob(UserInterface& ui, std::u16string application_title);
  LabelJob(const LabelJob&) = delete;
  LabelJob& operator=(const LabelJob&) = delete;

  /// Runs the job once, as the main window shows. A failure is shown in the
  /// error box and the window stays open. Returns kExitJobCompleted once the
  /// label file is saved and the connection detached, else kExitJobFailed.
  ExitStatus Run(const JobArguments& arguments);

 private:
  // Throws the failure of any step; returns false when the attach was refused
  // (and the refusal shown).
  bool Attempt(const JobArguments& arguments);
  // The export and the save, from the open label query.
  void ExportAndSave(RowSource& rows, const JobArguments& job);

  UserInterface& ui_;
  const std::u16string application_title_;
  const CodePage& ansi_;
  const FormatSettings settings_;
  ClientLibrary client_library_;
  LineBuffer label_lines_;
};
