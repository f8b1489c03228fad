// The sink registry on one thread: registration order, removal, copies, the
// fields of a record, and what a sink may do from inside its Write.
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/Logger.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingSink.h"
#include "SinkTestSupport.h"

namespace {

using ReZididAzi::CONFIG_FROM_FILE;
using ReZididAzi::Logger;
using ReZididAzi::LogSink;
using ReZididAzi::PriorityLevel;
using rztest::IsRegistered;
using rztest::IsSinkTestRecord;
using rztest::LogToSinks;
using rztest::RegisteredSinks;

using Journal = std::vector<std::string>;

// Writes "<name>:<message>" into a journal shared by several sinks, which
// shows the order in which the sinks were called. Copyable, so that the
// copy semantics of the base class can be seen.
class JournalSink : public LogSink {
 public:
  // The sink takes part from construction on, as the default constructor of the base registers it.
  // The journal is borrowed and has to outlive the sink.
  JournalSink(std::string name, Journal& journal) : mName(std::move(name)), mJournal(&journal) {}

  void Write(PriorityLevel, const char*, unsigned int, const char*, const char* category,
             const char* message) override {
    // Records of other categories are left out, so that the tests can compare the whole journal
    // with an exact list.
    if (IsSinkTestRecord(category)) mJournal->push_back(mName + ":" + message);
  }

  // A copy takes over the name as well. A name of its own makes any entry it wrote visible as a
  // wrong one.
  void Rename(std::string name) {
    mName = std::move(name);
  }

 private:
  std::string mName;
  // A pointer and not a reference: a reference member would delete the implicit copy assignment
  // that CopyAssignmentChangesNothing uses.
  Journal* mJournal;
};

// Runs an action from inside Write on the first record of the test's
// category, then writes into the journal like JournalSink.
class ActingSink : public LogSink {
 public:
  // An empty action, passed as nullptr, gives a sink that only writes into the journal.
  ActingSink(std::string name, Journal& journal, std::function<void()> action)
      : mName(std::move(name)), mJournal(journal), mAction(std::move(action)) {}

  using LogSink::Unregister;

  void Write(PriorityLevel, const char*, unsigned int, const char*, const char* category,
             const char* message) override {
    if (!IsSinkTestRecord(category)) return;
    // The entry is made before the action runs, since the sink may no longer exist afterwards.
    mJournal.push_back(mName + ":" + message);
    if (!mAction) return;
    // The action may destroy this object: nothing of it is touched after.
    const std::function<void()> action = std::move(mAction);
    // A moved-from std::function has an unspecified value, so it is emptied by hand. That makes
    // the action run once: on the record "two" the check above returns early. It has to happen
    // before the call, while the object is certain to exist.
    mAction = nullptr;
    // The callable lives in a local variable, so it stays valid while it runs even if it destroys
    // the sink and mAction with it.
    action();
  }

 private:
  std::string mName;
  Journal& mJournal;
  std::function<void()> mAction;
};

TEST(LogSinkRegistry, GetSinksGivesTheRegistryAndItsMutex) {
  // The call comes before the static members are read, because the registry is created lazily. The
  // second call below has to give the same list and not a new one.
  std::list<LogSink*>* const sinks = LogSink::GetSinks();
  ASSERT_NE(sinks, nullptr);
  EXPECT_EQ(sinks, LogSink::sLogSinks);
  EXPECT_NE(LogSink::sLogSinksMutex, nullptr);
  EXPECT_EQ(LogSink::GetSinks(), sinks);
}

TEST(LogSinkRegistry, SinksReceiveEachRecordInRegistrationOrder) {
  Journal journal;
  JournalSink a("A", journal);
  // On the heap, so that B can end while A stays registered.
  auto b = std::make_unique<JournalSink>("B", journal);
  LogToSinks("one");
  EXPECT_EQ(journal, (Journal{"A:one", "B:one"}));

  b.reset();
  LogToSinks("two");
  EXPECT_EQ(journal, (Journal{"A:one", "B:one", "A:two"}));
}

TEST(LogSinkRegistry, ListShowsRegisteredSinksInOrder) {
  Journal journal;
  JournalSink a("A", journal);
  auto b = std::make_unique<JournalSink>("B", journal);
  JournalSink c("C", journal);
  // Only the sinks of this test are kept, in list order, so a sink registered elsewhere in the
  // process does not disturb the comparison.
  std::vector<const LogSink*> mine;
  for (const LogSink* sink : RegisteredSinks()) {
    if (sink == &a || sink == b.get() || sink == &c) mine.push_back(sink);
  }
  EXPECT_EQ(mine, (std::vector<const LogSink*>{&a, b.get(), &c}));

  // The address is saved first, as b.get() is null after the reset and could no longer be looked
  // up.
  const LogSink* const removed = b.get();
  b.reset();
  EXPECT_FALSE(IsRegistered(removed));
  EXPECT_TRUE(IsRegistered(&a));
  EXPECT_TRUE(IsRegistered(&c));
}

TEST(LogSinkRegistry, CopyReceivesNothingAndItsEndKeepsTheOriginal) {
  Journal journal;
  JournalSink original("original", journal);
  {
    // The inner scope ends the copy before "two" is logged. Were its destructor to take the
    // original out of the registry, "original:two" would be missing.
    JournalSink copy(original);
    copy.Rename("copy");
    EXPECT_FALSE(IsRegistered(&copy));
    LogToSinks("one");
  }
  EXPECT_TRUE(IsRegistered(&original));
  LogToSinks("two");
  EXPECT_EQ(journal, (Journal{"original:one", "original:two"}));
}

TEST(LogSinkRegistry, CopyAssignmentChangesNothing) {
  Journal journal;
  JournalSink a("A", journal);
  JournalSink b("B", journal);
  // Copying is how a JournalSink comes to be unregistered here, as its other constructor registers
  // it.
  JournalSink unregistered(a);
  unregistered.Rename("U");

  a = b;  // JournalSink's members are copied; the registry stays as it is
  unregistered = b;
  // The assignments also copied the names, so both targets are called "B" by now. With the names
  // restored, "A:one" proves that a itself was called, and an entry starting with "U" would betray
  // the unregistered sink.
  a.Rename("A");
  unregistered.Rename("U");
  EXPECT_TRUE(IsRegistered(&a));
  EXPECT_TRUE(IsRegistered(&b));
  EXPECT_FALSE(IsRegistered(&unregistered));
  LogToSinks("one");
  EXPECT_EQ(journal, (Journal{"A:one", "B:one"}));
}

TEST(LogSinkRegistry, EveryFieldOfTheRecordArrives) {
  rztest::RecordingSink sink;
  const Logger logger(rztest::kSinkCategory, CONFIG_FROM_FILE);
  // The file, line and function are invented values, passed on as they are, while the message
  // arrives formatted: 42 and "text" give "value 42 and text". LogResult takes no level; the sink
  // sees PRIORITY_ERROR.
  static_cast<void>(logger.LogResult(ReZididAzi::STATE_ERROR, "src/some/File.cpp", 1234,
                                     "ReZididAzi::Some::Function", "value %d and %s", 42, "text"));
  const std::vector<rztest::LogRecord> records = sink.WithMessage("value 42 and text");
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0].level, ReZididAzi::PRIORITY_ERROR);
  EXPECT_EQ(records[0].file, "src/some/File.cpp");
  EXPECT_EQ(records[0].line, 1234U);
  EXPECT_EQ(records[0].function, "ReZididAzi::Some::Function");
  EXPECT_EQ(records[0].category, rztest::kSinkCategory);
}

TEST(LogSinkRegistry, LogResultReachesEverySinkAtErrorAlsoWhenInert) {
  rztest::RecordingSink first;
  rztest::RecordingSink second;
  const Logger logger(rztest::kSinkCategory, CONFIG_FROM_FILE);
  static_cast<void>(logger.LogResult(ReZididAzi::TIMEOUT, __FILE__, __LINE__, "Test", "failed"));
  // The list holds addresses because an initializer list copies its elements, and the records are
  // in the original sinks.
  for (const rztest::RecordingSink* sink : {&first, &second}) {
    const std::vector<rztest::LogRecord> records = sink->WithMessage("failed");
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].level, ReZididAzi::PRIORITY_ERROR);
  }
}

TEST(LogSinkRegistry, LogOnAnInertLoggerReachesNoSink) {
  rztest::RecordingSink sink;
  const Logger logger(rztest::kSinkCategory, CONFIG_FROM_FILE);
  // The case needs an inert logger. Where a configuration enables the category, the record would
  // rightly arrive, so the test is skipped.
  if (logger.IsPriorityEnabled(ReZididAzi::PRIORITY_ERROR)) GTEST_SKIP() << "logging is on here";
  logger.Log(ReZididAzi::PRIORITY_ERROR, __FILE__, __LINE__, "Test", "%s", "dropped");
  EXPECT_TRUE(sink.WithMessage("dropped").empty());
}

TEST(LogSinkRegistry, DeferredRegistrationStartsAtRegisterAndEndsAtUnregister) {
  class Deferred : public LogSink {
   public:
    // The DeferRegistration tag selects the base constructor that leaves the sink out of the
    // registry until Register is called.
    explicit Deferred(Journal& journal) : LogSink(DeferRegistration{}), mJournal(journal) {}
    void Write(PriorityLevel, const char*, unsigned int, const char*, const char* category,
               const char* message) override {
      if (IsSinkTestRecord(category)) mJournal.push_back(std::string("D:") + message);
    }
    using LogSink::Register;
    using LogSink::Unregister;

   private:
    Journal& mJournal;
  };

  Journal journal;
  Deferred deferred(journal);
  EXPECT_FALSE(IsRegistered(&deferred));
  LogToSinks("before");
  deferred.Register();
  // The second call adds no second entry: "D:registered" appears once in the journal. The second
  // Unregister below is likewise without effect.
  deferred.Register();
  // Registered after D, so the journal shows D before L now, and L before D once D has left and
  // come back.
  JournalSink later("L", journal);
  LogToSinks("registered");
  deferred.Unregister();
  deferred.Unregister();
  LogToSinks("unregistered");
  deferred.Register();  // back at the end of the list
  LogToSinks("again");
  EXPECT_EQ(journal,
            (Journal{"D:registered", "L:registered", "L:unregistered", "L:again", "D:again"}));
}

// What a sink may do from inside its own Write. Sinks A, B and C are
// registered in that order; on the first record A runs the case's action.
// Then a second record follows.
struct Scene {
  // Declared first and so destroyed last: the sinks below hold references to the journal.
  Journal journal;
  std::unique_ptr<ActingSink> a;
  std::unique_ptr<ActingSink> b;
  std::unique_ptr<ActingSink> c;
  // Keeps a sink made by an action alive beyond that action, so that it is there for the second
  // record.
  std::unique_ptr<LogSink> spawned;
};

struct InsideWriteCase {
  const char* name;
  // A plain function pointer, which lambdas without captures convert to. The action therefore gets
  // all it works on through the scene.
  void (*action)(Scene& scene);
  Journal expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const InsideWriteCase& tested, std::ostream* out) {
  *out << tested.name;
}

class LogSinkInsideWrite : public testing::TestWithParam<InsideWriteCase> {};

TEST_P(LogSinkInsideWrite, KeepsTheRegistrySound) {
  Scene scene;
  const auto action = GetParam().action;
  // The scene is captured by reference because B and C do not exist yet. The action looks at them
  // only when "one" is dispatched, after all three are in place.
  scene.a = std::make_unique<ActingSink>("A", scene.journal, [&scene, action] { action(scene); });
  scene.b = std::make_unique<ActingSink>("B", scene.journal, nullptr);
  scene.c = std::make_unique<ActingSink>("C", scene.journal, nullptr);
  LogToSinks("one");
  LogToSinks("two");
  EXPECT_EQ(scene.journal, GetParam().expected);
}

// In DestroysTheNextSink, A writes "A:one" and destroys B before B's turn, so "B:one" is missing
// while C is still called. In DestroysItself, A's entry for "one" stays, and B and C get both
// records.
INSTANTIATE_TEST_SUITE_P(
    Actions, LogSinkInsideWrite,
    testing::Values(InsideWriteCase{"DestroysItself",
                                    [](Scene& scene) { scene.a.reset(); },
                                    {"A:one", "B:one", "C:one", "B:two", "C:two"}},
                    InsideWriteCase{"DestroysTheNextSink",
                                    [](Scene& scene) { scene.b.reset(); },
                                    {"A:one", "C:one", "A:two", "C:two"}},
                    InsideWriteCase{"UnregistersItself",
                                    [](Scene& scene) { scene.a->Unregister(); },
                                    {"A:one", "B:one", "C:one", "B:two", "C:two"}},
                    InsideWriteCase{
                        "RegistersASink",
                        [](Scene& scene) {
                          // N joins at the end of the list while "one" is being dispatched. It
                          // does not get that record, and for "two" it comes after C.
                          scene.spawned = std::make_unique<JournalSink>("N", scene.journal);
                        },
                        {"A:one", "B:one", "C:one", "A:two", "B:two", "C:two", "N:two"}},
                    // Against the rules; the nested record reaches no sink, so nothing
                    // loops, and the next record is dispatched as usual.
                    InsideWriteCase{"LogsThroughALogger",
                                    [](Scene&) { LogToSinks("nested"); },
                                    {"A:one", "B:one", "C:one", "A:two", "B:two", "C:two"}}),
    [](const testing::TestParamInfo<InsideWriteCase>& tested) { return tested.param.name; });

TEST(LogSinkRegistry, WriteThatThrowsCostsTheOtherSinksNothing) {
  class Throwing : public LogSink {
   public:
    void Write(PriorityLevel, const char*, unsigned int, const char*, const char* category,
               const char*) override {
      if (IsSinkTestRecord(category)) throw std::runtime_error("sink failed");
    }
  };
  Journal journal;
  // Registered before B, so the exception is thrown before B's turn and "B:one" shows that the
  // dispatch went on.
  auto throwing = std::make_unique<Throwing>();
  JournalSink after("B", journal);
  // The exception does not reach the code that logs either.
  EXPECT_NO_THROW(LogToSinks("one"));
  throwing.reset();
  LogToSinks("two");
  EXPECT_EQ(journal, (Journal{"B:one", "B:two"}));
}

}  // namespace
