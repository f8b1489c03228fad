/* The C interface, from C: one program, built by gcc against the Linux
 * library, by MinGW against the DLL, and by clang-cl for the MSVC ABI
 * against an import library of the DLL. Its one argument names the family
 * to check; it prints every failed check and exits 1 when one failed.
 *
 * The program uses only what every C runtime has, and the library itself
 * for threads, waits and sleeps. */
#include <ReZididAzi/c/ReZididAzi.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* ---- Checks ---- */

static int gFailures;

/* Counts and goes on, so one run reports all its failures. The counter is a plain int without a
   lock: callbacks on library threads store what they saw, and the test's own thread checks it
   afterwards. */
static void Fail(const char* file, int line, const char* what) {
  printf("FAILED %s:%d: %s\n", file, line, what);
  ++gFailures;
}

/* Both arms are void expressions, so the macro is a single expression and can stand under an if
   without braces. */
#define CHECK(condition) ((condition) ? (void)0 : Fail(__FILE__, __LINE__, #condition))

/* Receives the finished result and prints both codes by name and number, because several numbers
   can share one name, such as 0x10003 and BAD_ADDRESS's own value. */
static void CheckCode(const char* file, int line, const char* what, rz_result got,
                      rz_result expected) {
  if (got == expected) return;
  printf("FAILED %s:%d: %s gave %s (0x%x), expected %s (0x%x)\n", file, line, what,
         rz_result_name(got), got, rz_result_name(expected), expected);
  ++gFailures;
}

/* The call is quoted once as text and evaluated once as an argument. That matters because many of
   the calls create, free or wait; naming the parameter a second time in the expansion would run
   them again. */
#define CHECK_CODE(call, expected) CheckCode(__FILE__, __LINE__, #call, (call), (expected))

#ifdef _WIN32
static const char kSeparator[] = "\\";
#else
static const char kSeparator[] = "/";
#endif

/* A null text counts as not containing the part, so a missing string fails a check instead of
   crashing in strstr. */
static int Contains(const char* text, const char* part) {
  return text != NULL && strstr(text, part) != NULL;
}

/* The calling thread's last description. */
static const char* LastDescription(void) {
  /* One buffer for all calls: the returned text holds until the next call overwrites it, so two
     descriptions cannot be compared through two returned pointers. Its 1024 bytes also hold the
     longest description CheckLongMessage expects, 1023 bytes and the terminator. */
  static char text[1024];
  /* A description that cannot be read becomes the empty string, so no check sees the text of an
     earlier call. */
  if (rz_last_result_description(text, sizeof text, NULL) != RZ_OK) text[0] = '\0';
  return text;
}

/* Waits for an event that a library thread sets, at most five seconds: a
 * callback that never comes fails the check instead of hanging. */
static rz_result AwaitEvent(rz_event* event) {
  /* On an event with automatic reset a successful wait also uses up the signal, so the next wait
     needs a new set. */
  return rz_event_wait(event, 5000);
}

/* A counter shared with callbacks on library threads, under a library mutex. */
typedef struct {
  /* Owned by the Counter: made in CounterOpen and freed in CounterClose. */
  rz_mutex* lock;
  int count;
  /* The thread that counted last, which tells the tests where a callback ran. */
  unsigned int threadId;
} Counter;

/* Has to run before a callback can see the counter: the plain fields are set without the lock,
   which does not exist until the last line. */
static void CounterOpen(Counter* counter) {
  counter->count = 0;
  counter->threadId = 0;
  CHECK_CODE(rz_mutex_create(NULL, NULL, &counter->lock), RZ_OK);
}

/* Returns the count this very call reached, read before the lock is given back. Overlapping
   callers therefore get different numbers, and Tick relies on that to have one call see 3. */
static int CounterAdd(Counter* counter) {
  int now;
  rz_mutex_wait(counter->lock, RZ_INFINITE);
  now = ++counter->count;
  counter->threadId = rz_thread_current_id();
  rz_mutex_release(counter->lock);
  return now;
}

/* Taking the lock also orders memory: what a callback wrote before its CounterAdd is visible to a
   thread that has read the new count here. */
static int CounterRead(Counter* counter) {
  int now;
  rz_mutex_wait(counter->lock, RZ_INFINITE);
  now = counter->count;
  rz_mutex_release(counter->lock);
  return now;
}

/* The sinks, threads and timers that use the counter must be freed first, since a late callback
   would wait on a freed mutex. */
static void CounterClose(Counter* counter) {
  CHECK_CODE(rz_mutex_free(counter->lock), RZ_OK);
}

/* ---- Result codes and the last result ---- */

static void CheckResult(void) {
  /* Besides the named codes the rows hold plain numbers: 0x10000 reads as OK, 0x10003 as
     BAD_ADDRESS and 259 as pending, while 0x29 has no name and still counts as a failure. */
  static const struct {
    rz_result code;
    const char* name;
    /* The expected answers are compared with ==, so the queries must return exactly 0 or 1. Both
       ok and pending count as success, and a row is either a success or a failure. */
    int ok, success, failure, pending;
  } kCodes[] = {
      {RZ_OK, "OK", 1, 1, 0, 0},
      {RZ_TIMEOUT, "TIMEOUT", 0, 0, 1, 0},
      {RZ_D3D_ERROR, "D3D_ERROR", 0, 0, 1, 0},
      {RZ_CANCEL, "CANCEL", 0, 0, 1, 0},
      {259, "Pending", 0, 1, 0, 1},
      {RZ_PENDING, "Pending", 0, 1, 0, 1},
      {0x10003, "BAD_ADDRESS", 0, 0, 1, 0},
      {0x10000, "OK", 1, 1, 0, 0},
      {0x29, "Unknown result code", 0, 0, 1, 0},
  };
  size_t i;
  /* Too short for the description read below, which contains the 13 characters of rz_mutex_wait,
     and long enough for the empty description at the end. */
  char text[8];
  size_t needed = 0;
  for (i = 0; i < sizeof kCodes / sizeof kCodes[0]; ++i) {
    const rz_result code = kCodes[i].code;
    CHECK(strcmp(rz_result_name(code), kCodes[i].name) == 0);
    CHECK(rz_result_is_ok(code) == kCodes[i].ok);
    CHECK(rz_result_is_success(code) == kCodes[i].success);
    CHECK(rz_result_is_failure(code) == kCodes[i].failure);
    CHECK(rz_result_is_pending(code) == kCodes[i].pending);
  }

  /* A caller mistake is the last result, with a description naming it. */
  CHECK_CODE(rz_mutex_wait(NULL, 0), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_last_result(), RZ_INVALID_ARGUMENT);
  /* The library found the mistake itself, so no operating-system code belongs to it. */
  CHECK(rz_last_result_os_code() == 0);
  CHECK(Contains(LastDescription(), "rz_mutex_wait"));
  CHECK(Contains(LastDescription(), "null"));

  /* The text-out rules, on the description: the size alone, too short,
   * exactly long enough. Reading it changes no last result. */
  CHECK_CODE(rz_last_result_description(NULL, 0, &needed), RZ_BUFFER_TOO_SMALL);
  /* The size asked for includes the terminating null. */
  CHECK(needed == strlen(LastDescription()) + 1);
  /* Filled with a visible letter so that the check for an empty string proves the failing call
     wrote the terminator itself. */
  memset(text, 'x', sizeof text);
  CHECK_CODE(rz_last_result_description(text, sizeof text, NULL), RZ_BUFFER_TOO_SMALL);
  CHECK(text[0] == '\0');
  /* A null buffer is a question for the size when its length is 0; with any other length it is a
     mistake. */
  CHECK_CODE(rz_last_result_description(NULL, 5, &needed), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_last_result(), RZ_INVALID_ARGUMENT);

  /* A success replaces it, without description. */
  CHECK_CODE(rz_lfsr_generate(NULL, 0, 1), RZ_OK);
  CHECK_CODE(rz_last_result(), RZ_OK);
  /* One byte is enough here, since an empty description needs just its terminator. */
  CHECK_CODE(rz_last_result_description(text, 1, &needed), RZ_OK);
  CHECK(needed == 1 && text[0] == '\0');
}

/* ---- Handles: every family refuses what is not one of its live handles ---- */

typedef rz_result (*MakeFunction)(void** handle);
/* The library's functions take typed handles, and calling them through a pointer to a function
   with void* parameters is undefined in C. The small wrappers below have exactly these signatures
   and cast the argument instead. */
typedef rz_result (*FreeFunction)(void* handle);
/* CheckHandles passes these functions nothing but values that must be refused: null, another
   family's handle, invented addresses and freed handles. What the call would do to a live object
   therefore plays no part in choosing it. */
typedef rz_result (*UseFunction)(void* handle);

/* MakeSink needs some callback, because a null one is refused, as CheckLogger shows. */
static void RZ_CALL IgnoreRecord(void* context, int level, const char* file, unsigned int line,
                                 const char* function, const char* category, const char* message) {
  (void)context, (void)level, (void)file, (void)line, (void)function, (void)category, (void)message;
}

/* The body of threads that CheckHandles and CheckText create and free without starting them, so
   freeing has no running body to wait for. */
static rz_result RZ_CALL ReturnAtOnce(rz_thread* thread, void* context) {
  (void)thread, (void)context;
  return RZ_OK;
}

/* MakeTimer's timers are not started in CheckHandles, so this is just a valid callback to create
   them with. */
static void RZ_CALL IgnoreTick(void* context) {
  (void)context;
}

/* Like the other Make wrappers it passes h on untouched, even when null, so that make(NULL)
   reaches the library's own check of its out parameter. */
static rz_result MakeLogger(void** h) {
  return rz_logger_create("CInterface", RZ_CONFIG_FROM_FILE, (rz_logger**)h);
}
static rz_result FreeLogger(void* h) {
  return rz_logger_free((rz_logger*)h);
}
static rz_result UseLogger(void* h) {
  return rz_logger_log((rz_logger*)h, RZ_PRIORITY_INFO, NULL, 0, NULL, "use");
}
static rz_result MakeSink(void** h) {
  return rz_log_sink_create(IgnoreRecord, NULL, (rz_log_sink**)h);
}
static rz_result FreeSink(void* h) {
  return rz_log_sink_free((rz_log_sink*)h);
}
static rz_result MakeMutex(void** h) {
  return rz_mutex_create(NULL, NULL, (rz_mutex**)h);
}
static rz_result FreeMutex(void* h) {
  return rz_mutex_free((rz_mutex*)h);
}
static rz_result UseMutex(void* h) {
  return rz_mutex_release((rz_mutex*)h);
}
static rz_result MakeEvent(void** h) {
  return rz_event_create(1, (rz_event**)h);
}
static rz_result FreeEvent(void* h) {
  return rz_event_free((rz_event*)h);
}
static rz_result UseEvent(void* h) {
  return rz_event_set((rz_event*)h);
}
static rz_result MakeSemaphore(void** h) {
  return rz_semaphore_create(0, 1, NULL, (rz_semaphore**)h);
}
static rz_result FreeSemaphore(void* h) {
  return rz_semaphore_free((rz_semaphore*)h);
}
static rz_result UseSemaphore(void* h) {
  return rz_semaphore_wait((rz_semaphore*)h, 0);
}
static rz_result MakeThread(void** h) {
  return rz_thread_create("CInterface", RZ_THREAD_PRIORITY_NORMAL, 0, ReturnAtOnce, NULL,
                          (rz_thread**)h);
}
static rz_result FreeThread(void* h) {
  return rz_thread_free((rz_thread*)h);
}
static rz_result UseThread(void* h) {
  return rz_thread_stop((rz_thread*)h);
}
static rz_result MakeTimer(void** h) {
  return rz_timer_create(10, 0, IgnoreTick, NULL, (rz_timer**)h);
}
static rz_result FreeTimer(void* h) {
  return rz_timer_free((rz_timer*)h);
}
static rz_result UseTimer(void* h) {
  return rz_timer_cancel((rz_timer*)h);
}
static rz_result MakeMd5(void** h) {
  return rz_md5_create((rz_md5**)h);
}
static rz_result FreeMd5(void* h) {
  return rz_md5_free((rz_md5*)h);
}
static rz_result UseMd5(void* h) {
  return rz_md5_init((rz_md5*)h);
}

/* Takes each family through the same life: refuse a null out parameter, create, refuse wrong
   handles, free, refuse the freed handle, create again and refuse the old handle once more. A new
   family needs its wrappers and a row in the table. */
static void CheckHandles(void) {
  static const struct {
    const char* family;
    MakeFunction make;
    FreeFunction free;
    /* Sinks have a null here, and the loop then skips the misuse checks but still tests a second
       free. */
    UseFunction use; /* null: the family has no call but free */
  } kFamilies[] = {
      {"logger", MakeLogger, FreeLogger, UseLogger},
      {"log sink", MakeSink, FreeSink, NULL},
      {"mutex", MakeMutex, FreeMutex, UseMutex},
      {"event", MakeEvent, FreeEvent, UseEvent},
      {"semaphore", MakeSemaphore, FreeSemaphore, UseSemaphore},
      {"thread", MakeThread, FreeThread, UseThread},
      {"timer", MakeTimer, FreeTimer, UseTimer},
      {"md5", MakeMd5, FreeMd5, UseMd5},
  };
  const size_t families = sizeof kFamilies / sizeof kFamilies[0];
  size_t i;
  void* other = NULL;
  /* A live event that stays open through the whole loop, so the other families must refuse it for
     its kind and not because it is gone. */
  CHECK_CODE(rz_event_create(0, (rz_event**)&other), RZ_OK);
  for (i = 0; i < families; ++i) {
    void* handle = NULL;
    void* again = NULL;
    /* A failure message quotes the source text, which says kFamilies[i] for all rows; this line
       tells which row was running. */
    printf("family: %s\n", kFamilies[i].family);
    CHECK_CODE(kFamilies[i].make(NULL), RZ_INVALID_ARGUMENT);
    /* Freeing null is allowed, as with free() in C, while the other calls below answer it with
       RZ_INVALID_ARGUMENT. */
    CHECK_CODE(kFamilies[i].free(NULL), RZ_OK);
    CHECK_CODE(kFamilies[i].make(&handle), RZ_OK);
    CHECK(handle != NULL);
    if (kFamilies[i].use != NULL) {
      /* Null is an argument mistake and gets its own code, apart from the RZ_BAD_ADDRESS that a
         wrong but non-null handle gets. */
      CHECK_CODE(kFamilies[i].use(NULL), RZ_INVALID_ARGUMENT);
      /* Another family's handle, and values that were never handles. */
      if (kFamilies[i].make != MakeEvent) CHECK_CODE(kFamilies[i].use(other), RZ_BAD_ADDRESS);
      /* A small number and the value with all bits set: neither is an object's address, so the
         library has to recognise them as foreign without reading through them. The cast by way of
         size_t gives the integer the width of a pointer. */
      CHECK_CODE(kFamilies[i].use((void*)(size_t)0x1234), RZ_BAD_ADDRESS);
      CHECK_CODE(kFamilies[i].use((void*)~(size_t)0), RZ_BAD_ADDRESS);
    }
    CHECK_CODE(kFamilies[i].free(handle), RZ_OK);
    /* Freed: refused, also when its slot holds a new object. */
    CHECK_CODE(kFamilies[i].free(handle), RZ_BAD_ADDRESS);
    /* The new object may take the place the freed one had. The old handle must still be refused
       for use and for free, and the last free shows that the refused calls did not release the new
       object. */
    CHECK_CODE(kFamilies[i].make(&again), RZ_OK);
    if (kFamilies[i].use != NULL) CHECK_CODE(kFamilies[i].use(handle), RZ_BAD_ADDRESS);
    CHECK_CODE(kFamilies[i].free(handle), RZ_BAD_ADDRESS);
    CHECK_CODE(kFamilies[i].free(again), RZ_OK);
  }
  /* The queries answer no for a handle that is not theirs; a body reads it
   * as stopping. */
  CHECK(rz_mutex_is_valid((rz_mutex*)other) == 0);
  CHECK(rz_semaphore_is_valid((rz_semaphore*)other) == 0);
  CHECK(rz_timer_is_valid((rz_timer*)other) == 0);
  CHECK(rz_thread_is_running((rz_thread*)other) == 0);
  /* The answer is yes so that a loop such as the one in RunUntilStopped, which sleeps until it is
     told to stop, ends instead of running on with a handle that is no thread's. */
  CHECK(rz_thread_is_stopping((rz_thread*)other) != 0);
  CHECK(rz_thread_id((rz_thread*)other) == 0);
  CHECK(rz_logger_is_priority_enabled((rz_logger*)other, RZ_PRIORITY_ERROR) == 0);
  CHECK_CODE(rz_event_free((rz_event*)other), RZ_OK);
}

/* ---- Text in ---- */

/* Well-formed UTF-8 passes and anything else is refused, here through a
 * thread's name. Where the platform's converter judges (Windows), encoded
 * surrogates and values above U+10FFFF are its call. */
static void CheckText(void) {
  static const struct {
    const char* text;
    int wellFormed;
    /* Matters on Windows alone, where such a row's result is left open; elsewhere the row must be
       refused, as its wellFormed of 0 says. */
    int platformJudges;
  } kTexts[] = {
      {"plain", 1, 0},
      {"caf\xc3\xa9", 1, 0},
      {"\xe6\x97\xa5\xe6\x9c\xac", 1, 0},
      {"\xf0\x9f\x98\x80", 1, 0},
      {"\xef\xbf\xbd", 1, 0}, /* U+FFFD itself */
      {"\xc0\x80", 0, 0},     /* overlong */
      {"\xe0\x80\xaf", 0, 0}, /* overlong */
      {"\xc3", 0, 0},         /* cut short */
      {"a\xe6\x97", 0, 0},    /* cut short */
      {"\x80", 0, 0},         /* a continuation alone */
      {"\xff", 0, 0},
      {"\xed\xa0\x80", 0, 1},     /* a surrogate */
      {"\xf4\x90\x80\x80", 0, 1}, /* above U+10FFFF */
  };
  size_t i;
  for (i = 0; i < sizeof kTexts / sizeof kTexts[0]; ++i) {
    rz_thread* thread = NULL;
    const rz_result code =
        rz_thread_create(kTexts[i].text, RZ_THREAD_PRIORITY_NORMAL, 0, ReturnAtOnce, NULL, &thread);
#ifdef _WIN32
    /* Either verdict is accepted for these rows. The thread may be null or live at this point, and
       rz_thread_free takes both, so nothing leaks when the converter let the text pass. */
    if (kTexts[i].platformJudges) {
      rz_thread_free(thread);
      continue;
    }
#endif
    /* The index stands in for the text, which a console may not be able to show: "text 5" is the
       first overlong row. */
    printf("text %d\n", (int)i);
    CHECK_CODE(code, kTexts[i].wellFormed ? RZ_OK : RZ_UNSUPPORTED_CONVERSION);
    /* A refused name must leave the handle null. The comparison needs wellFormed to be exactly 0
       or 1. */
    CHECK((thread != NULL) == kTexts[i].wellFormed);
    /* Also runs for the refused texts, where it frees null. */
    CHECK_CODE(rz_thread_free(thread), RZ_OK);
  }
}

/* ---- Logger, sinks and the logging state ---- */

typedef struct {
  /* Its lock guards the other fields too while KeepRecord writes them. */
  Counter records;
  int level;
  unsigned int line;
  /* Copies with fixed sizes; Copy cuts what does not fit, so a test text longer than 63 bytes
     would not compare equal. */
  char file[64];
  char function[64];
  char category[64];
  char message[128];
} SinkLog;

/* Keeps at most size - 1 bytes and always adds the terminator: of 70 bytes, a 64-byte target gets
   63. The size must be at least 1, because 0 - 1 would wrap around to a huge length. */
static void Copy(char* target, size_t size, const char* text) {
  size_t length = strlen(text);
  if (length >= size) length = size - 1;
  memcpy(target, text, length);
  target[length] = '\0';
}

static void RZ_CALL KeepRecord(void* context, int level, const char* file, unsigned int line,
                               const char* function, const char* category, const char* message) {
  /* The strings are copied so that the test can look at them after the callback has returned,
     without relying on how long the library's pointers last. */
  SinkLog* log = (SinkLog*)context;
  rz_mutex_wait(log->records.lock, RZ_INFINITE);
  log->level = level;
  log->line = line;
  Copy(log->file, sizeof log->file, file);
  Copy(log->function, sizeof log->function, function);
  Copy(log->category, sizeof log->category, category);
  Copy(log->message, sizeof log->message, message);
  rz_mutex_release(log->records.lock);
  /* Counted last, after the fields are complete, so that a thread that reads the higher count
     finds the record that belongs to it. */
  CounterAdd(&log->records);
}

/* Each call is one record: "first" or "second", in registration order. */
typedef struct {
  /* Filled in by rz_log_sink_create; the sink needs it to free itself and must not receive a
     record before it is set. */
  rz_log_sink* self;
  /* One letter per call: FirstSink appends a, SelfFreeingSink appends b. */
  char order[16];
  /* Counted by SelfFreeingSink alone, so it stays at 1 when no call follows the free. */
  int calls;
} OrderLog;

static void RZ_CALL FirstSink(void* context, int level, const char* file, unsigned int line,
                              const char* function, const char* category, const char* message) {
  OrderLog* log = (OrderLog*)context;
  (void)level, (void)file, (void)line, (void)function, (void)category, (void)message;
  /* Appends while fewer than 15 letters are stored, which leaves room for the new letter and the
     terminator in the 16 bytes. */
  if (strlen(log->order) < sizeof log->order - 1) strcat(log->order, "a");
}

/* Frees itself at its first record: no call after that one. */
static void RZ_CALL SelfFreeingSink(void* context, int level, const char* file, unsigned int line,
                                    const char* function, const char* category,
                                    const char* message) {
  OrderLog* log = (OrderLog*)context;
  (void)level, (void)file, (void)line, (void)function, (void)category, (void)message;
  if (strlen(log->order) < sizeof log->order - 1) strcat(log->order, "b");
  ++log->calls;
  /* Unlike a timer or a thread, a sink may be freed from its own callback. The free happens at the
     first call alone, so an unexpected second call shows up in the count instead of as another
     free. */
  if (log->calls == 1) CHECK_CODE(rz_log_sink_free(log->self), RZ_OK);
}

/* Tries to free the logger whose record it receives: that call is still
 * using the logger, so the free would wait for itself. */
typedef struct {
  rz_logger* logger;
  /* Stored for CheckLogger, which expects RZ_STATE_ERROR once the log call has returned. */
  rz_result freed;
} HeldLog;

static void RZ_CALL FreeLoggingLogger(void* context, int level, const char* file, unsigned int line,
                                      const char* function, const char* category,
                                      const char* message) {
  HeldLog* held = (HeldLog*)context;
  (void)level, (void)file, (void)line, (void)function, (void)category, (void)message;
  held->freed = rz_logger_free(held->logger);
}

/* Keeps the length of each message it receives. */
static void RZ_CALL KeepLength(void* context, int level, const char* file, unsigned int line,
                               const char* function, const char* category, const char* message) {
  (void)level, (void)file, (void)line, (void)function, (void)category;
  *(size_t*)context = strlen(message);
}

/* A message longer than a record is cut before the sequence that would not
 * fit, so that the sinks and the last result still get UTF-8. */
static void CheckLongMessage(rz_logger* logger, int on) {
  static const struct {
    size_t plain;     /* ASCII bytes first */
    const char* tail; /* then these */
    /* The length that should arrive, with 1023 bytes as the limit. In the first row 1021 + 3 is
       1024, so the whole sequence is dropped and 1021 remain; in the second 1020 + 3 is exactly
       1023, so the first sequence stays and the next one goes. */
    size_t kept;
  } kCases[] = {
      {1021, "\xe6\x97\xa5\xe6\x97\xa5", 1021}, /* a sequence across the end */
      {1020, "\xe6\x97\xa5\xe6\x97\xa5", 1023}, /* one that ends with it */
      {1022, "\xf0\x9f\x98\x80", 1022},         /* four bytes across it */
      {1023, "\xc3\xa9", 1023},                   /* one that starts after it */
      {1024, "", 1023},
  };
  /* The longest row needs 1021 + 6 bytes and a terminator, 1028 in all. A new row must stay within
     the 1100 bytes, because memset and strcpy do not check. */
  static char text[1100];
  size_t i;
  size_t length = 0;
  rz_log_sink* sink = NULL;
  CHECK_CODE(rz_log_sink_create(KeepLength, &length, &sink), RZ_OK);
  for (i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    memset(text, 'a', kCases[i].plain);
    /* The tail brings the terminator, also when it is empty, so bytes left over from an earlier
       row do not count. */
    strcpy(text + kCases[i].plain, kCases[i].tail);
    /* Cleared before both calls, so that a sink that was not called shows as 0 and not as the
       length of the record before. */
    length = 0;
    CHECK_CODE(rz_logger_log_result(logger, RZ_ABORTED, NULL, 0, NULL, text), RZ_ABORTED);
    CHECK(length == kCases[i].kept);
    CHECK(strlen(LastDescription()) == kCases[i].kept);
    length = 0;
    CHECK_CODE(rz_logger_log(logger, RZ_PRIORITY_ERROR, NULL, 0, NULL, text), RZ_OK);
    /* With logging off an ordinary record does not reach the sink and the length stays 0, whereas
       the logged result above reaches it in both modes. */
    CHECK(length == (on ? kCases[i].kept : 0));
  }
  CHECK_CODE(rz_log_sink_free(sink), RZ_OK);
}

/* A body that logs one record on its worker, so that the sink's callback
 * runs on a library thread. */
static rz_result RZ_CALL LogFromWorker(rz_thread* thread, void* context) {
  (void)thread;
  /* The log call returns the code it was given, so RZ_ABORTED also becomes the thread's exit code,
     which CheckLogger reads after the wait. */
  return rz_logger_log_result((rz_logger*)context, RZ_ABORTED, "worker.c", 7, "Worker",
                              "from the worker");
}

/* Reads the file anew at each call, so a record must be in it by the time its log call returns. A
   missing file counts as not found. The search goes line by line, so the text must lie within one
   line of the log. */
static int LogFileHas(const char* line) {
  char text[512];
  int found = 0;
  FILE* file = fopen("c-logger.log", "r");
  if (file == NULL) return 0;
  while (!found && fgets(text, sizeof text, file) != NULL) found = Contains(text, line);
  fclose(file);
  return found;
}

static void CheckLogStatus(int on) {
  static char report[16384];
  size_t needed = 0;
  /* Neither 0 nor 1, so a call that leaves the variable alone fails the comparison with on. */
  int healthy = -1;
  char* row;
  /* Asks for the size first; the report read afterwards must need exactly that many bytes, so its
     text may not change between the two calls. */
  CHECK_CODE(rz_log_status_report(NULL, 0, &needed, NULL), RZ_BUFFER_TOO_SMALL);
  CHECK(needed > 1 && needed <= sizeof report);
  CHECK_CODE(rz_log_status_report(report, sizeof report, NULL, &healthy), RZ_OK);
  CHECK(strlen(report) + 1 == needed);
  CHECK(Contains(report, "library folder"));
  CHECK(Contains(report, "verdict"));
  /* The newline in the search ties the match to the start of a row, so the word logging elsewhere
     in the report is not taken for it. */
  row = strstr(report, "\nlogging ");
  CHECK(row != NULL);
  if (row != NULL) {
    row += strlen("\nlogging ");
    while (*row == ' ') ++row;
    /* After the padding the row reads "on" and ends, or reads "off: " and goes on with more text.
       That is why three characters including the newline are compared in one case and five in the
       other. */
    CHECK(strncmp(row, on ? "on\n" : "off: ", on ? 3 : 5) == 0);
  }
  CHECK(healthy == on);
  CHECK_CODE(rz_log_status_report(NULL, 3, NULL, NULL), RZ_INVALID_ARGUMENT);
}

/* on: QV_LOG_CONFIG names a configuration that writes c-logger.log in the
 * working folder; off: it names no file. */
static void CheckLogger(int on) {
  SinkLog log;
  OrderLog order;
  rz_logger* logger = NULL;
  rz_log_sink* sink = NULL;
  rz_log_sink* first = NULL;
  rz_thread* worker = NULL;
  /* Zeroed so that the kept strings start empty and strcat has a terminated string to append to. */
  memset(&log, 0, sizeof log);
  memset(&order, 0, sizeof order);
  /* Opened before the sink is created, since KeepRecord takes this lock at its first record. */
  CounterOpen(&log.records);

  /* Mistakes, before any logger exists. */
  CHECK_CODE(rz_logger_create(NULL, RZ_CONFIG_FROM_FILE, &logger), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_logger_create("CInterface", 7, &logger), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_logger_create("CInterface\xff", RZ_CONFIG_FROM_FILE, &logger),
             RZ_UNSUPPORTED_CONVERSION);
  /* None of the refused calls may have handed out a logger. */
  CHECK(logger == NULL);
  CHECK_CODE(rz_log_sink_create(NULL, NULL, &sink), RZ_INVALID_ARGUMENT);

  CHECK_CODE(rz_log_sink_create(KeepRecord, &log, &sink), RZ_OK);
  CHECK_CODE(rz_logger_create("CInterface", RZ_CONFIG_FROM_FILE, &logger), RZ_OK);
  /* on is 1 or 0 and is compared directly, here and in the counts below. */
  CHECK(rz_logger_is_priority_enabled(logger, RZ_PRIORITY_INFO) == on);
  CHECK(rz_logger_is_priority_enabled(logger, RZ_PRIORITY_ERROR) == on);
  /* A number that is no level is answered with no here; rz_logger_log refuses the same number as a
     mistake. */
  CHECK(rz_logger_is_priority_enabled(logger, 12345) == 0);
  /* log4cxx's other levels, under a root level of INFO. */
  CHECK(rz_logger_is_priority_enabled(logger, RZ_PRIORITY_FATAL) == on);
  CHECK(rz_logger_is_priority_enabled(logger, RZ_PRIORITY_DEBUG) == 0);
  /* A level that is switched off is no failure: the call answers RZ_OK and the file check below
     shows that nothing was written. */
  CHECK_CODE(rz_logger_log(logger, RZ_PRIORITY_TRACE, NULL, 0, NULL, "trace"), RZ_OK);
  CHECK_CODE(rz_logger_log(logger, RZ_PRIORITY_FATAL, NULL, 0, NULL, "fatal"), RZ_OK);
  /* (The level's name in the file is the appender's; the test double of
   * log4cxx on Windows knows three.) */
  if (on) CHECK(LogFileHas("|fatal") && !LogFileHas("|trace"));
  CheckLogStatus(on);

  /* A record reaches the sink (and log4cxx) only while logging is on. */
  {
    /* Counts are compared with the value just before, because the records above may already have
       reached the sink. One record adds 1 with logging on and 0 with it off. */
    const int before = CounterRead(&log.records);
    CHECK_CODE(rz_logger_log(logger, RZ_PRIORITY_INFO, "main.c", 42, "CheckLogger", "hello 1"),
               RZ_OK);
    CHECK(CounterRead(&log.records) == before + on);
    if (on) {
      CHECK(log.level == RZ_PRIORITY_INFO && log.line == 42);
      CHECK(strcmp(log.file, "main.c") == 0 && strcmp(log.function, "CheckLogger") == 0);
      CHECK(strcmp(log.category, "CInterface") == 0 && strcmp(log.message, "hello 1") == 0);
      CHECK(LogFileHas("CInterface|INFO|hello 1"));
    }
  }
  /* A failure reaches the sink in any case, verbatim, as the last result. */
  {
    const int before = CounterRead(&log.records);
    /* The percent signs prove that the message is passed on as text: taken as a format, %s would
       read an argument that does not exist. */
    CHECK_CODE(rz_logger_log_result(logger, RZ_TIMEOUT, NULL, 9, NULL, "100% %s done"), RZ_TIMEOUT);
    CHECK(strcmp(LastDescription(), "100% %s done") == 0);
    /* Exactly one more record whether logging is on or off, unlike the ordinary record above. */
    CHECK(CounterRead(&log.records) == before + 1);
    CHECK(log.level == RZ_PRIORITY_ERROR && strcmp(log.message, "100% %s done") == 0);
    /* Null for the file and the function arrives at the sink as empty strings. KeepRecord depends
       on it, since Copy takes strlen of what it gets. */
    CHECK(log.file[0] == '\0' && log.function[0] == '\0');
    if (on) CHECK(LogFileHas("CInterface|ERROR|100% %s done"));
    /* A pending code given as 259 comes back as RZ_PENDING. */
    CHECK_CODE(rz_logger_log_result(logger, 259, NULL, 0, NULL, "pending"), RZ_PENDING);
  }
  /* Mistakes of a record. */
  CHECK_CODE(rz_logger_log(logger, RZ_PRIORITY_INFO, NULL, 0, NULL, NULL), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_logger_log(logger, 12345, NULL, 0, NULL, "level"), RZ_INVALID_ARGUMENT);
  /* The message, the file and the function are checked separately: each of these three calls has
     bad UTF-8 in a different one. */
  CHECK_CODE(rz_logger_log(logger, RZ_PRIORITY_INFO, NULL, 0, NULL, "\xc3"),
             RZ_UNSUPPORTED_CONVERSION);
  CHECK_CODE(rz_logger_log(logger, RZ_PRIORITY_INFO, "\x80", 0, NULL, "file"),
             RZ_UNSUPPORTED_CONVERSION);
  CHECK_CODE(rz_logger_log_result(logger, RZ_TIMEOUT, NULL, 0, "\xed\xa0", "function"),
             RZ_UNSUPPORTED_CONVERSION);

  /* The sink's callback on a library thread. */
  CHECK_CODE(
      rz_thread_create("CLogger", RZ_THREAD_PRIORITY_NORMAL, 0, LogFromWorker, logger, &worker),
      RZ_OK);
  CHECK_CODE(rz_thread_start(worker), RZ_OK);
  /* The wait comes before any look at log, because the worker's record is written on the other
     thread; once it has ended, the fields can be read without the lock. */
  CHECK_CODE(rz_thread_wait(worker, RZ_INFINITE), RZ_OK);
  CHECK_CODE(rz_thread_exit_code(worker), RZ_ABORTED);
  CHECK(strcmp(log.message, "from the worker") == 0 && strcmp(log.function, "Worker") == 0);
  /* The sink runs on the thread that logs, so the kept id is the worker's. The id can still be
     asked for after the body has ended. */
  CHECK(log.records.threadId == rz_thread_id(worker));
  CHECK(log.records.threadId != rz_thread_current_id());
  CHECK_CODE(rz_thread_free(worker), RZ_OK);

  /* Order of registration; a sink that frees itself gets no further call. */
  CHECK_CODE(rz_log_sink_free(sink), RZ_OK);
  CHECK_CODE(rz_log_sink_create(FirstSink, &order, &first), RZ_OK);
  /* The handle is stored in the same structure the callback receives, so it is in place before the
     first record below. */
  CHECK_CODE(rz_log_sink_create(SelfFreeingSink, &order, &order.self), RZ_OK);
  rz_logger_log_result(logger, RZ_ABORTED, NULL, 0, NULL, "one");
  rz_logger_log_result(logger, RZ_ABORTED, NULL, 0, NULL, "two");
  /* The record "one" calls both sinks, giving a and then b, and b frees itself; "two" reaches only
     the first sink and adds the last a. */
  CHECK(strcmp(order.order, "aba") == 0);
  CHECK(order.calls == 1);
  /* The free inside the callback already ended the handle. */
  CHECK_CODE(rz_log_sink_free(order.self), RZ_BAD_ADDRESS);
  CHECK_CODE(rz_log_sink_free(first), RZ_OK);

  {
    HeldLog held;
    rz_log_sink* freeing = NULL;
    held.logger = logger;
    /* A value the free is not expected to return, so a sink that was not called fails the check
       below. */
    held.freed = RZ_NOT_INITIALIZED;
    CHECK_CODE(rz_log_sink_create(FreeLoggingLogger, &held, &freeing), RZ_OK);
    CHECK_CODE(rz_logger_log_result(logger, RZ_ABORTED, NULL, 0, NULL, "held"), RZ_ABORTED);
    CHECK_CODE(held.freed, RZ_STATE_ERROR);
    CHECK_CODE(rz_log_sink_free(freeing), RZ_OK);
  }
  CheckLongMessage(logger, on);
  /* The same free that was refused inside the sink succeeds now that no log call is using the
     logger. */
  CHECK_CODE(rz_logger_free(logger), RZ_OK);
  CounterClose(&log.records);
}

/* ---- Mutex ---- */

typedef struct {
  rz_mutex* mutex;
  rz_result waited;
  /* Written only when the wait succeeded; after a timeout it keeps whatever it held before. */
  rz_result released;
} MutexProbe;

/* Tries the mutex once from a library thread. */
static rz_result RZ_CALL TryMutex(rz_thread* thread, void* context) {
  MutexProbe* probe = (MutexProbe*)context;
  (void)thread;
  /* A timeout of 0 tests without waiting. It has to be done on another thread, because the mutex
     is recursive and would let its owner in again. */
  probe->waited = rz_mutex_wait(probe->mutex, 0);
  if (probe->waited == RZ_OK) probe->released = rz_mutex_release(probe->mutex);
  return RZ_OK;
}

/* Takes the mutex and ends without giving it back. */
static rz_result RZ_CALL AbandonMutex(rz_thread* thread, void* context) {
  MutexProbe* probe = (MutexProbe*)context;
  (void)thread;
  /* The body returns while its thread still owns the mutex, which is the state CheckMutex then
     recovers from. */
  probe->waited = rz_mutex_wait(probe->mutex, RZ_INFINITE);
  return RZ_OK;
}

/* Does not return before the body has ended and its thread is freed. The context may therefore be
   a local variable of the caller, and its fields can be read afterwards without a lock. The thread
   gets no name, which is allowed. */
static void RunOnWorker(rz_thread_function body, void* context) {
  rz_thread* worker = NULL;
  CHECK_CODE(rz_thread_create(NULL, RZ_THREAD_PRIORITY_NORMAL, 0, body, context, &worker), RZ_OK);
  CHECK_CODE(rz_thread_start(worker), RZ_OK);
  CHECK_CODE(rz_thread_wait(worker, RZ_INFINITE), RZ_OK);
  CHECK_CODE(rz_thread_free(worker), RZ_OK);
}

static void CheckMutex(void) {
  char name[64];
  int created = -1;
  rz_mutex* first = NULL;
  rz_mutex* second = NULL;
  MutexProbe probe;

  CHECK_CODE(rz_mutex_create(NULL, &created, &first), RZ_OK);
  CHECK(created == 1 && rz_mutex_is_valid(first));
  /* Recursive, and released as often as taken. */
  CHECK_CODE(rz_mutex_wait(first, 0), RZ_OK);
  /* An infinite wait does not block here, because the calling thread already holds the mutex; it
     adds a second hold. */
  CHECK_CODE(rz_mutex_wait(first, RZ_INFINITE), RZ_OK);
  probe.mutex = first;
  /* Preset to a code the probe does not expect, so a body that did not run cannot pass for a
     timeout or a success. */
  probe.waited = RZ_NOT_INITIALIZED;
  RunOnWorker(TryMutex, &probe);
  CHECK_CODE(probe.waited, RZ_TIMEOUT);
  /* Two releases answer the two waits, and the third finds nothing to release. The probe that
     follows shows the mutex is free for other threads only now. */
  CHECK_CODE(rz_mutex_release(first), RZ_OK);
  CHECK_CODE(rz_mutex_release(first), RZ_OK);
  CHECK_CODE(rz_mutex_release(first), RZ_STATE_ERROR);
  RunOnWorker(TryMutex, &probe);
  CHECK_CODE(probe.waited, RZ_OK);
  CHECK_CODE(probe.released, RZ_OK);

  /* An owner that ended while holding it is recovered as OK. */
  RunOnWorker(AbandonMutex, &probe);
  CHECK_CODE(probe.waited, RZ_OK);
  /* A limit of one second instead of an infinite wait: if the dead owner's hold were not
     recovered, the check would fail and not hang. */
  CHECK_CODE(rz_mutex_wait(first, 1000), RZ_OK);
  CHECK_CODE(rz_mutex_release(first), RZ_OK);
  CHECK_CODE(rz_mutex_free(first), RZ_OK);

  /* Two handles on one name are one lock; only the first made it. */
  sprintf(name, "rz-c-interface-%d", (int)rz_process_current_id());
  /* The process id in the name keeps test programs that run at the same time from sharing one
     lock. */
  CHECK_CODE(rz_mutex_create(name, &created, &first), RZ_OK);
  CHECK(created == 1);
  CHECK_CODE(rz_mutex_create(name, &created, &second), RZ_OK);
  CHECK(created == 0 && rz_mutex_is_valid(second));
  CHECK_CODE(rz_mutex_wait(first, 0), RZ_OK);
  /* The first handle is held and the second is tried, so the timeout shows that both stand for one
     lock. */
  probe.mutex = second;
  RunOnWorker(TryMutex, &probe);
  CHECK_CODE(probe.waited, RZ_TIMEOUT);
  CHECK_CODE(rz_mutex_release(first), RZ_OK);
  CHECK_CODE(rz_mutex_free(first), RZ_OK);
  /* The name's lock must survive the first free, since the second handle is still open. */
  CHECK_CODE(rz_mutex_free(second), RZ_OK);

  CHECK_CODE(rz_mutex_create("rz-c-\xff", &created, &first), RZ_UNSUPPORTED_CONVERSION);
  /* The variable still held the handle freed above, so null here proves that a failed create
     clears its out parameter. */
  CHECK(first == NULL);
}

/* ---- Event and Semaphore ---- */

static void RZ_CALL SignalEvent(void* context) {
  /* Runs on a thread of the timer's pool; the event must outlive the timer. */
  rz_event_set((rz_event*)context);
}

static void CheckEvent(void) {
  char name[64];
  rz_event* event = NULL;
  rz_timer* timer = NULL;
  rz_semaphore* semaphore = NULL;
  rz_semaphore* shared = NULL;

  /* Manual reset releases every wait until reset. */
  CHECK_CODE(rz_event_create(1, &event), RZ_OK);
  CHECK_CODE(rz_event_wait(event, 0), RZ_TIMEOUT);
  CHECK_CODE(rz_event_set(event), RZ_OK);
  /* Setting twice does not count up: the one reset below is enough to make the next wait time out. */
  CHECK_CODE(rz_event_set(event), RZ_OK);
  CHECK_CODE(rz_event_wait(event, 0), RZ_OK);
  /* The wait before it did not use up the signal, so even an infinite wait returns at once. */
  CHECK_CODE(rz_event_wait(event, RZ_INFINITE), RZ_OK);
  CHECK_CODE(rz_event_reset(event), RZ_OK);
  CHECK_CODE(rz_event_wait(event, 0), RZ_TIMEOUT);
  CHECK_CODE(rz_event_free(event), RZ_OK);

  /* Automatic reset lets one wait through per set, here from a pool thread. */
  CHECK_CODE(rz_event_create(0, &event), RZ_OK);
  CHECK_CODE(rz_timer_create(5, 0, SignalEvent, event, &timer), RZ_OK);
  CHECK_CODE(rz_timer_start(timer), RZ_OK);
  CHECK_CODE(AwaitEvent(event), RZ_OK);
  /* The successful wait above took the one signal with it and left the event unset. */
  CHECK_CODE(rz_event_wait(event, 0), RZ_TIMEOUT);
  /* Freed before the event that its callback sets. */
  CHECK_CODE(rz_timer_free(timer), RZ_OK);
  CHECK_CODE(rz_event_free(event), RZ_OK);

  /* Counts: at most the maximum. */
  CHECK_CODE(rz_semaphore_create(0, 1, NULL, &semaphore), RZ_OK);
  CHECK(rz_semaphore_is_valid(semaphore));
  CHECK_CODE(rz_semaphore_wait(semaphore, 0), RZ_TIMEOUT);
  /* The count goes from 0 to its maximum of 1. The second release is refused and leaves the count
     alone, as the two waits show: one passes and the next times out. */
  CHECK_CODE(rz_semaphore_release(semaphore), RZ_OK);
  CHECK_CODE(rz_semaphore_release(semaphore), RZ_STATE_ERROR);
  CHECK_CODE(rz_semaphore_wait(semaphore, RZ_INFINITE), RZ_OK);
  CHECK_CODE(rz_semaphore_wait(semaphore, 0), RZ_TIMEOUT);
  CHECK_CODE(rz_semaphore_free(semaphore), RZ_OK);

  /* A maximum of 0 makes one that is not valid; 2^32 + 1 counts as 1. */
  CHECK_CODE(rz_semaphore_create(0, 0, NULL, &semaphore), RZ_OK);
  /* Creation answers RZ_OK all the same, so a caller has to ask for validity to notice. */
  CHECK(!rz_semaphore_is_valid(semaphore));
  CHECK_CODE(rz_semaphore_release(semaphore), RZ_STATE_ERROR);
  CHECK_CODE(rz_semaphore_free(semaphore), RZ_OK);
  /* The low 32 bits of 2^32 + 1 are 1, which lies below the maximum of 2: one wait passes and the
     second times out. */
  CHECK_CODE(rz_semaphore_create(((uint64_t)1 << 32) + 1, 2, NULL, &semaphore), RZ_OK);
  CHECK_CODE(rz_semaphore_wait(semaphore, 0), RZ_OK);
  CHECK_CODE(rz_semaphore_wait(semaphore, 0), RZ_TIMEOUT);
  CHECK_CODE(rz_semaphore_free(semaphore), RZ_OK);

  /* One name, one count. */
  sprintf(name, "rz-c-semaphore-%d", (int)rz_process_current_id());
  CHECK_CODE(rz_semaphore_create(1, 1, name, &semaphore), RZ_OK);
  /* The name exists, so the count 0 and the maximum 5 given here have no effect. The wait on this
     handle takes the single count of the other one, and after one release the next is refused,
     because the maximum is still 1. */
  CHECK_CODE(rz_semaphore_create(0, 5, name, &shared), RZ_OK);
  CHECK_CODE(rz_semaphore_wait(shared, 0), RZ_OK);
  CHECK_CODE(rz_semaphore_wait(semaphore, 0), RZ_TIMEOUT);
  CHECK_CODE(rz_semaphore_release(semaphore), RZ_OK);
  CHECK_CODE(rz_semaphore_release(shared), RZ_STATE_ERROR);
  CHECK_CODE(rz_semaphore_free(shared), RZ_OK);
  CHECK_CODE(rz_semaphore_free(semaphore), RZ_OK);
  CHECK_CODE(rz_semaphore_create(1, 1, "\xfe", &semaphore), RZ_UNSUPPORTED_CONVERSION);
}

/* ---- Thread ---- */

typedef struct {
  /* Has automatic reset, so the wait of the first run uses up its signal and the second run must
     set it again. */
  rz_event* started;
  Counter ended; /* bodies that returned because a stop was asked */
  /* This field and the three results are written by the body before it sets started, and read by
     the test after its wait for that event. */
  unsigned int bodyThreadId;
  rz_result freed, started_again, waited;
} Worker;

/* Runs until asked to stop, then ends with TIMEOUT as its exit code. */
static rz_result RZ_CALL RunUntilStopped(rz_thread* thread, void* context) {
  Worker* worker = (Worker*)context;
  worker->bodyThreadId = rz_thread_current_id();
  /* What would wait for itself is refused. */
  worker->freed = rz_thread_free(thread);
  worker->started_again = rz_thread_start(thread);
  /* Infinite on purpose: without the refusal the body would wait for its own end and the test's
     five-second wait would report it. */
  worker->waited = rz_thread_wait(thread, RZ_INFINITE);
  /* Must stay below the assignments above, since the test reads those fields as soon as this event
     wakes it. */
  rz_event_set(worker->started);
  while (!rz_thread_is_stopping(thread)) rz_thread_sleep(1);
  /* Counted after the loop, so the number tells how many bodies left it because of a stop. */
  CounterAdd(&worker->ended);
  return RZ_TIMEOUT;
}

static void CheckThread(void) {
  Worker worker;
  rz_thread* thread = NULL;
  /* Outside the accepted range, so the check below proves that the call wrote the value. */
  unsigned int priority = 99;
  long long before;
  memset(&worker, 0, sizeof worker);
  CounterOpen(&worker.ended);
  CHECK_CODE(rz_event_create(0, &worker.started), RZ_OK);

  CHECK_CODE(rz_thread_create("C\xc3", 3, 1, RunUntilStopped, &worker, &thread),
             RZ_UNSUPPORTED_CONVERSION);
  CHECK_CODE(rz_thread_create("C", 7, 1, RunUntilStopped, &worker, &thread), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_thread_create("C", 3, 1, NULL, &worker, &thread), RZ_INVALID_ARGUMENT);
  /* A refused name, priority or body leaves no handle behind. */
  CHECK(thread == NULL);

  CHECK_CODE(rz_thread_create("CWorker", RZ_THREAD_PRIORITY_BELOW_NORMAL, 1, RunUntilStopped,
                              &worker, &thread),
             RZ_OK);
  /* Before the first start there is nothing to stop, which is an error, and nothing to wait for,
     which is not. An exit code does not exist yet either. */
  CHECK_CODE(rz_thread_stop(thread), RZ_THREAD_ERROR);
  CHECK_CODE(rz_thread_wait(thread, 0), RZ_OK);
  CHECK_CODE(rz_thread_exit_code(thread), RZ_STATE_ERROR);
  CHECK(Contains(LastDescription(), "not existing"));
  CHECK_CODE(rz_thread_get_priority(thread, &priority), RZ_OK);
  CHECK(priority == RZ_THREAD_PRIORITY_BELOW_NORMAL);
  CHECK_CODE(rz_thread_set_priority(thread, 7), RZ_INVALID_ARGUMENT);
  CHECK(Contains(LastDescription(), "out of range"));
  /* A priority set before the start is kept and reported, although no worker exists to apply it
     to. The refused 7 above left the old value in place. */
  CHECK_CODE(rz_thread_set_priority(thread, RZ_THREAD_PRIORITY_NORMAL), RZ_OK);
  CHECK_CODE(rz_thread_get_priority(thread, NULL), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_thread_get_priority(thread, &priority), RZ_OK);
  CHECK(priority == RZ_THREAD_PRIORITY_NORMAL);

  CHECK_CODE(rz_thread_start(thread), RZ_OK);
  /* Once this wait returns, the body is running and has stored its id and its three refusals. */
  CHECK_CODE(AwaitEvent(worker.started), RZ_OK);
  CHECK(rz_thread_is_running(thread) && !rz_thread_is_stopping(thread));
  CHECK(worker.bodyThreadId == rz_thread_id(thread) && worker.bodyThreadId != 0);
  CHECK(worker.bodyThreadId != rz_thread_current_id());
  CHECK_CODE(worker.freed, RZ_STATE_ERROR);
  CHECK_CODE(worker.started_again, RZ_STATE_ERROR);
  CHECK_CODE(worker.waited, RZ_STATE_ERROR);
  /* The same code as before the first start; the description tells the two cases apart. */
  CHECK_CODE(rz_thread_exit_code(thread), RZ_STATE_ERROR);
  CHECK(Contains(LastDescription(), "still running"));
  /* This RZ_TIMEOUT is the wait's own answer. The one read as the exit code further down is the
     value the body returned. */
  CHECK_CODE(rz_thread_wait(thread, 0), RZ_TIMEOUT);
  /* Stopping only asks. The body notices at its next look at the flag, so the wait below is needed
     before the end can be checked. */
  CHECK_CODE(rz_thread_stop(thread), RZ_OK);
  CHECK_CODE(rz_thread_wait(thread, RZ_INFINITE), RZ_OK);
  /* The request ends with the run, so that the next start does not begin with a body that is told
     to stop. */
  CHECK(!rz_thread_is_running(thread) && !rz_thread_is_stopping(thread));
  CHECK_CODE(rz_thread_exit_code(thread), RZ_TIMEOUT);
  CHECK(CounterRead(&worker.ended) == 1);
  CHECK_CODE(rz_thread_stop(thread), RZ_THREAD_ERROR);

  /* A second run; freeing it asks the body to stop and waits for its end. */
  CHECK_CODE(rz_thread_start(thread), RZ_OK);
  /* Ensures that the second body is inside its work before the free, and not merely started. */
  CHECK_CODE(AwaitEvent(worker.started), RZ_OK);
  CHECK_CODE(rz_thread_free(thread), RZ_OK);
  /* Read directly after the free: a count of 2 proves that the free waited for the body. This
     matters because the body uses a local variable of this function. */
  CHECK(CounterRead(&worker.ended) == 2);

  /* The clocks move on. */
  before = rz_tick_count_micro();
  rz_thread_sleep(2);
  rz_thread_yield();
  CHECK(rz_tick_count_micro() > before);
  CHECK(rz_tick_count() > 0);

  CHECK_CODE(rz_event_free(worker.started), RZ_OK);
  CounterClose(&worker.ended);
}

/* ---- Timer ---- */

typedef struct {
  /* Set by rz_timer_create before the start, so the callback finds its own timer here. */
  rz_timer* self;
  /* Has manual reset, so it stays set once the third call has been counted. */
  rz_event* fired;
  Counter calls;
  void* context;
  rz_result cancelled, freed;
} Ticks;

static void RZ_CALL Tick(void* context) {
  Ticks* ticks = (Ticks*)context;
  /* A callback that cancels or frees its own timer would wait for itself. */
  const rz_result cancelled = rz_timer_cancel(ticks->self);
  /* Both calls are tried on each tick and must be refused; a free that succeeded would take the
     timer away from under its own callback. */
  const rz_result freed = rz_timer_free(ticks->self);
  int calls;
  /* Periodic calls may overlap: what they leave is written under the lock. */
  rz_mutex_wait(ticks->calls.lock, RZ_INFINITE);
  ticks->context = context;
  ticks->cancelled = cancelled;
  ticks->freed = freed;
  rz_mutex_release(ticks->calls.lock);
  /* Counted after the fields are stored, so that the loop in CheckTimer, which waits for the
     count, reads finished results. */
  calls = CounterAdd(&ticks->calls);
  /* One call sees exactly 3, even when calls overlap. The count is not reset between the two
     timers: the one-shot call is number 1, so the event is set by the second periodic call. */
  if (calls == 3) rz_event_set(ticks->fired);
}

static void CheckTimer(void) {
  Ticks ticks;
  int calls;
  memset(&ticks, 0, sizeof ticks);
  CounterOpen(&ticks.calls);
  CHECK_CODE(rz_event_create(1, &ticks.fired), RZ_OK);
  CHECK_CODE(rz_timer_create(1, 0, NULL, &ticks, &ticks.self), RZ_INVALID_ARGUMENT);

  /* One-shot: one call, armed until cancelled. */
  CHECK_CODE(rz_timer_create(0, 0, Tick, &ticks, &ticks.self), RZ_OK);
  /* Valid means armed here: a timer that has not been started is not valid, and cancelling it
     finds nothing to cancel. */
  CHECK(!rz_timer_is_valid(ticks.self));
  CHECK_CODE(rz_timer_cancel(ticks.self), RZ_NOT_INITIALIZED);
  CHECK_CODE(rz_timer_start(ticks.self), RZ_OK);
  CHECK_CODE(rz_timer_start(ticks.self), RZ_STATE_ERROR);
  while (CounterRead(&ticks.calls) == 0) rz_thread_sleep(1);
  /* Having fired does not disarm a one-shot timer. It remains valid, and the cancel below still
     succeeds once. */
  CHECK(rz_timer_is_valid(ticks.self));
  CHECK(ticks.context == &ticks);
  CHECK(ticks.calls.threadId != rz_thread_current_id());
  CHECK_CODE(ticks.cancelled, RZ_STATE_ERROR);
  CHECK_CODE(ticks.freed, RZ_STATE_ERROR);
  CHECK_CODE(rz_timer_cancel(ticks.self), RZ_OK);
  /* The first cancel already disarmed it. */
  CHECK_CODE(rz_timer_cancel(ticks.self), RZ_NOT_INITIALIZED);
  CHECK(CounterRead(&ticks.calls) == 1);
  CHECK_CODE(rz_timer_free(ticks.self), RZ_OK);

  /* Periodic until freed; no call after that. */
  CHECK_CODE(rz_timer_create(2, 1, Tick, &ticks, &ticks.self), RZ_OK);
  CHECK_CODE(rz_timer_start(ticks.self), RZ_OK);
  CHECK_CODE(AwaitEvent(ticks.fired), RZ_OK);
  CHECK_CODE(rz_timer_free(ticks.self), RZ_OK);
  /* Taken after the free, when the number has to be final; before it another call could still come
     in. */
  calls = CounterRead(&ticks.calls);
  CHECK(calls >= 3);
  /* Ten periods of 2 ms, enough for a call that came after the free to show in the count. */
  rz_thread_sleep(20);
  CHECK(CounterRead(&ticks.calls) == calls);

  CHECK_CODE(rz_event_free(ticks.fired), RZ_OK);
  CounterClose(&ticks.calls);
}

/* ---- MD5 ---- */

static void Hex(const unsigned char* digest, char* text) {
  /* The high half of a byte comes first: 0xd4 becomes "d4". The text needs two characters per byte
     and one for the terminator. */
  static const char kDigits[] = "0123456789abcdef";
  int i;
  for (i = 0; i < RZ_MD5_DIGEST_SIZE; ++i) {
    text[2 * i] = kDigits[digest[i] >> 4];
    text[2 * i + 1] = kDigits[digest[i] & 15];
  }
  text[2 * RZ_MD5_DIGEST_SIZE] = '\0';
}

static void CheckMd5(void) {
  /* The rows are used again by position below: the digest of "abc" as kVectors[1] and that of the
     empty text as kVectors[0]. New rows belong at the end. */
  static const struct {
    const char* text;
    const char* digest;
  } kVectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
  };
  unsigned char digest[RZ_MD5_DIGEST_SIZE];
  char text[2 * RZ_MD5_DIGEST_SIZE + 1];
  rz_md5* md5 = NULL;
  size_t i;
  for (i = 0; i < sizeof kVectors / sizeof kVectors[0]; ++i) {
    CHECK_CODE(rz_md5_digest(kVectors[i].text, strlen(kVectors[i].text), digest, sizeof digest),
               RZ_OK);
    Hex(digest, text);
    CHECK(strcmp(text, kVectors[i].digest) == 0);
  }
  /* Null data is accepted with a length of 0 and refused with any other. */
  CHECK_CODE(rz_md5_digest(NULL, 0, digest, sizeof digest), RZ_OK);
  CHECK_CODE(rz_md5_digest(NULL, 1, digest, sizeof digest), RZ_INVALID_ARGUMENT);
  /* One byte less than a digest needs. */
  CHECK_CODE(rz_md5_digest("abc", 3, digest, 15), RZ_BUFFER_TOO_SMALL);
  CHECK_CODE(rz_md5_digest("abc", 3, NULL, 16), RZ_INVALID_ARGUMENT);

  /* In pieces, as one piece. */
  CHECK_CODE(rz_md5_create(&md5), RZ_OK);
  /* A new object is not ready for data: update and final are both refused until init has run. */
  CHECK_CODE(rz_md5_update(md5, "ab", 2), RZ_STATE_ERROR);
  CHECK_CODE(rz_md5_final(md5, digest, sizeof digest), RZ_STATE_ERROR);
  CHECK_CODE(rz_md5_init(md5), RZ_OK);
  CHECK_CODE(rz_md5_update(md5, "ab", 2), RZ_OK);
  /* An empty piece may be null and changes nothing. The refused piece after it must not change
     anything either, because the digest at the end is still that of "abc". */
  CHECK_CODE(rz_md5_update(md5, NULL, 0), RZ_OK);
  CHECK_CODE(rz_md5_update(md5, NULL, 1), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_md5_update(md5, "c", 1), RZ_OK);
  /* A buffer that is too small does not finish the computation: the next call with enough room
     still gets the digest. */
  CHECK_CODE(rz_md5_final(md5, digest, 8), RZ_BUFFER_TOO_SMALL);
  CHECK_CODE(rz_md5_final(md5, digest, sizeof digest), RZ_OK);
  Hex(digest, text);
  CHECK(strcmp(text, kVectors[1].digest) == 0);
  /* A successful final ends the computation, and the object needs another init. */
  CHECK_CODE(rz_md5_final(md5, digest, sizeof digest), RZ_STATE_ERROR);
  CHECK_CODE(rz_md5_init(md5), RZ_OK);
  /* No data since the init, so the result is the digest of the empty text and nothing of "abc" is
     left in the object. */
  CHECK_CODE(rz_md5_final(md5, digest, sizeof digest), RZ_OK);
  Hex(digest, text);
  CHECK(strcmp(text, kVectors[0].digest) == 0);
  CHECK_CODE(rz_md5_free(md5), RZ_OK);
}

/* ---- LFSR ---- */

static void CheckLfsr(void) {
  static const unsigned char kStart5A[16] = {0x5A, 0xAD, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE,
                                             0xFF, 0x69, 0xA2, 0x51, 0x3E, 0x1F, 0x19, 0x1A};
  static unsigned char pattern[65536];
  int valid = -1;
  CHECK_CODE(rz_lfsr_generate(pattern, sizeof pattern, 0x5A), RZ_OK);
  CHECK(memcmp(pattern, kStart5A, sizeof kStart5A) == 0);
  /* 65535 is 255 × 257, so a sequence that repeats after 255 bytes has its first byte again at
     this index. */
  CHECK(pattern[65535] == pattern[0]);
  /* The returned code says that the check could be carried out; whether the pattern is right comes
     back in valid. */
  CHECK_CODE(rz_lfsr_validate(pattern, sizeof pattern, &valid), RZ_OK);
  CHECK(valid == 1);
  /* A single changed bit in 65536 bytes must be noticed. */
  pattern[1000] ^= 1;
  CHECK_CODE(rz_lfsr_validate(pattern, sizeof pattern, &valid), RZ_OK);
  CHECK(valid == 0);
  /* Bytes 10 to 99 do not include the changed one, yet the piece is refused: an intact run from
     the middle does not count as a pattern of its own. */
  CHECK_CODE(rz_lfsr_validate(pattern + 10, 90, &valid), RZ_OK);
  CHECK(valid == 0);
  /* Nothing to check counts as valid, and null is allowed for it. */
  CHECK_CODE(rz_lfsr_validate(NULL, 0, &valid), RZ_OK);
  CHECK(valid == 1);
  CHECK_CODE(rz_lfsr_validate(NULL, 1, &valid), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_lfsr_validate(pattern, 1, NULL), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_lfsr_generate(NULL, 1, 0), RZ_INVALID_ARGUMENT);
}

/* ---- Operating-system queries ---- */

static void CheckOs(void) {
  char real[256];
  char perceived[256];
  char both[512];
  char tiny[4];
  size_t needed = 0;
  const unsigned int page = rz_os_page_size();
  CHECK(rz_os_cpu_count() > 0);
  /* A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 6144 & 6143
     leaves 4096. */
  CHECK(page >= 4096 && (page & (page - 1)) == 0);

  CHECK_CODE(rz_os_version_name(RZ_VERSION_TYPE_REAL, real, sizeof real, NULL), RZ_OK);
  CHECK_CODE(rz_os_version_name(RZ_VERSION_TYPE_PERCEIVED, perceived, sizeof perceived, NULL),
             RZ_OK);
  CHECK_CODE(rz_os_version(both, sizeof both, &needed), RZ_OK);
  CHECK(needed == strlen(both) + 1);
  /* The full text begins with the real name and equals it exactly when the perceived name is the
     same; otherwise something must follow. */
  CHECK(strncmp(both, real, strlen(real)) == 0);
  CHECK((strcmp(real, perceived) == 0) == (strcmp(both, real) == 0));
  CHECK_CODE(rz_os_version(tiny, sizeof tiny, &needed), RZ_BUFFER_TOO_SMALL);
  /* A buffer that is too small is left as an empty string, and the size needed is reported all the
     same. */
  CHECK(tiny[0] == '\0' && needed == strlen(both) + 1);
  CHECK_CODE(rz_os_version_name(RZ_VERSION_TYPE_REAL, NULL, 1, NULL), RZ_INVALID_ARGUMENT);

  /* Each version test implies the older ones. */
  CHECK(!rz_os_is_10_or_greater(RZ_VERSION_TYPE_PERCEIVED) || rz_os_is_8_or_greater());
  /* The form !newer || older fails in one case alone: the newer test says yes and the older one
     no. It holds on any system, whatever its version. */
  CHECK(!rz_os_is_8_point_1_or_greater(RZ_VERSION_TYPE_PERCEIVED) || rz_os_is_8_or_greater());
  CHECK(!rz_os_is_8_or_greater() || rz_os_is_7_or_greater());
  CHECK(!rz_os_is_7_or_greater() || rz_os_is_vista_or_greater());
  CHECK(!rz_os_is_vista_or_greater() || rz_os_is_xp_sp2_or_greater());
  CHECK(!rz_os_is_wow64());
  /* The answer depends on the machine, so either is accepted as long as it is exactly 0 or 1. */
  CHECK(rz_os_policies_allow_driver_installation() == 0 ||
        rz_os_policies_allow_driver_installation() == 1);

  CHECK(rz_process_is_running(rz_process_current_id()));
  CHECK(!rz_process_is_running(-1));
  /* The low 32 bits of this number are all ones, the same as those of -1 above. */
  CHECK(!rz_process_is_running(0x7FFFFFFFFFFFll));
  /* Only the low 32 bits name the process. */
  CHECK(rz_process_is_running(0x100000000ll + rz_process_current_id()));
}

/* ---- Files and paths ---- */

/* (Their larger buffers are static: a frame above a page would need the
 * MSVC runtime's stack probe.) */

/* A folder of this run below the temporary folder (the test's own working
 * folder on Linux, where TMPDIR names it), with a trailing separator. */
static void RunFolder(const char* name, char* folder, size_t size) {
  char temp[512];
  int created = 0;
  CHECK_CODE(rz_temp_dir(temp, sizeof temp, NULL), RZ_OK);
  /* Besides the two texts the name takes at most 26 characters: "rc-", a process id of up to 11, a
     clock value of up to 10 and two hyphens. The separator and the terminator make 28, within the
     32 reserved. */
  CHECK(strlen(temp) + strlen(name) + 32 < size);
  /* Process ids come again (Wine's soon): the clock makes the name new. */
  sprintf(folder, "%src-%d-%u-%s", temp, (int)rz_process_current_id(),
          (unsigned int)rz_tick_count_micro(), name);
  CHECK_CODE(rz_dir_create(folder, &created), RZ_OK);
  /* The folder must be new, because the listings below expect no files from another run. */
  CHECK(created == 1);
  /* Callers append a file name directly, so the separator has to be there. */
  strcat(folder, kSeparator);
}

static void WriteFile(const char* path, const char* text) {
  /* Binary mode keeps a newline as one byte on Windows too; ReadFileIs opens its file in the same
     way. */
  FILE* file = fopen(path, "wb");
  CHECK(file != NULL);
  if (file == NULL) return;
  fputs(text, file);
  fclose(file);
}

/* Compares the first line, newline included, and does not look at what follows; the files written
   here have a single line. A missing or empty file counts as different. */
static int ReadFileIs(const char* path, const char* text) {
  char line[256];
  int same;
  FILE* file = fopen(path, "rb");
  if (file == NULL) return 0;
  same = fgets(line, sizeof line, file) != NULL && strcmp(line, text) == 0;
  fclose(file);
  return same;
}

/* The names a listing gives, each between '|', in the order they came;
 * empty when it gives none. */
static void List(const char* directory, const char* extension, char* names, size_t size) {
  rz_dir_enumerator* enumerator = NULL;
  char name[256];
  rz_result code;
  /* The bar in front gives the first name one on both sides too, which Listed depends on. */
  strcpy(names, "|");
  CHECK_CODE(rz_dir_enumerator_create(&enumerator), RZ_OK);
  CHECK_CODE(rz_dir_enumerator_open(enumerator, directory, extension), RZ_OK);
  while ((code = rz_dir_enumerator_next(enumerator, name, sizeof name, NULL)) == RZ_OK) {
    /* The check reports a list that has grown too long, and the condition after it keeps the
       appends within the array. The 2 stands for the bar and the terminator. */
    CHECK(strlen(names) + strlen(name) + 2 < size);
    if (strlen(names) + strlen(name) + 2 < size) {
      strcat(names, name);
      strcat(names, "|");
    }
  }
  /* Any code but RZ_OK ends the loop, so an error halfway has to be told apart from the normal
     end. */
  CHECK_CODE(code, RZ_NO_MORE_ENTRY);
  /* Freed while still open: a close beforehand is not required. */
  CHECK_CODE(rz_dir_enumerator_free(enumerator), RZ_OK);
  if (strcmp(names, "|") == 0) names[0] = '\0';
}

/* Whether such a list holds a name. */
static int Listed(const char* names, const char* name) {
  const size_t length = strlen(name);
  const char* at = names;
  while ((at = strstr(at, name)) != NULL) {
    /* The bars on both sides make it a whole name: "a.txt" is not found in "|aa.txt|". After a
       partial match the search goes on one character later, which finds "." behind an entry "..". */
    if (at > names && at[-1] == '|' && at[length] == '|') return 1;
    ++at;
  }
  return 0;
}

static void CheckFile(void) {
  static char folder[600];
  static char source[700];
  static char copy[700];
  static char names[2048];
  char name[64];
  char date[32];
  static char path[1024];
  size_t needed = 0;
  int created = -1;
  rz_dir_enumerator* enumerator = NULL;

  RunFolder("file", folder, sizeof folder);
  /* The folder's name ends in a separator here, and that is accepted. */
  CHECK_CODE(rz_dir_exists(folder), RZ_OK);
  sprintf(source, "%sa.txt", folder);
  sprintf(copy, "%scopy.txt", folder);
  WriteFile(source, "the content\n");
  /* The path exists but is a file, so as a folder it is not found. */
  CHECK_CODE(rz_dir_exists(source), RZ_NOT_FOUND);
  CHECK_CODE(rz_file_copy(source, copy), RZ_OK);
  CHECK(ReadFileIs(copy, "the content\n"));
  /* Copying a file onto itself is refused. The content is read again because opening the target
     for writing first would have emptied the source. */
  CHECK_CODE(rz_file_copy(copy, copy), RZ_FILE_ERROR);
  CHECK(ReadFileIs(copy, "the content\n"));
  sprintf(path, "%smissing.txt", folder);
  CHECK_CODE(rz_file_copy(path, copy), RZ_CANNOT_OPEN_FILE);
  CHECK_CODE(rz_file_copy(NULL, copy), RZ_INVALID_ARGUMENT);
  /* An existing folder is a success; only created tells that nothing new was made. */
  CHECK_CODE(rz_dir_create(folder, &created), RZ_OK);
  CHECK(created == 0);
  CHECK_CODE(rz_dir_create(folder, NULL), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_dir_exists(NULL), RZ_INVALID_ARGUMENT);

  /* Listings, all entries and by extension. */
  List(folder, NULL, names, sizeof names);
  CHECK(Listed(names, ".") && Listed(names, "..") && Listed(names, "a.txt"));
  CHECK(Listed(names, "copy.txt"));
  List(folder, "txt", names, sizeof names);
  CHECK(Listed(names, "a.txt") && Listed(names, "copy.txt") && !Listed(names, ".."));
  /* No match is not an error of the open, which List checks: the end simply comes at the first
     entry. */
  List(folder, "bin", names, sizeof names);
  CHECK(names[0] == '\0');

  /* A name that does not fit stays the next one. */
  CHECK_CODE(rz_dir_enumerator_create(&enumerator), RZ_OK);
  CHECK_CODE(rz_dir_enumerator_close(enumerator), RZ_NOT_INITIALIZED);
  CHECK_CODE(rz_dir_enumerator_open(enumerator, folder, "txt"), RZ_OK);
  CHECK_CODE(rz_dir_enumerator_next(enumerator, NULL, 0, &needed), RZ_BUFFER_TOO_SMALL);
  /* The order of a listing is not fixed, so the first name may be either file and needs 6 or 9
     bytes. */
  CHECK(needed == strlen("a.txt") + 1 || needed == strlen("copy.txt") + 1);
  /* Given exactly the size reported, the call delivers the entry that the failed call left in
     place. */
  CHECK_CODE(rz_dir_enumerator_next(enumerator, name, needed, NULL), RZ_OK);
  CHECK(strlen(name) + 1 == needed);
  CHECK_CODE(rz_dir_enumerator_next(enumerator, name, sizeof name, NULL), RZ_OK);
  /* date serves as a spare buffer here: at the end of the listing the call must leave its text
     alone. */
  strcpy(date, "unchanged");
  CHECK_CODE(rz_dir_enumerator_next(enumerator, date, sizeof date, NULL), RZ_NO_MORE_ENTRY);
  CHECK(strcmp(date, "unchanged") == 0);
  CHECK_CODE(rz_dir_enumerator_close(enumerator), RZ_OK);
  CHECK_CODE(rz_dir_enumerator_close(enumerator), RZ_NOT_INITIALIZED);
  sprintf(path, "%snowhere", folder);
  CHECK_CODE(rz_dir_enumerator_open(enumerator, path, NULL), RZ_NOT_FOUND);
  /* After the failed open the enumerator is still usable and behaves like an empty listing. */
  CHECK_CODE(rz_dir_enumerator_next(enumerator, name, sizeof name, NULL), RZ_NO_MORE_ENTRY);
  CHECK_CODE(rz_dir_enumerator_open(enumerator, NULL, NULL), RZ_INVALID_ARGUMENT);
  CHECK_CODE(rz_dir_enumerator_free(enumerator), RZ_OK);

  /* GUIDs, the date, known folders, the documents folder. */
  CHECK(rz_guid_is_valid("0123abcd-4567-89AB-cdef-0123456789ab"));
  /* The accepted form is the bare one, with digits in either case; braces and a letter beyond f
     are refused. */
  CHECK(!rz_guid_is_valid("{0123abcd-4567-89AB-cdef-0123456789ab}"));
  CHECK(!rz_guid_is_valid("0123abcd-4567-89AB-cdef-0123456789ag"));
  CHECK(!rz_guid_is_valid(NULL));
  CHECK_CODE(rz_date_time(date, sizeof date, &needed), RZ_OK);
  /* A text shaped like "Thu Jan  1 00:00:00 1970" fits: 24 characters, a space at index 3 and a
     colon at index 13. With its terminator it needs 25 bytes, so the 24 offered next are one too
     few. */
  CHECK(needed == 25 && strlen(date) == 24 && date[3] == ' ' && date[13] == ':');
  CHECK_CODE(rz_date_time(date, 24, &needed), RZ_BUFFER_TOO_SMALL);
  CHECK(date[0] == '\0' && needed == 25);

  sprintf(name, "rz-c-%d", (int)rz_process_current_id());
  CHECK_CODE(rz_path_get(RZ_FOLDER_APPDATA, name, "app.txt", NULL, 0, &needed),
             RZ_BUFFER_TOO_SMALL);
  /* The 2 covers one separator and the terminator; needing more than that means a base folder
     stands in front of the subfolder. */
  CHECK(needed > strlen(name) + strlen("app.txt") + 2 && needed < sizeof path);
  CHECK_CODE(rz_path_get(RZ_FOLDER_APPDATA, name, "app.txt", path, sizeof path, NULL), RZ_OK);
  CHECK(strlen(path) + 1 == needed);
  CHECK(Contains(path, name));
  {
    /* The subfolder was made: the path without its file name is a folder. */
    char* end = strstr(path, "app.txt");
    CHECK(end != NULL && end > path);
    /* Cuts the text at the separator before the file name, which leaves the path of the subfolder. */
    if (end != NULL) end[-1] = '\0';
    CHECK_CODE(rz_dir_exists(path), RZ_OK);
  }
  /* With this folder number and no subfolder the answer is the file name alone. */
  CHECK_CODE(rz_path_get(-12345, NULL, "alone.txt", path, sizeof path, NULL), RZ_OK);
  CHECK(strcmp(path, "alone.txt") == 0);
  CHECK_CODE(rz_user_home_dir(path, sizeof path, &needed), RZ_OK);
  CHECK(needed == strlen(path) + 1);
  CHECK_CODE(rz_temp_dir(NULL, 2, NULL), RZ_INVALID_ARGUMENT);
}

/* Names outside ASCII reach the file system as they are given. The test's
 * own files stay in an ASCII folder, which every C runtime's fopen reaches;
 * only the library's calls meet the other names. */
static void CheckFileNames(void) {
  /* A hex escape takes in all hex digits that follow it, so the character after one must not be 0
     to 9 or a to f unless the string is split. Here a v, a space, another escape or a dot follows. */
  static const char kName[] = "na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac.txt"; /* "naïve 日本.txt" */
  static char plain[600];
  static char folder[700];
  static char path[900];
  static char source[700];
  static char back[700];
  static char names[2048];
  int created = 0;

  RunFolder("names", plain, sizeof plain);
  sprintf(folder, "%sZ\xc3\xbcrich", plain); /* "Zürich" */
  CHECK_CODE(rz_dir_create(folder, &created), RZ_OK);
  CHECK(created == 1);
  CHECK_CODE(rz_dir_exists(folder), RZ_OK);
  sprintf(path, "%s%s%s", folder, kSeparator, kName);
  sprintf(source, "%ssource.txt", plain);
  sprintf(back, "%sback.txt", plain);
  WriteFile(source, "bytes\n");
  /* The content goes out under the non-ASCII name and comes back under a plain one, where fopen
     can compare it. */
  CHECK_CODE(rz_file_copy(source, path), RZ_OK);
  List(folder, "txt", names, sizeof names);
  /* The listing must return the same UTF-8 bytes that the copy was given. */
  CHECK(Listed(names, kName));
  CHECK_CODE(rz_file_copy(path, back), RZ_OK);
  CHECK(ReadFileIs(back, "bytes\n"));

  /* A name that is not UTF-8: bytes on Linux, refused where names are text. */
  sprintf(path, "%sbad\xff", plain);
#ifdef _WIN32
  CHECK_CODE(rz_dir_create(path, &created), RZ_UNSUPPORTED_CONVERSION);
#else
  CHECK_CODE(rz_dir_create(path, &created), RZ_OK);
  CHECK(created == 1);
  CHECK_CODE(rz_dir_exists(path), RZ_OK);
  List(plain, NULL, names, sizeof names);
  /* The byte that is not UTF-8 comes back from the listing unchanged, just as it was given to the
     create. */
  CHECK(Listed(names, "bad\xff"));
#endif
}

/* ---- Blowfish's handle functions ---- */

static void CheckBlowfish(void) {
  /* 15 characters and the terminator fill the 16 bytes, which are two blocks of Blowfish's 8
     bytes. */
  unsigned char data[16] = "sixteen bytes!!";
  unsigned char copy[16];
  const int handle = CreateBF("a password");
  memcpy(copy, data, sizeof data);
  /* 15 is not a multiple of the block size, and the data must stay as it was. No result is read
     from Encode, so the unchanged bytes are the sign of the refusal. */
  Encode(handle, data, 15);
  CHECK(memcmp(data, copy, sizeof data) == 0);
  Encode(handle, data, sizeof data);
  CHECK(memcmp(data, copy, sizeof data) != 0);
  Decode(handle, data, sizeof data);
  CHECK(memcmp(data, copy, sizeof data) == 0);
  DeleteBF(handle);
  /* The handle is deleted, so the call must leave the data alone. */
  Encode(handle, data, sizeof data);
  CHECK(memcmp(data, copy, sizeof data) == 0);
}

/* Runs one family per process, so no family sees logging state, a last result or handles left by
   another. The exit code is 0 when all checks passed, 1 when one failed and 2 when the argument
   was missing or unknown. */
int main(int argc, char** argv) {
  static const struct {
    const char* name;
    void (*check)(void);
  } kFamilies[] = {
      {"result", CheckResult},
      {"handles", CheckHandles},
      {"text", CheckText},
      {"mutex", CheckMutex},
      {"event", CheckEvent},
      {"thread", CheckThread},
      {"timer", CheckTimer},
      {"md5", CheckMd5},
      {"lfsr", CheckLfsr},
      {"os", CheckOs},
      {"blowfish", CheckBlowfish},
      {"file", CheckFile},
      {"file-names", CheckFileNames},
  };
  size_t i;
  if (argc != 2) {
    printf("usage: %s FAMILY (result, handles, logger-on, logger-off, mutex, ...)\n", argv[0]);
    return 2;
  }
  /* The logger's check takes a parameter and so does not fit the table of functions without one;
     both of its names are handled here. */
  if (strcmp(argv[1], "logger-on") == 0 || strcmp(argv[1], "logger-off") == 0) {
    CheckLogger(strcmp(argv[1], "logger-on") == 0);
  } else {
    for (i = 0; i < sizeof kFamilies / sizeof kFamilies[0]; ++i) {
      if (strcmp(argv[1], kFamilies[i].name) == 0) break;
    }
    /* The loop leaves i at the number of rows when no name matched, so this has to be tested
       before the row is used. */
    if (i == sizeof kFamilies / sizeof kFamilies[0]) {
      printf("unknown family: %s\n", argv[1]);
      return 2;
    }
    kFamilies[i].check();
  }
  if (gFailures != 0) {
    printf("%s: %d checks failed\n", argv[1], gFailures);
    return 1;
  }
  printf("%s: every check passed\n", argv[1]);
  return 0;
}
