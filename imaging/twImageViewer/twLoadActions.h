#pragma once
// The picture loader's queue: first in, first out, except that movies load
// one at a time and a waiting movie goes first whenever none is loading, and
// that an action may be put before the others (a thumbnail to be shown now).

#include <QString>
#include <cstdint>
#include <deque>

enum TLoadActionType : int32_t { ltWaiting = 0, ltFullImage = 1, ltThumbnail = 2, ltHQThumbnail = 3 };

struct TLoadAction {
  int32_t ID = -1;
  QString Filename;
  bool IsFolder = false;
  int32_t Rotation = 0; // hundredths of a degree
  int32_t Height = -1;  // below 1: unknown
  int32_t Width = -1;
  TLoadActionType LoadType = ltWaiting;
  QString LastError;
  bool SingleThread = false; // a movie
  // A thumbnail kept by the owner's cache, read instead of the picture;
  // emptied when it cannot be read and the picture is loaded instead.
  QString CacheFile;

  void Clear() { *this = TLoadAction(); }
};

class TLoadActions {
public:
  void Add(int32_t aID, bool aIsFolder, const QString &aFilename, int32_t aWidth, int32_t aHeight, int32_t aRotation,
           TLoadActionType aLoadType, const QString &aCacheFile = QString(), bool aFirst = false);
  void Clear();
  int Count() const { return int(fActions.size()); }
  // Moves the next action into aAction; false (and aAction cleared) when
  // nothing may be taken now.
  bool GetNextAction(TLoadAction &aAction);
  // A finished movie lets the next one be taken.
  void ActionCompleted(const TLoadAction &aAction);

private:
  std::deque<TLoadAction> fActions;
  int fSingleThreadActionCount = 0;
  bool fSingleThreadWorking = false;
};
