#pragma once

#include <string>

/// Throws Failure "<what>"<full path>". <system text>", as every failed file
/// call reads on every system; `system_text` is the system's own for the
/// error (strerror, FormatMessageW). For the file forms in platform/.
[[noreturn]] void ThrowFileFailure(const char16_t* what, const std::u16string& path,
                                   const std::u16string& system_text);
