// Asserting the records that the OS queries write on "ReZididAzi".
#ifndef REZIDIDAZI_TESTS_OS_EXPECTRECORDS_H
#define REZIDIDAZI_TESTS_OS_EXPECTRECORDS_H

#include <ReZididAzi/Logger.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSink.h"

namespace rztest {

struct Expected {
  ReZididAzi::PriorityLevel level;
  std::string message;
};

// The records on "ReZididAzi" match `expected` in order, each from `function`.
inline void ExpectRecords(const RecordingSink& sink, const std::string& function,
                          const std::vector<Expected>& expected) {
  std::vector<LogRecord> records;
  for (const LogRecord& record : sink.Records()) {
    if (record.category == "ReZididAzi") records.push_back(record);
  }
  ASSERT_EQ(records.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(records[i].level, expected[i].level) << i;
    EXPECT_EQ(records[i].message, expected[i].message) << i;
    EXPECT_EQ(records[i].function, function) << i;
    EXPECT_GT(records[i].line, 0u) << i;
  }
}

}  // namespace rztest

#endif
