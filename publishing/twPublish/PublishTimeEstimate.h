#pragma once
// The "Time remaining" label of the publish window, worked out from the
// percent done and rewritten at a pace that suits the time left.

#include <QString>
#include <cstdint>

class TPublishTimeEstimate {
public:
  void Start(int64_t aNowMs);
  // True when the label's text changed; an empty text clears the label.
  bool Update(int aPercent, int64_t aNowMs);
  void Clear() { fText.clear(); }
  const QString &Text() const { return fText; }

  // "1 h 2 m 3 s", leading zero parts left out; at least one second.
  static QString FormatRemaining(int64_t aRemainingMs);

private:
  int64_t fStartTick = 0;
  int64_t fLastETAUpdateTick = 0;
  QString fText;
};
