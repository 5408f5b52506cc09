#pragma once

#include <windows.h>

#include <cstdint>

// OutputFile keeps its handle in the int a POSIX descriptor takes. Windows
// handles are 32-bit values even in 64-bit processes, so that they can be
// passed between 32- and 64-bit programs truncated and sign-extended; and
// INVALID_HANDLE_VALUE becomes -1, the "none" of a descriptor.
inline int HandleToInt(HANDLE handle) {
  return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}
inline HANDLE IntToHandle(int value) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(value));
}
