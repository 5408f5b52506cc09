/*
 * Keeps a failure's message as UTF-16 and, converted once, UTF-8.
 */
#include "platform/failure.h"

#include <utility>

#include "platform/utf.h"

Failure::Failure(std::u16string message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)) {}
