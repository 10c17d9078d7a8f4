#include "imaging/twImageViewer/twLoadActions.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"

#include <algorithm>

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
  fSingleThreadWorking = false;
}

bool TLoadActions::GetNextAction(TLoadAction &aAction)
{
  const bool lMovieTurn = fSingleThreadActionCount > 0 && !fSingleThreadWorking;
  const auto it = std::find_if(fActions.begin(), fActions.end(),
                               [lMovieTurn](const TLoadAction &a) { return a.SingleThread == lMovieTurn; });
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
  aAction = std::move(*it);
  fActions.erase(it);
  return true;
}

void TLoadActions::ActionCompleted(const TLoadAction &aAction)
{
  if (aAction.SingleThread)
    fSingleThreadWorking = false;
}
