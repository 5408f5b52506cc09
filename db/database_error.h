#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "text/failure.h"

/// An error the database server (or the client library on its behalf) reported
/// through a status vector. The message is the interpreted status texts.
class ServerError : public Failure {
 public:
  ServerError(std::u16string message, int32_t sql_code, int64_t error_code)
      : Failure(std::move(message)), sql_code_(sql_code), error_code_(error_code) {}

  /// The SQLCODE of the status vector.
  int32_t SqlCode() const { return sql_code_; }
  /// The first error code of the status vector (such as 335544472).
  int64_t ErrorCode() const { return error_code_; }

 private:
  int32_t sql_code_;
  int64_t error_code_;
};

/// A check of the data-access layer itself failed, such as
/// "Cannot perform operation -- DB is not open".
class ClientError : public Failure {
 public:
  using Failure::Failure;
};

/// A value could not be converted, such as "''x'' is not a valid integer value".
class ConversionError : public Failure {
 public:
  using Failure::Failure;
};
