#pragma once

/// Settles the standard streams at process start, before anything opens a
/// file: a closed descriptor 0, 1 or 2 is held on the null device so that no
/// file or connection opened later takes its number (a closed standard output
/// then counts as none for OutputFile::StandardOutput), and a write to a pipe
/// whose reader has gone fails as a write error instead of ending the process.
void SettleStandardStreams();
