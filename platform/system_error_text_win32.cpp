#include "platform/system_error_text_win32.h"

#include <windows.h>

#include "platform/wide_string_win32.h"
#include "text/utf.h"

std::u16string SystemErrorText(unsigned long error) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text;
  if (length > 0 && buffer != nullptr) text = FromWide(buffer, length);
  if (buffer != nullptr) LocalFree(buffer);
  // The system's texts end with CR LF; the period before it is the system's own.
  while (!text.empty() && text.back() <= u' ') text.pop_back();
  if (text.empty()) text = u"Error " + FromUtf8(std::to_string(error));
  return text;
}
