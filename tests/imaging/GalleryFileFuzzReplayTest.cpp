// Replays the gallery file reader's fuzz corpus through the fuzz target's
// entry point.

#include "common/FuzzReplay.h"
#include "fuzz/GalleryFileFuzz.h"

TEST(GalleryFileFuzzCorpus, EveryFileReadsOrFailsClearly)
{
  const TKelnoSettings lSaved = Settings;
  ReplayFuzzCorpus("gallery", &FuzzGalleryFileInput);
  Settings = lSaved;
  SetUnnamedGallery();
}
