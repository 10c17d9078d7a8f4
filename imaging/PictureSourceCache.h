#pragma once
// Decoded pictures that several build steps of one run load (the thumbnail
// and the resized image of a picture): decoded once, at the scale that
// serves every step announced, kept for the steps still to come and freed
// with the last of them. Workers load through it at the same time.

#include "imaging/Bitmap32.h"

#include <QHash>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>

// The least size a step needs, after turning; 0 x 0 asks for full size.
struct TSourceNeed {
  int MinHeight = 0, MinWidth = 0;
  bool FullSize() const { return MinHeight <= 0 || MinWidth <= 0; }
  // At least both.
  TSourceNeed Merged(const TSourceNeed &aOther) const;
  bool Covers(const TSourceNeed &aOther) const;
  bool operator==(const TSourceNeed &aOther) const;
};

class TPictureSourceCache {
public:
  using TLoader = std::function<void(const TSourceNeed &aNeed, TBitmap32 &aBitmap)>;

  // One more step will load aKey with aNeed.
  void Expect(const QString &aKey, const TSourceNeed &aNeed);
  // The announced steps of aKey are over: what they left is freed.
  void Forget(const QString &aKey);
  // Loads for one step. An announced picture is decoded once through aLoad
  // at the merged need, handed out while steps remain and freed with the
  // last; anything else goes straight to aLoad. A failed decode is left to
  // each step to repeat, so each reports its own error. Returns the need
  // the picture was decoded for.
  TSourceNeed Load(const QString &aKey, const TSourceNeed &aNeed, TBitmap32 &aBitmap, const TLoader &aLoad);
  // Pictures held or announced (tests).
  int Count() const;

private:
  struct TEntry {
    TSourceNeed Need;
    int Uses = 0;          // announced loads still to come
    bool Decoding = false; // a worker is decoding it now
    QImage Picture;        // shared with the steps; each write detaches
  };
  void Take(const QString &aKey, TEntry &aEntry, TBitmap32 &aBitmap);

  mutable std::mutex fLock;
  std::condition_variable fDecoded;
  QHash<QString, TEntry> fEntries;
};
