// Stand-in until the string utilities land.
#include <ReZididAzi/StringUtils.h>

namespace ReZididAzi {

std::list<std::string> StringUtils::Split(const std::string& text, const std::string&) {
  return {text};
}
int StringUtils::Split(const std::string& text, const std::string&,
                       std::list<std::string>& output) {
  output.push_back(text);
  return static_cast<int>(output.size());
}
int StringUtils::Split(const std::string& text, const std::string&,
                       std::vector<std::string>& output) {
  output.push_back(text);
  return 0;
}
std::vector<std::string> StringUtils::SplitV(const std::string& text, const std::string&) {
  return {text};
}
String ReplaceEnv(const String& text) {
  return String(text);
}

}  // namespace ReZididAzi
