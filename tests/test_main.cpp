#include <gtest/gtest.h>

#include "platform/leak_check.h"

// The leak check runs before the exit handlers, while the client library's
// threads are still parked (see CheckForLeaksNow).
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  CheckForLeaksNow();
  return status;
}
