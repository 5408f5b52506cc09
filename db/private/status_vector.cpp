#include "db/private/status_vector.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

// The longest text one interpreted status item can give.
constexpr unsigned int kMessageBufferBytes = 20480;

}  // namespace

bool StatusVector::Holds(ISC_STATUS code) const {
  // Items are a kind followed by one argument; a kind of isc_arg_cstring has two.
  for (size_t i = 0; i + 1 < ISC_STATUS_LENGTH && vector_[i] != isc_arg_end;) {
    const ISC_STATUS kind = vector_[i];
    if (kind == isc_arg_gds && vector_[i + 1] == code) return true;
    i += kind == isc_arg_cstring ? 3 : 2;
  }
  return false;
}

ServerError MakeServerError(const ClientFunctions& api, const CodePage& code_page,
                            const StatusVector& status) {
  const int32_t sql_code = api.isc_sqlcode(status.Get());
  const int64_t error_code = status.Get()[0] == isc_arg_gds ? status.Get()[1] : 0;

  // fb_interpret is isc_interprete with the buffer's size passed in: the
  // older call writes into a buffer whose size it is never told.
  std::u16string message;
  std::array<ISC_SCHAR, kMessageBufferBytes> buffer{};
  const ISC_STATUS* cursor = status.Get();
  for (;;) {
    const ISC_LONG length = api.fb_interpret(buffer.data(), kMessageBufferBytes, &cursor);
    if (length <= 0) break;
    if (!message.empty() && message.back() != u'\n') message += u"\r\n";
    const size_t bytes = std::min(static_cast<size_t>(length), buffer.size());
    code_page.DecodeAppend(std::string_view(buffer.data(), bytes), message);
  }
  if (!message.empty() && message.back() == u'.') message.pop_back();
  return ServerError(std::move(message), sql_code, error_code);
}
