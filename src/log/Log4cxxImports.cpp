#include "log/Log4cxxImports.h"

#include "log/LibraryModule.h"
#include "log/LoggerState.h"

#include <vector>

namespace ReZididAzi::detail {

namespace {

// Room for log4cxx's exception texts.
constexpr std::size_t kErrorCapacity = 1024;

}  // namespace

Log4cxxImports::LoadOutcome Log4cxxImports::Load(const std::string& log4cxxPath,
                                                 const std::string& bindingPath) {
  mLastError.clear();
  platform::SharedLibrary log4cxx;
  if (!log4cxx.Open(log4cxxPath, platform::SharedLibrary::Scope::Global, mLastError)) {
    return LoadOutcome::LibraryFailed;
  }
  // The binding's own dependency on log4cxx is matched by soname against the
  // copy now loaded; the anchor check below proves it.
  platform::SharedLibrary binding;
  if (!binding.Open(bindingPath, platform::SharedLibrary::Scope::Local, mLastError)) {
    return LoadOutcome::BindingFailed;
  }
  void* const entry = binding.Symbol(kBindingEntryName, mLastError);
  if (entry == nullptr) return LoadOutcome::BindingFailed;
  const Log4cxxApi* const api = reinterpret_cast<Log4cxxApiEntry>(entry)();
  if (api == nullptr || api->version != kLog4cxxApiVersion || api->size != sizeof(Log4cxxApi)) {
    mLastError = bindingPath + ": binding table of another version";
    return LoadOutcome::BindingFailed;
  }
  if (!log4cxx.Contains(api->log4cxxAnchor)) {
    mLastError = bindingPath + ": bound to a log4cxx other than " + log4cxxPath;
    return LoadOutcome::BindingFailed;
  }
  mLog4cxx = std::move(log4cxx);
  mBinding = std::move(binding);
  mApi = api;
  return LoadOutcome::Loaded;
}

// log4cxx's threads are stopped first, while no loader lock is held; under
// the loader's own unloading of the library that would wait as well.
Log4cxxImports::ReleaseOutcome Log4cxxImports::Release() {
  if (mApi != nullptr && !IsLog4cxxEnded() && !IsLibraryDetaching()) mApi->shutdown();
  if (!mBinding.Close(mLastError)) return ReleaseOutcome::BindingFailed;
  mApi = nullptr;
  if (!mLog4cxx.Close(mLastError)) return ReleaseOutcome::LibraryFailed;
  mLastError.clear();
  return ReleaseOutcome::Released;
}

Log4cxxImports::ConfigureOutcome Log4cxxImports::Configure(const PropertySet& properties,
                                                           std::string& error) const {
  if (mApi == nullptr || IsLog4cxxEnded()) return ConfigureOutcome::NotLoaded;
  std::vector<const wchar_t*> keys;
  std::vector<const wchar_t*> values;
  keys.reserve(properties.Size());
  values.reserve(properties.Size());
  for (const auto& [key, value] : properties.Entries()) {
    keys.push_back(key.c_str());
    values.push_back(value.c_str());
  }
  char text[kErrorCapacity] = {};
  if (mApi->configure(keys.data(), values.data(), keys.size(), text, sizeof text)) {
    return ConfigureOutcome::Applied;
  }
  error = text;
  return ConfigureOutcome::Refused;
}

}  // namespace ReZididAzi::detail
