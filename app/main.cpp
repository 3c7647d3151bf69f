// Placeholder until the start-up block lands.
#include <cstdio>

#include "platform/base/base.h"

int main() {
  std::printf("%s\n", AnsiToUtf8("Quiltara"_ansi).c_str());
  return 0;
}
