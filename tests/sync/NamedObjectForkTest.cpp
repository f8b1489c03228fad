// After fork without exec, parent and child each hold the named objects the
// parent had open: whichever closes first, the name lives on for the other.
#include <ReZididAzi/Event.h>
#include <ReZididAzi/Mutex.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "NamedMutexSupport.h"

namespace {

using ReZididAzi::Mutex;
using ReZididAzi::Semaphore;
using rztest::SharedFileOf;

// A child made by fork that, at each Step, runs its next step and answers.
class ForkedChild {
 public:
  explicit ForkedChild(std::function<void()> close) {
    if (pipe(mGo) != 0 || pipe(mDone) != 0) return;
    mPid = fork();
    if (mPid != 0) return;
    AwaitGo();
    close();
    Answer();
    AwaitGo();
    _exit(0);
  }
  ~ForkedChild() {
    for (const int fd : {mGo[0], mGo[1], mDone[0], mDone[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  bool Started() const {
    return mPid > 0;
  }
  // The child closes its objects.
  bool CloseThere() {
    return Tell() && AwaitAnswer();
  }
  // The child ends; its exit status.
  int End() {
    Tell();
    int status = -1;
    waitpid(mPid, &status, 0);
    return status;
  }

 private:
  bool Tell() {
    return write(mGo[1], "g", 1) == 1;
  }
  bool AwaitAnswer() {
    char byte = 0;
    return read(mDone[0], &byte, 1) == 1;
  }
  void AwaitGo() {
    char byte = 0;
    if (read(mGo[0], &byte, 1) != 1) _exit(3);
  }
  void Answer() {
    if (write(mDone[1], "d", 1) != 1) _exit(4);
  }

  int mGo[2] = {-1, -1};
  int mDone[2] = {-1, -1};
  pid_t mPid = -1;
};

// One kind of named object: open it anew, and tell whether an opening
// joined an object that exists.
struct Kind {
  const char* label;
  std::function<std::shared_ptr<void>(const std::string&)> open;
  std::function<bool(const std::string&)> joinsExisting;
};

void PrintTo(const Kind& kind, std::ostream* out) {
  *out << kind.label;
}

const Kind kKinds[] = {
    {"Mutex",
     [](const std::string& name) -> std::shared_ptr<void> {
       return std::make_shared<Mutex>(nullptr, name.c_str());
     },
     [](const std::string& name) {
       bool created = true;
       const Mutex probe(&created, name.c_str());
       return probe.IsValid() && !created;
     }},
    // The first opening leaves the count at 0; a new object would start at 1.
    {"Semaphore",
     [](const std::string& name) -> std::shared_ptr<void> {
       std::string text = name;
       return std::make_shared<Semaphore>(0, 1, text.data());
     },
     [](const std::string& name) {
       std::string text = name;
       Semaphore probe(1, 1, text.data());
       return probe.IsValid() && probe.Wait_ms(0).GetCode() == ReZididAzi::TIMEOUT;
     }},
};

class NamedObjectFork : public ::testing::TestWithParam<Kind> {
 protected:
  std::string Name(const char* closer) const {
    return std::string("rztest.fork.") + GetParam().label + "." + closer + "." +
           std::to_string(getpid());
  }
};

TEST_P(NamedObjectFork, ParentClosingFirstLeavesTheChildItsObject) {
  const std::string name = Name("parent");
  std::shared_ptr<void> object = GetParam().open(name);
  ForkedChild child([&object] { object.reset(); });
  ASSERT_TRUE(child.Started());
  object.reset();
  EXPECT_TRUE(std::filesystem::exists(SharedFileOf(name))) << "the child still holds it";
  EXPECT_TRUE(GetParam().joinsExisting(name));
  ASSERT_TRUE(child.CloseThere());
  EXPECT_FALSE(std::filesystem::exists(SharedFileOf(name))) << "the child was the last holder";
  EXPECT_EQ(child.End(), 0);
}

TEST_P(NamedObjectFork, ChildClosingFirstLeavesTheParentItsObject) {
  const std::string name = Name("child");
  std::shared_ptr<void> object = GetParam().open(name);
  ForkedChild child([&object] { object.reset(); });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.CloseThere());
  EXPECT_TRUE(std::filesystem::exists(SharedFileOf(name))) << "the parent still holds it";
  EXPECT_TRUE(GetParam().joinsExisting(name));
  object.reset();
  EXPECT_FALSE(std::filesystem::exists(SharedFileOf(name))) << "the parent was the last holder";
  EXPECT_EQ(child.End(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NamedObjectFork, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& kind) {
                           return std::string(kind.param.label);
                         });

}  // namespace
