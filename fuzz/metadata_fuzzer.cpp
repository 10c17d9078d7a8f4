// libFuzzer target of the metadata readers.

#include "fuzz/MetadataFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *aData, size_t aSize)
{
  FuzzMetadataInput(aData, aSize);
  return 0;
}
