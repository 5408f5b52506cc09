#pragma once

#include <string>

/// A shared library loaded at run time. Owns the loaded library: the destructor
/// unloads it, so every address taken from it is valid only while it lives.
/// Neither copied nor moved: bound function tables point into it.
class DynamicLibrary {
 public:
  /// Loads the library by name (the system's search applies) or by path (on
  /// Windows its own folder is then searched first for the DLLs it needs);
  /// throws Failure with the system's text when it cannot be loaded.
  explicit DynamicLibrary(const std::string& name);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  /// The address of an exported symbol; throws Failure with the system's text
  /// for a symbol the library lacks.
  void* Symbol(const char* name) const;

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  void* handle_ = nullptr;
};
