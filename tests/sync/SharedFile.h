// Where a named lock's shared-memory object lives in the shared folder.
#ifndef REZIDIDAZI_TESTS_SYNC_SHAREDFILE_H
#define REZIDIDAZI_TESTS_SYNC_SHAREDFILE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/posix/SharedObjectName.h"

namespace rztest {

inline std::filesystem::path SharedFileOf(const std::string& name) {
  char mapped[ReZididAzi::platform::kSharedNameCapacity];
  EXPECT_TRUE(ReZididAzi::platform::MapSharedObjectName(name.c_str(), geteuid(), mapped));
  return std::filesystem::path("/dev/shm") / (mapped + 1);
}

}  // namespace rztest

#endif
