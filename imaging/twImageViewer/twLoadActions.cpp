/*
 * Keeps the waiting pictures in one deque and books the two limited resources, the single movie
 * slot and the costly lanes. Add classifies an action, GetNextAction moves it out and books what
 * it needs, Measured may book a lane late or put the action back, and ActionCompleted releases the
 * booking. Nothing here locks, so callers must serialize their calls.
 */
#include "imaging/twImageViewer/twLoadActions.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "imaging/PictureCost.h"

#include <algorithm>

namespace {

bool IsCostly(const TLoadAction &aAction)
{
  // Movies are never costly, so an action holds the movie slot or a costly lane, but not both.
  return !aAction.IsFolder && !aAction.SingleThread && CostlyToDecode(aAction.Width, aAction.Height);
}

} // namespace

void TLoadActions::Add(int32_t aID, bool aIsFolder, const QString &aFilename, int32_t aWidth, int32_t aHeight,
                       int32_t aRotation, TLoadActionType aLoadType, const QString &aCacheFile, bool aFirst)
{
  TLoadAction a;
  a.ID = aID;
  a.IsFolder = aIsFolder;
  a.Filename = aFilename;
  a.Width = aWidth;
  a.Height = aHeight;
  a.Rotation = aRotation;
  a.LoadType = aLoadType;
  a.CacheFile = aCacheFile;
  a.SingleThread = IsMovieImageFile(aFilename);
  // Must follow the SingleThread assignment, which IsCostly reads.
  a.Costly = IsCostly(a);
  if (a.SingleThread)
    ++fSingleThreadActionCount;
  if (aFirst)
    fActions.push_front(std::move(a));
  else
    fActions.push_back(std::move(a));
}

void TLoadActions::Clear()
{
  fActions.clear();
  fSingleThreadActionCount = 0;
  WorkersStopped();
}

void TLoadActions::SetCostlyLanes(int aLanes)
{
  fCostlyLanes = std::max(1, aLanes);
}

bool TLoadActions::GetNextAction(TLoadAction &aAction)
{
  const bool lMovieTurn = fSingleThreadActionCount > 0 && !fSingleThreadWorking;
  const auto lFirst = [this](bool aMovie, bool aCostly) {
    return std::find_if(fActions.begin(), fActions.end(),
                        [=](const TLoadAction &a) { return a.SingleThread == aMovie && a.Costly == aCostly; });
  };
  auto it = lFirst(lMovieTurn, false);
  // Costly actions are considered just when no ordinary one waits. With two lanes and two costly
  // pictures loading they stay queued, and the call returns false although the queue is not empty.
  if (!lMovieTurn && it == fActions.end() && fCostlyWorking < fCostlyLanes)
    it = lFirst(false, true);
  if (it == fActions.end()) {
    if (lMovieTurn)
      InternalError(QStringLiteral("Internal error: Single thread action not found."));
    aAction.Clear();
    return false;
  }
  if (lMovieTurn) {
    fSingleThreadWorking = true;
    --fSingleThreadActionCount;
  }
  if (it->Costly)
    ++fCostlyWorking;
  aAction = std::move(*it);
  fActions.erase(it);
  return true;
}

bool TLoadActions::Measured(TLoadAction &aAction)
{
  if (aAction.Costly || !IsCostly(aAction))
    return true;
  aAction.Costly = true;
  if (fCostlyWorking < fCostlyLanes) {
    ++fCostlyWorking;
    return true;
  }
  // The action keeps its Costly mark in the queue, so it is next taken through a lane. Clearing
  // the caller's copy means completing it releases nothing.
  fActions.push_front(std::move(aAction));
  aAction.Clear();
  return false;
}

void TLoadActions::ActionCompleted(const TLoadAction &aAction)
{
  if (aAction.SingleThread)
    fSingleThreadWorking = false;
  // One taken before the queue was cleared counts no more.
  if (aAction.Costly && fCostlyWorking > 0)
    --fCostlyWorking;
}

void TLoadActions::WorkersStopped()
{
  fSingleThreadWorking = false;
  fCostlyWorking = 0;
}
