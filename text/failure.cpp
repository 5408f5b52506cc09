#include "text/failure.h"

#include <utility>

#include "text/utf.h"

Failure::Failure(std::u16string message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)) {}
