// GoogleTest's own configuration hook (its gtest-port.h includes this file),
// for the Windows test programs: GoogleTest without its thread-safe form.
//
// In that form GoogleTest, on Windows, starts a thread of its own the first
// time a thread keeps a thread-local value (SCOPED_TRACE's stack, any failed
// check's report), to learn when that thread ends. Under qemu-i386, where a
// process's threads share one descriptor table, a second thread's
// thread-local storage replaces the first one's the next time a signal comes
// (docs/testing.md); so every test program runs one thread, as the program
// itself does until it is asked to end.
//
// The death tests' handle owner is declared by GoogleTest in its thread-safe
// form only, and they need it in either form: it is given here.
#ifndef GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_
#define GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_

#define GTEST_IS_THREADSAFE 0

// <windows.h> declares it alike; it is left out of GoogleTest's headers.
extern "C" __declspec(dllimport) int __stdcall CloseHandle(void* handle);

namespace testing {
namespace internal {

// Owns a Windows handle and closes it.
class AutoHandle {
 public:
  typedef void* Handle;
  AutoHandle() : handle_(nullptr) {}
  explicit AutoHandle(Handle handle) : handle_(handle) {}
  ~AutoHandle() { Reset(); }
  AutoHandle(const AutoHandle&) = delete;
  AutoHandle& operator=(const AutoHandle&) = delete;

  Handle Get() const { return handle_; }
  void Reset() { Reset(nullptr); }
  void Reset(Handle handle) {
    if (handle == handle_) return;
    if (IsCloseable()) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  // Null and INVALID_HANDLE_VALUE are no handles.
  bool IsCloseable() const {
    return handle_ != nullptr && handle_ != reinterpret_cast<Handle>(-1);
  }

  Handle handle_;
};

}  // namespace internal
}  // namespace testing

#endif  // GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_
