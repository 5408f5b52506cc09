#pragma once

#include <windows.h>

#include <string>

// What the Windows file forms share. For platform/*_win32.cpp only.

/// CreateFileW with no sharing, so that the file is this handle's alone while
/// it is open; while another handle has it, tried again for the wait
/// (file_wait.h). Throws Failure "Cannot create file "<full path>". <system
/// text>": the sharing violation's text ("... being used by another process")
/// when it is still held after the wait. An empty path is no file at all.
HANDLE OpenUnshared(const std::u16string& path, DWORD access, DWORD disposition);

/// Cuts the file open on `handle` to 0 bytes; false when that fails. Allocates
/// nothing, so that the forced end may call it with the main thread stopped.
bool CutToEmpty(HANDLE handle) noexcept;
