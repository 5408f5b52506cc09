/*
 * Moves the message into the Failure base and keeps both codes.
 */
#include "db/database_error.h"

#include <utility>

ServerError::ServerError(std::u16string message, int32_t sql_code, int64_t error_code)
    : Failure(std::move(message)), sql_code_(sql_code), error_code_(error_code) {}
