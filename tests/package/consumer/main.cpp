/*
 * Builds a result with a formatted description, prints both texts and exits with 0 when TIMEOUT
 * reads back.
 */
#include <ReZididAzi/ReZididAzi.h>

#include <cstdio>

ReZididAzi::Result Work() {
  return ReZididAzi::Result(ReZididAzi::TIMEOUT, "gave up after %u ms", 500u);
}

int main() {
  const ReZididAzi::Result result = Work();
  std::printf("%s: %s\n", result.GetCodeString(), result.GetDescription());
  return result.GetCode() == ReZididAzi::TIMEOUT ? 0 : 1;
}
