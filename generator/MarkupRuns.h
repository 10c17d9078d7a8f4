#pragma once
// A stretch of the user's markup with values in it, as runs each made by one
// hand, and how such runs are written back: the user's characters as they
// were typed, the values as their place wants them.

#include "generator/LinkRule.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

// A stretch made by one hand.
struct TValueRun {
  TLinkText Link;
  std::vector<QString> Raw; // the user's: how each character of Link.Text was written
};
using TValueRuns = std::vector<TValueRun>;

// [Begin, End) of the runs' characters (Link.Text).
struct TTextSpan {
  qsizetype Begin, End;
};

// The runs split at character aAt of their text.
std::pair<TValueRuns, TValueRuns> SplitRuns(const TValueRuns &aRuns, qsizetype aAt);
std::vector<TLinkText> LinkTexts(const TValueRuns &aRuns);

// How a value is written where it stands: aText is the value, or what the
// link rule made of it; aValue counts the values of the runs written before.
using TValueWriter = std::function<QString(const QString &aText, size_t aValue)>;
// The user's runs as written, the values through aWrite; with aRule, the
// runs are the parts of one address. aValues counts the values written.
QString WriteRuns(const TValueRuns &aRuns, const TLinkRule *aRule, size_t &aValues, const TValueWriter &aWrite);
// The same, where the spans are addresses, each under its link rule (nothing
// of one that makes no link). aRead, when given, reads each of the user's runs
// in an address as the browser does before it takes it for an address.
QString WriteAddresses(const TValueRuns &aRuns, const std::vector<TTextSpan> &aAddresses, const TValueWriter &aWrite,
                       const std::function<TValueRun(const TValueRun &)> &aRead = {});
