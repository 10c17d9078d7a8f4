#include "explorer/BulkProgress.h"

#include "core/twshared/TwUtils.h"
#include "database/DataModuleHooks.h"

#include <atomic>

namespace {

// Long enough that a command on a few pictures flashes no window.
std::atomic<int> gShowAfter{400};
// Each update serves the window's events (its Cancel, the paints): a few
// times a second is enough to see and to answer.
std::atomic<int> gUpdateEvery{50};

} // namespace

TBulkProgress::TBulkProgress(const QString &aCaption, const QString &aWhat, int aCount)
    : fCaption(aCaption), fWhat(aWhat), fCount(aCount)
{
  fClock.start();
}

TBulkProgress::~TBulkProgress() = default;

void TBulkProgress::SetTimes(int aShowAfter, int aUpdateEvery)
{
  gShowAfter = aShowAfter;
  gUpdateEvery = aUpdateEvery;
}

bool TBulkProgress::Step(int aIndex)
{
  if (fCancelled)
    return false;
  const qint64 lNow = fClock.elapsed();
  if (lNow < (fProgress ? fLastShown + gUpdateEvery : qint64(gShowAfter)))
    return true;
  fLastShown = lNow;
  const QString lLabel = QStringLiteral("%1 %2 of %3").arg(fWhat).arg(aIndex + 1).arg(fCount);
  const int lPosition = fCount > 0 ? MulDiv(aIndex, 100, fCount) : 0;
  if (!fProgress) {
    fProgress = ShowDBProgress(fCaption, lLabel, true, lPosition);
  } else {
    fProgress->SetLabel(lLabel);
    fProgress->SetPosition(lPosition);
  }
  fCancelled = fProgress->Cancelled();
  return !fCancelled;
}
