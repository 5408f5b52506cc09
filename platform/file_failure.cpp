/*
 * Builds the text of a failed file call, with the file named by its full path, and throws it.
 */
#include "platform/file_failure.h"

#include <utility>

#include "platform/file.h"
#include "text/failure.h"

void ThrowFileFailure(const char16_t* what, const std::u16string& path,
                      const std::u16string& system_text) {
  std::u16string message(what);
  message.append(u"\"").append(FullPath(path)).append(u"\". ").append(system_text);
  throw Failure(std::move(message));
}
