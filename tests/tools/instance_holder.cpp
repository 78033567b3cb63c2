// Asks for the program's single-instance lock, at the place the program asks
// for it, and prints "first" when it got it or "second" when another process
// holds it. The first keeps the lock until its standard input closes.

#include <cstdio>

#include "platform/singleinstance.h"

int main() {
  vvz::SingleInstance instance(vvz::SingleInstance::DefaultLockPath());
  const bool second = instance.AnotherInstanceRuns();
  std::printf("%s\n", second ? "second" : "first");
  std::fflush(stdout);
  if (second) return 0;
  while (std::getchar() != EOF) {
  }
  return 0;
}
