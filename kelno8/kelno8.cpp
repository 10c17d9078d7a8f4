/*
 * Exposes the scrambler and the database converter as C functions. Both string exports hand their
 * transform to Export, which runs it with the default key and applies the size protocol;
 * exceptions are stopped here.
 */
#include "kelno8/kelno8.h"
#include "kelno8/LegacyConverter.h"
#include "kelno8/Scrambler.h"

#include <cstdio>

#include <cstring>
#include <limits>

namespace {

using TTransform = std::string (*)(std::string_view, const kelno8::TScramblerKey &);

// The size protocol both exports share. Nothing may escape into a C caller,
// so every failure becomes the empty result.
bool Export(TTransform aTransform, const char *aSource, char *aDest, int32_t *aSize)
{
  if (!aSize)
    return false;
  std::string lResult;
  try {
    lResult = aTransform(aSource ? aSource : "", kelno8::DefaultScramblerKey());
  } catch (...) {
    // A failed transform therefore reports a size of 1, the terminating zero alone.
    lResult.clear();
  }
  // The limit leaves room for the terminating zero, so the size plus one still fits in int32_t.
  if (lResult.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    lResult.clear();
  const int32_t lNeeded = static_cast<int32_t>(lResult.size() + 1);
  // Reads the caller's capacity, which must happen before *aSize is overwritten. Encoding three
  // bytes gives six digits, so a capacity of 7 is needed.
  const bool lFits = aDest && *aSize >= lNeeded;
  if (lFits)
    std::memcpy(aDest, lResult.c_str(), static_cast<size_t>(lNeeded));
  *aSize = lNeeded;
  return lFits;
}

} // namespace

bool Kelno8EncodeString(const char *Source, char *Dest, int32_t *Size)
{
  return Export(kelno8::ScrambleText, Source, Dest, Size);
}

bool Kelno8DecodeString(const char *Source, char *Dest, int32_t *Size)
{
  return Export(kelno8::UnscrambleText, Source, Dest, Size);
}

bool ConvertDBISAMDatabase(const char *LegacyFolder, const char *SQLiteFile)
{
  if (!LegacyFolder || !SQLiteFile)
    return false;
  try {
    std::string lReason;
    const bool lOk = kelno8::ConvertDatabase(LegacyFolder, SQLiteFile, kelno8::OpenDBISAMDatabase, lReason);
    if (!lOk)
      std::fprintf(stderr, "kelno8: legacy database not converted: %s\n", lReason.c_str());
    return lOk;
  } catch (...) {
    return false;
  }
}
