// libFuzzer target of the INI engine's round trip.

#include "fuzz/IniFuzz.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *aData, size_t aSize)
{
  try {
    FuzzIniInput(aData, aSize);
  } catch (const std::logic_error &e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::abort();
  }
  return 0;
}
