#pragma once

#include <string>

#include "db/client_library.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "export/cyrillic_recovery.h"
#include "export/line_buffer.h"
#include "text/code_page.h"
#include "platform/format_settings.h"
#include "ui/user_interface.h"

/// The main window and its members. The window owns every member: all are
/// created with it and destroyed with it; the connection owns its
/// transactions, the read transaction its query, and the connection ends
/// before the client library. Creating it loads the client library, reads the
/// ANSI code page and the format settings, and throws Failure when one cannot
/// be had.
class TfmDrukEtykZlec {
 public:
  TfmDrukEtykZlec(UserInterface& ui, std::u16string application_title);
  /// Closes the query, commits every open transaction and detaches.
  ~TfmDrukEtykZlec();
  TfmDrukEtykZlec(const TfmDrukEtykZlec&) = delete;
  TfmDrukEtykZlec& operator=(const TfmDrukEtykZlec&) = delete;

  /// The on-show handler: runs the job sequence once. A failure is shown in the
  /// error box and the window stays open.
  void FormShow();
  /// "Wyjscie": closes the main window.
  void BitBtn1Click();
  /// The finishing step: export, save, detach, close.
  void BitBtn2Click();

  /// True once the job sequence has run to its end.
  bool JobCompleted() const;

 private:
  void RunJob();

  UserInterface& ui_;
  const std::u16string application_title_;
  const CodePage& ansi_;
  const FormatSettings settings_;
  ClientLibrary client_library_;

 public:
  // Members in the order the window declares them; the hidden panels, buttons
  // and the grid have no part here.
  Database IBDatabaseMERO;
  Transaction& IBTransactionMERO;
  Transaction& IBTR1;
  Query& IBQuery1;
  LineBuffer Memo1;
  TextBuffer Memo2;
};

/// The one main window, while the message loop runs.
extern TfmDrukEtykZlec* fmDrukEtykZlec;
