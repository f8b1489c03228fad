// LogSink for C: a sink that hands each record to a C callback.
#include <ReZididAzi/LogSink.h>
#include <ReZididAzi/c/LogSink.h>

#include <memory>

#include "c/Handles.h"

namespace ReZididAzi::capi {
namespace {

// Registers only once it is whole and leaves before it goes, so that no
// record on another thread reaches a half-made sink.
class SinkBox final : public LogSink {
 public:
  static constexpr Family kFamily = Family::LogSink;

  SinkBox(rz_log_sink_callback callback, void* context)
      : LogSink(DeferRegistration{}), mCallback(callback), mContext(context) {
    Register();
  }
  ~SinkBox() override {
    Unregister();
  }
  SinkBox(const SinkBox&) = delete;
  SinkBox& operator=(const SinkBox&) = delete;

  void Write(PriorityLevel level, const char* file, unsigned int line, const char* function,
             const char* category, const char* message) override {
    mCallback(mContext, level, file, line, function, category, message);
  }

 private:
  const rz_log_sink_callback mCallback;
  void* const mContext;
};

}  // namespace
}  // namespace ReZididAzi::capi

using namespace ReZididAzi;
using namespace ReZididAzi::capi;

extern "C" {

rz_result RZ_CALL rz_log_sink_create(rz_log_sink_callback callback, void* context,
                                     rz_log_sink** sink) {
  static const char kFunction[] = "rz_log_sink_create";
  return Guard(kFunction, [&] {
    if (const rz_result code = CheckOut(kFunction, sink); code != OK) return code;
    if (callback == nullptr) return Mistake(INVALID_ARGUMENT, kFunction, "the callback is null");
    return Publish(kFunction, std::make_unique<SinkBox>(callback, context), sink);
  });
}

rz_result RZ_CALL rz_log_sink_free(rz_log_sink* sink) {
  return Guard("rz_log_sink_free", [&] { return FreeHandle<SinkBox>("rz_log_sink_free", sink); });
}
}
