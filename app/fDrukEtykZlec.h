#pragma once

#include <string>

#include "platform/user_interface.h"

/// The main window and its members. The window owns every member; all are
/// created with it and destroyed with it. Creating it loads what the job needs
/// and throws Failure when that cannot be had (start-up then ends).
class TfmDrukEtykZlec {
 public:
  TfmDrukEtykZlec(UserInterface& ui, std::u16string application_title);
  ~TfmDrukEtykZlec();
  TfmDrukEtykZlec(const TfmDrukEtykZlec&) = delete;
  TfmDrukEtykZlec& operator=(const TfmDrukEtykZlec&) = delete;

  /// The on-show handler: runs the job sequence once.
  void FormShow();
  /// "Wyjscie": closes the main window.
  void BitBtn1Click();

  /// True once the job sequence has run to its end.
  bool JobCompleted() const { return job_completed_; }

 private:
  UserInterface& ui_;
  std::u16string application_title_;
  bool job_completed_ = false;
};

/// The one main window, while the message loop runs.
extern TfmDrukEtykZlec* fmDrukEtykZlec;
