#pragma once

#include <exception>
#include <string>

/// A failure that carries the system's message text. The text is UTF-16, as every
/// text inside the program; what() gives the same text as UTF-8 for logs and tools.
class Failure : public std::exception {
 public:
  explicit Failure(std::u16string message);

  /// The message exactly as the user is to see it.
  const std::u16string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::u16string message_;
  std::string utf8_;
};

/// The text of any failure, as every place that shows or prints one gives it:
/// the innermost non-empty message of a chain of nested failures; for a
/// Failure its Message(), for std::bad_alloc "Out of memory", for another
/// std::exception its what() read as UTF-8, and "Unknown failure" for what is
/// no std::exception.
std::u16string FailureText(std::exception_ptr failure);
