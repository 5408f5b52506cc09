#pragma once

#include <gtest/gtest.h>

#include <string>

#include "text/failure.h"

/// The message of the Failure that `action` throws, or a test failure.
template <typename Action>
std::u16string FailureText(Action action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.Message();
  }
  ADD_FAILURE() << "no Failure thrown";
  return {};
}
