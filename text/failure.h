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
