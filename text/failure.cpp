/*
 * Turns a caught exception into the text to show, walking nested exceptions from the outermost
 * inwards and keeping the deepest message that is not empty.
 */
#include "text/failure.h"

#include <new>
#include <utility>

#include "text/utf.h"

// Converts message_, not the moved-from parameter, which works because message_ is declared before
// utf8_.
Failure::Failure(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

namespace {

std::u16string MessageOf(const std::exception& failure) {
  if (const auto* own = dynamic_cast<const Failure*>(&failure)) return own->Message();
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return u"Out of memory";
  return FromUtf8(failure.what());
}

// The innermost non-empty message of a failure and the ones it wraps.
std::u16string InnermostMessage(const std::exception& failure) {
  std::u16string message = MessageOf(failure);
  try {
    std::rethrow_if_nested(failure);
  } catch (const std::exception& inner) {
    std::u16string inner_message = InnermostMessage(inner);
    // An empty inner text leaves the outer one standing: "open" wrapping "" gives "open".
    if (!inner_message.empty()) message = std::move(inner_message);
  } catch (...) {
  }
  return message;
}

}  // namespace

std::u16string FailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return InnermostMessage(error);
  } catch (...) {
    return u"Unknown failure";
  }
}
