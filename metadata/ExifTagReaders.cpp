// Reading one tag straight from a file, without a full parse, for sort keys.

#include "metadata/ExifUtils.h"
#include "metadata/TExifParse.h"
#include "metadata/TwExifFormat_Tag.h"

#include <QFile>
#include <atomic>
#include <functional>
#include <unordered_set>

namespace {

// Set through SetCanonTagFinder and loaded atomically, so it may be replaced while another thread
// searches. While it is null, maker tag searches find nothing.
std::atomic<TCanonTagFinder> gCanonTagFinder{nullptr};

// The same bounds as a full parse: nesting depth and entries in all.
constexpr int kMaxDepth = TExifParse::kMaxDepth;
constexpr int kMaxEntries = TExifParse::kMaxEntries;

// Calls aVisitor on every entry of the directory at aOffset and, at once, of
// the sub-directories aFollow names, until aVisitor says it is done.
class TTagSearch {
public:
  TTagSearch(const TTiffHeader &aHeader, std::function<bool(TTIFFTag &)> aVisitor, std::initializer_list<int> aFollow)
      : fHeader(aHeader), fVisitor(std::move(aVisitor)), fFollow(aFollow)
  {
  }

  // Searches depth first and stops at the first entry the visitor accepts. The visited offsets and
  // the entry count span the whole recursion and are not reset, so each search needs a new object.
  bool Search(uint64_t aOffset, int aDepth = 0)
  {
    const TByteView tiff = fHeader.Pointer;
    // Entering an offset only once ends loops between directories that point at each other.
    if (aDepth >= kMaxDepth || !fVisited.insert(aOffset).second)
      return false;
    const auto count = tiff.U16(aOffset, fHeader.MotorolaOrder);
    if (!count)
      return false;
    TTIFFTag tag(fHeader);
    for (uint32_t i = 0; i < *count && fEntries < kMaxEntries; ++i, ++fEntries) {
      tag.Clear();
      // Entries are 12 bytes each after a two-byte count, so entry 3 starts at aOffset + 38.
      // Entries passed over still count towards kMaxEntries.
      if (!ReadTiffTag(tag, tiff, aOffset + 2 + 12 * uint64_t(i), fHeader.MotorolaOrder))
        continue; // an entry without value bytes is passed over
      if (fVisitor(tag))
        return true;
      // The sub-directory is searched before the parent's next entry. If nothing is found there,
      // the walk resumes in the parent, whose tag is untouched because each level has its own.
      for (int follow : fFollow)
        if (tag.TagNo == uint32_t(follow) && Search(GetExifUnsignedLong(tag.PData, fHeader.MotorolaOrder), aDepth + 1))
          return true;
    }
    return false;
  }

private:
  TTiffHeader fHeader;
  std::function<bool(TTIFFTag &)> fVisitor;
  std::vector<int> fFollow;
  std::unordered_set<uint64_t> fVisited;
  int fEntries = 0;
};

// The view given to aRead points into the local buffer, so aRead must copy whatever it wants to
// keep. Exceptions become false, like a file without Exif data.
bool FromFile(const QString &aFileName, const std::function<bool(TByteView)> &aRead)
{
  try {
    QByteArray data;
    uint64_t start = 0;
    return ReadEXIFTiffOfFile(aFileName, data, start) && aRead(TByteView(data).From(start));
  } catch (const std::exception &) {
    return false;
  }
}

// Throws rather than returning a half-filled header; both section readers below turn that into
// false.
TTiffHeader HeaderOf(TByteView aTiff)
{
  TTiffHeader header;
  header.Pointer = aTiff;
  if (!ReadTiffHeader(header))
    throw EExifError("Unable to read Exif information. Illegal Tiff header.");
  return header;
}

} // namespace

bool ReadEXIFTiffOfFile(const QString &aFileName, QByteArray &aData, uint64_t &aTiffStart)
{
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  // The file name alone decides: a TIFF is loaded whole, anything else is treated as a JPEG.
  if (IsTiffFileName(aFileName)) {
    aData = file.readAll();
    aTiffStart = 0;
    return true;
  }
  TJpegSection section;
  if (!Get_EXIF_Section(file, section) || !IsValidJPEGEXIFHeader(TByteView(section.Data)))
    return false;
  aData = section.Data;
  // Skips the two length bytes that section data begins with and the six bytes of the Exif
  // signature; TIFF offsets count from there.
  aTiffStart = 8;
  return true;
}

void SetCanonTagFinder(TCanonTagFinder aFinder)
{
  gCanonTagFinder = aFinder;
}

// Ignores case and returns the first match in table order. The -1 for an unknown name can be
// passed on as a tag number: it matches no entry, as tag numbers read from a file have 16 bits.
int32_t FindExifTagNo(const QString &aTagName)
{
  for (int i = 0; i < ExifTagTableCount; ++i)
    if (aTagName.compare(QLatin1String(ExifTagTable[i].Desc), Qt::CaseInsensitive) == 0)
      return ExifTagTable[i].TagNo;
  return -1;
}

bool ReadEXIFGeneralTag_From_EXIFTiffSection(TByteView aTiff, int32_t aTagNo, TEXIFTag &aExifTag)
{
  try {
    const TTiffHeader header = HeaderOf(aTiff);
    TTagSearch search(header,
                      [&](TTIFFTag &aTag) {
                        if (aTag.TagNo != uint32_t(aTagNo))
                          return false;
                        TGPSData gps;
                        // Only the matching entry is looked up and formatted, which keeps the
                        // search cheap. The GPS data is needed just for the call and then dropped.
                        ReadTiffTableData(aTag);
                        FormatEXIFTiffTag(aTag, gps);
                        TiffTag2ExifTag(aTag, false, aExifTag);
                        return true;
                      },
                      {34665, 40965});
    // The header stores the offset as a signed number; the cast restores offsets from 2^31 up.
    return search.Search(uint32_t(header.OffsetToIFD));
  } catch (const std::exception &) {
    return false;
  }
}

// Collects make and model on the way to entry 37500, which is handed to the registered finder.
// This relies on entry order: entry 37500 is passed over if no make starting with "Canon", in any
// case, has been seen before it.
bool ReadEXIFMakerTag_From_EXIFTiffSection(TByteView aTiff, const QString &aTagName, TEXIFTag &aExifTag)
{
  try {
    const TTiffHeader header = HeaderOf(aTiff);
    QString make, model;
    TTagSearch search(header,
                      [&](TTIFFTag &aTag) {
                        if (aTag.TagNo == 271)
                          make = AsciiValueText(aTag.RawData);
                        else if (aTag.TagNo == 272)
                          model = AsciiValueText(aTag.RawData);
                        else if (aTag.TagNo == 37500 && make.left(5).compare("CANON", Qt::CaseInsensitive) == 0)
                          if (const TCanonTagFinder finder = gCanonTagFinder.load())
                            return finder(aTiff, aTag, model, aTagName, aExifTag);
                        // Keeps the walk going, so make and model are remembered for later
                        // entries.
                        return false;
                      },
                      {34665});
    return search.Search(uint32_t(header.OffsetToIFD));
  } catch (const std::exception &) {
    return false;
  }
}

bool ReadEXIFGeneralTagFromFile(const QString &aFullFileName, int32_t aTagNo, TEXIFTag &aEXIFTag)
{
  return FromFile(aFullFileName,
                  [&](TByteView aTiff) { return ReadEXIFGeneralTag_From_EXIFTiffSection(aTiff, aTagNo, aEXIFTag); });
}

bool ReadEXIFMakerTagFromFile(const QString &aFullFileName, const QString &aTagName, TEXIFTag &aEXIFTag)
{
  return FromFile(aFullFileName,
                  [&](TByteView aTiff) { return ReadEXIFMakerTag_From_EXIFTiffSection(aTiff, aTagName, aEXIFTag); });
}
