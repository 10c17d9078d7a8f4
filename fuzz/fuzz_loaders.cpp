// libFuzzer target of the picture loaders.

#include "fuzz/LoadersFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *aData, size_t aSize)
{
  FuzzLoadersInput(aData, aSize);
  return 0;
}
