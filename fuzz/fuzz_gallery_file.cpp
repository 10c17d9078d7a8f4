// libFuzzer target of the gallery and style file reader.

#include "fuzz/GalleryFileFuzz.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *aData, size_t aSize)
{
  static int sArgc = 1;
  static char sName[] = "fuzz_gallery_file";
  static char *sArgv[] = {sName, nullptr};
  static QCoreApplication sApp(sArgc, sArgv);
  try {
    FuzzGalleryFileInput(aData, aSize);
  } catch (const std::logic_error &e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::abort();
  }
  return 0;
}
