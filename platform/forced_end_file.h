#pragma once

#include <string>

// The one file that a forced end of the process (termination.h) cuts to 0
// bytes, as OutputFile makes it known (OnForcedEnd in file.h). Each system's
// termination code keeps it and empties it. For OutputFile, and for the tests
// of the forced end itself.

/// The file's path, through which the forced end empties it while no
/// descriptor is set, unless another run holds it then; an empty path sets
/// none.
void SetForcedEndFile(const std::u16string& path);

/// The descriptor (on Windows the handle as its int, as OutputFile keeps it)
/// through which the forced end empties the file while this run has it open;
/// -1 for none. Safe in a signal handler, and allocates nothing.
void SetForcedEndDescriptor(int fd) noexcept;
