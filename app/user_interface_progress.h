#pragma once

#include "export/export_progress.h"
#include "ui/user_interface.h"

/// An export's progress on the user interface: the busy cursor while it runs,
/// and between rows the look whether the display still stands. `ui` must
/// outlive it.
class UserInterfaceProgress final : public ExportProgress {
 public:
  explicit UserInterfaceProgress(UserInterface& ui) : ui_(ui) {}

  void SetBusy(bool busy) override { ui_.SetBusyCursor(busy); }
  void CheckBetweenRows() override { ui_.CheckDisplayConnection(); }

 private:
  UserInterface& ui_;
};
