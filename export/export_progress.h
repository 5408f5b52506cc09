#pragma once

/// What an export tells while it runs, for whoever shows it to the user: that
/// it is busy, and a moment between rows for a look outside. The export knows
/// no window; the job gives it one of these.
class ExportProgress {
 public:
  virtual ~ExportProgress() = default;

  /// Busy from the label file's creation until the export ends, whether it
  /// succeeds or fails.
  virtual void SetBusy(bool busy) = 0;

  /// Called between rows, every thousand rows or so: cheap, and it may ask the
  /// process to end (RequestTermination), which fails the export before the
  /// next row.
  virtual void CheckBetweenRows() = 0;
};
