#pragma once
// The picture loader's queue: first in, first out, except that movies load
// one at a time and a waiting movie goes first whenever none is loading,
// that an action may be put before the others (a thumbnail to be shown now),
// and that pictures costly to decode (imaging/PictureCost.h) wait for the
// ordinary ones and take only some of the workers, so that an ordinary
// picture always finds one.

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
  // Costly to decode, as its size says; once taken, it holds a costly lane.
  bool Costly = false;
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
  // How many workers may load costly pictures at once (at least one).
  void SetCostlyLanes(int aLanes);
  // Moves the next action into aAction; false (and aAction cleared) when
  // nothing may be taken now.
  bool GetNextAction(TLoadAction &aAction);
  // The size of aAction, unknown when it was queued, has been read: false
  // when the picture proves costly while every costly lane is taken, and
  // aAction is back in the queue (and cleared).
  bool Measured(TLoadAction &aAction);
  // A finished movie lets the next one be taken, a finished costly picture
  // the next costly one.
  void ActionCompleted(const TLoadAction &aAction);
  // The workers were stopped: what they were loading never completes.
  void WorkersStopped();

private:
  std::deque<TLoadAction> fActions;
  int fSingleThreadActionCount = 0;
  bool fSingleThreadWorking = false;
  int fCostlyLanes = 1;
  int fCostlyWorking = 0;
};
