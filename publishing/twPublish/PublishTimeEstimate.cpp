/*
 * Extrapolates the time left from the elapsed time and the percent done. Start sets the clock that
 * Update measures against, and both need times from the same millisecond clock.
 */
#include "publishing/twPublish/PublishTimeEstimate.h"

#include <algorithm>

void TPublishTimeEstimate::Start(int64_t aNowMs)
{
  fStartTick = fLastETAUpdateTick = aNowMs;
  fText.clear();
}

QString TPublishTimeEstimate::FormatRemaining(int64_t aRemainingMs)
{
  const int64_t lSeconds = std::max<int64_t>(aRemainingMs, 1000) / 1000;
  const int64_t lHours = lSeconds / 3600, lMinutes = lSeconds / 60 % 60;
  QString lText;
  if (lHours > 0)
    lText += QString::number(lHours) + QStringLiteral(" h ");
  if (lMinutes > 0)
    lText += QString::number(lMinutes) + QStringLiteral(" m ");
  // Seconds are shown even when zero: 3,600,000 ms gives "1 h 0 s".
  return lText + QString::number(lSeconds % 60) + QStringLiteral(" s");
}

bool TPublishTimeEstimate::Update(int aPercent, int64_t aNowMs)
{
  const int64_t lElapsed = aNowMs - fStartTick;
  // After 20 s at 25 percent the total is 80 s, which leaves 60 s.
  const int64_t lTotal = aPercent >= 1 && aPercent <= 100 ? lElapsed * 100 / aPercent : 0;
  if (lElapsed < 501 || aPercent < 1 || aPercent > 100 || lTotal < lElapsed) {
    const bool lChanged = !fText.isEmpty();
    fText.clear();
    return lChanged;
  }
  const int64_t lRemaining = lTotal - lElapsed;
  // The less time is left, the sooner the text may change: after 3 s, 2 s or, for the last 5 s, 1
  // s.
  const int64_t lPace = lRemaining >= 30001 ? 3000 : lRemaining <= 5000 ? 1000 : 2000;
  if (aNowMs - fLastETAUpdateTick <= lPace)
    return false;
  fLastETAUpdateTick = aNowMs;
  fText = QStringLiteral("Time remaining: ") + FormatRemaining(lRemaining);
  return true;
}
