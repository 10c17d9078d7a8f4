// libFuzzer target of the database import's delimited-text reader.

#include "fuzz/DelimitedTextFuzz.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *aData, size_t aSize)
{
  try {
    FuzzDelimitedTextInput(aData, aSize);
  } catch (const std::logic_error &e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::abort();
  }
  return 0;
}
