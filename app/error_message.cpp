/*
 * Turns a caught exception into error box text, closing it with a period by character code.
 */
#include "app/error_message.h"

#include "text/failure.h"

std::u16string WithPeriod(std::u16string text) {
  // "!" (U+0021) sorts below "." and stays bare; the empty test must precede back().
  if (!text.empty() && text.back() > u'.') text += u'.';
  return text;
}

std::u16string ErrorBoxText(std::exception_ptr failure) {
  return WithPeriod(FailureText(std::move(failure)));
}
