#include "database/twHash.h"

uint32_t HashString(const QString &aText)
{
  // Every character is one 16-bit word, so the byte count is even and only
  // the 2-byte tail of the published algorithm can occur.
  const int lWords = aText.size();
  if (lWords == 0)
    return 0;
  const char16_t *p = reinterpret_cast<const char16_t *>(aText.utf16());
  uint32_t lHash = uint32_t(lWords) * 2;
  int i = 0;
  for (; i + 1 < lWords; i += 2) {
    lHash += p[i];
    const uint32_t lTmp = (uint32_t(p[i + 1]) << 11) ^ lHash;
    lHash = (lHash << 16) ^ lTmp;
    lHash += lHash >> 11;
  }
  if (i < lWords) {
    lHash += p[i];
    lHash ^= lHash << 11;
    lHash += lHash >> 17;
  }
  lHash ^= lHash << 3;
  lHash += lHash >> 5;
  lHash ^= lHash << 4;
  lHash += lHash >> 17;
  lHash ^= lHash << 25;
  lHash += lHash >> 6;
  return lHash;
}
