#include "core/UserDefs.h"

TFormSettings FormSettings;

int CompareFileVersionInfo(const TFileVersionInfo &a, const TFileVersionInfo &b)
{
  const int32_t lA[] = {a.Major, a.Minor, a.Release, a.Build};
  const int32_t lB[] = {b.Major, b.Minor, b.Release, b.Build};
  for (int i = 0; i < 4; ++i) {
    if (lA[i] > lB[i])
      return 1;
    if (lA[i] < lB[i])
      return -1;
  }
  return 0;
}
