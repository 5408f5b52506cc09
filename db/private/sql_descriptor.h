#pragma once

// Private to the data layer: the client API's statement description.

#include <cstddef>
#include <memory>
#include <new>

#include "db/private/client_api.h"

/// An XSQLDA with room for a number of columns. The C layout declares one
/// column and is allocated longer, so columns are reached by pointer. Owns its
/// storage; Allocate drops what the descriptor held.
class SqlDescriptor {
 public:
  explicit SqlDescriptor(int room) { Allocate(room); }

  void Allocate(int room) {
    const size_t bytes = sizeof(XSQLDA) + static_cast<size_t>(room - 1) * sizeof(XSQLVAR);
    storage_ = std::make_unique<std::byte[]>(bytes);
    descriptor_ = new (storage_.get()) XSQLDA{};
    descriptor_->version = SQLDA_VERSION1;
    descriptor_->sqln = static_cast<ISC_SHORT>(room);
  }

  XSQLDA* Get() const { return descriptor_; }
  int Room() const { return descriptor_->sqln; }
  int Count() const { return descriptor_->sqld; }
  XSQLVAR& Var(int index) const { return *(&descriptor_->sqlvar[0] + index); }

 private:
  std::unique_ptr<std::byte[]> storage_;
  XSQLDA* descriptor_ = nullptr;
};
