#pragma once
// The state of one EXIF parse: what was visited, how deep the walk is, the GPS
// references met so far. Each parse has its own, so pictures can be read on
// several threads at once.

#include "metadata/TwExif.h"

#include <QVector>
#include <functional>
#include <unordered_set>

// What the Canon decoder knows of the entry it decodes: its values and the
// camera model they belong to.
struct TCanonState {
  QVector<int32_t> TagValues;
  int32_t CameraModel = -1; // not identified yet
};

class TExifParse {
public:
  // Sub-directories nest at most this deep; a parse decodes at most this
  // many entries in all (a crafted file can chain many directories).
  static constexpr int kMaxDepth = 8;
  static constexpr int kMaxEntries = 20000;
  // Value bytes copied in all; a TIFF file can point many entries at one
  // large block.
  static constexpr uint64_t kMaxValueBytes = 64u << 20;

  explicit TExifParse(TExifInfo &aInfo) : fInfo(aInfo) {}
  // Decodes one entry of a maker note.
  using TEntryHandler = std::function<void(TTIFFTag &)>;
  // Walks the directory at aIFDOffset of aHeader's TIFF data; the entries of
  // a maker-note kind go to aMakerEntry (without one, they end the walk).
  void ProcessIFDDir(const TTiffHeader &aHeader, uint64_t aIFDOffset, TTiffType aTiffType,
                     const TEntryHandler &aMakerEntry = {});
  TGPSData &GPS() { return fGPS; }
  TExifInfo &Info() { return fInfo; }
  TCanonState Canon;

private:
  void PerformEXIFSegmentTasks(TTIFFTag &aTag);
  void PerformGPSSegmentTasks(TTIFFTag &aTag);
  // The latitude and longitude references of a GPS directory, wherever they stand in it.
  void ReadGPSReferences(const TTiffHeader &aHeader, uint64_t aIFDOffset);

  TExifInfo &fInfo;
  TGPSData fGPS;
  std::unordered_set<const char *> fVisited;
  int fDepth = 0;
  int fEntries = 0;
  uint64_t fValueBytes = 0;
};
