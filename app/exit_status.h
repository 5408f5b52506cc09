#pragma once

/// The process's exit status, which the calling program reads.
enum ExitStatus {
  kExitJobCompleted = 0,
  kExitStartupFailed = 1,
  kExitJobFailed = 2,
};
