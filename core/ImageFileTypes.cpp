/*
 * Recognises picture files by extension alone, without opening them. One constant table pairs
 * extensions with formats; a linear search through it finds a file's entry, and both yes/no tests
 * rest on that search, so a further extension needs just a row.
 */
#include "core/ImageFileTypes.h"

#include "core/twshared/TwFileUtils.h"

#include <iterator>

namespace {

const TImageFileExtension kExtensions[] = {
    {"jpg", iffJpeg},    {"jpeg", iffJpeg},  {"jpe", iffJpeg},    {"jfif", iffJpeg},  {"png", iffRaster},
    {"gif", iffRaster},  {"bmp", iffRaster}, {"dib", iffRaster},  {"tif", iffRaster}, {"tiff", iffRaster},
    {"ico", iffRaster},  {"cur", iffRaster}, {"webp", iffRaster}, {"tga", iffRaster}, {"pbm", iffRaster},
    {"pgm", iffRaster},  {"ppm", iffRaster}, {"pnm", iffRaster},  {"xbm", iffRaster}, {"xpm", iffRaster},
    {"wbmp", iffRaster}, {"3fr", iffRaw},    {"arw", iffRaw},     {"cr2", iffRaw},    {"cr3", iffRaw},
    {"crw", iffRaw},     {"dcr", iffRaw},    {"dng", iffRaw},     {"erf", iffRaw},    {"k25", iffRaw},
    {"kdc", iffRaw},     {"mef", iffRaw},    {"mos", iffRaw},     {"mrw", iffRaw},    {"nef", iffRaw},
    {"nrw", iffRaw},     {"orf", iffRaw},    {"pef", iffRaw},     {"raf", iffRaw},    {"raw", iffRaw},
    {"rw2", iffRaw},     {"rwl", iffRaw},    {"sr2", iffRaw},     {"srf", iffRaw},    {"srw", iffRaw},
    {"x3f", iffRaw},
};

} // namespace

// The pointer leads to static storage: it stays valid, and the caller must not free it.
const TImageFileExtension *ImageFileExtensions(int &aCount)
{
  aCount = int(std::size(kExtensions));
  return kExtensions;
}

const TImageFileExtension *FindImageFileExtension(const QString &aFileName)
{
  // Drops the leading dot, which the rows don't have: "IMG.CR2" is looked up as "CR2" and matches
  // "cr2".
  const QString lExt = ExtractFileExt(aFileName).mid(1);
  if (lExt.isEmpty())
    return nullptr;
  for (const TImageFileExtension &e : kExtensions)
    if (lExt.compare(QLatin1String(e.Extension), Qt::CaseInsensitive) == 0)
      return &e;
  return nullptr;
}

bool IsKnownImageFormat(const QString &aFileName)
{
  return FindImageFileExtension(aFileName) != nullptr;
}

bool IsRawImageFile(const QString &aFileName)
{
  // An extension outside the table gives nullptr, so such a file counts as not raw.
  const TImageFileExtension *e = FindImageFileExtension(aFileName);
  return e && e->Format == iffRaw;
}
