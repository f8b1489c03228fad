#include "platform/posix/PolicyFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace ReZididAzi::platform {
namespace {

using os::PolicyOutcome;
using os::PolicyRead;

// Longer than any of the three files can be; a longer file is no policy.
constexpr std::size_t kMaxPolicyText = 256;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : mFd(fd) {}
  ~FileDescriptor() {
    if (mFd >= 0) close(mFd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const {
    return mFd;
  }

 private:
  const int mFd;
};

PolicyRead Failed(PolicyOutcome outcome, int error) {
  PolicyRead read;
  read.outcome = outcome;
  read.error = error;
  return read;
}

PolicyRead Value(std::uint32_t value) {
  PolicyRead read;
  read.outcome = PolicyOutcome::kValue;
  read.value = value;
  return read;
}

PolicyRead NotAPolicy() {
  return Failed(PolicyOutcome::kWrongType, 0);
}

// Reads up to kMaxPolicyText + 1 bytes of `path` into `text`; false, with
// `failure` saying why, when the file cannot be opened or read.
bool ReadText(const std::string& path, std::string& text, PolicyRead& failure) {
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    const int error = errno;
    failure = Failed(
        error == ENOENT ? PolicyOutcome::kSourceMissing : PolicyOutcome::kSourceUnopenable, error);
    return false;
  }
  char buffer[kMaxPolicyText + 1];
  std::size_t filled = 0;
  while (filled < sizeof buffer) {
    const ssize_t got = read(file.Get(), buffer + filled, sizeof buffer - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      failure = Failed(PolicyOutcome::kSourceUnopenable, errno);
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  text.assign(buffer, filled);
  return true;
}

// The content without the line end that the kernel writes after it.
std::string WithoutLineEnd(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// "0" allows, "1" refuses.
PolicyRead ModulesDisabled(const std::string& text) {
  if (text == "0") return Value(0);
  if (text == "1") return Value(os::kPolicyRefuses);
  return NotAPolicy();
}

// "N" allows, "Y" refuses.
PolicyRead SignatureEnforced(const std::string& text) {
  if (text == "N") return Value(0);
  if (text == "Y") return Value(os::kPolicyRefuses);
  return NotAPolicy();
}

// The modes are listed with the active one in brackets, for example
// "none [integrity] confidentiality".
PolicyRead Lockdown(const std::string& text) {
  const std::size_t open = text.find('[');
  const std::size_t close = open == std::string::npos ? open : text.find(']', open);
  if (close == std::string::npos) return NotAPolicy();
  const std::string mode = text.substr(open + 1, close - open - 1);
  if (mode == "none") return Value(0);
  if (mode == "integrity" || mode == "confidentiality") return Value(os::kPolicyRefuses);
  return NotAPolicy();
}

PolicyRead Interpret(int index, const std::string& text) {
  if (text.size() > kMaxPolicyText) return NotAPolicy();
  const std::string content = WithoutLineEnd(text);
  switch (index) {
    case 0:
      return ModulesDisabled(content);
    case 1:
      return SignatureEnforced(content);
    default:
      return Lockdown(content);
  }
}

}  // namespace

PolicyFiles SystemPolicyFiles() {
  return {"/proc/sys/kernel/modules_disabled", "/sys/module/module/parameters/sig_enforce",
          "/sys/kernel/security/lockdown"};
}

PolicyRead ReadPolicyFile(const PolicyFiles& files, int index) {
  std::string text;
  PolicyRead failure;
  if (!ReadText(files[static_cast<std::size_t>(index)], text, failure)) return failure;
  return Interpret(index, text);
}

PolicyRead ReadSystemPolicy(int index) {
  return ReadPolicyFile(SystemPolicyFiles(), index);
}

bool PoliciesAllowDriverInstallation(const PolicyFiles& files) {
  return os::WalkDriverPolicies([&files](int index) { return ReadPolicyFile(files, index); });
}

}  // namespace ReZididAzi::platform
