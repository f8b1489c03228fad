// A program built against the installed package only.
#include <ReZididAzi/ReZididAzi.h>

#include <cstdio>

int main() {
  const ReZididAzi::Result pending(259);
  const ReZididAzi::String text(L"consumer");
  std::printf("%s %s\n", pending.GetCodeString(), text.GetAscii());
  return pending.IsPending() ? 0 : 1;
}
