/*
 * Cuts runs of markup at character positions and writes them back as text. WriteAddresses works
 * through a stretch from front to back: SplitRuns cuts off what stands before the next address and
 * then the address itself, LinkRuleOf judges the address, and WriteRuns puts out both. One value
 * counter runs through these calls, and the values of an address that makes no link are counted
 * too, so a later value keeps its number.
 */
#include "generator/MarkupRuns.h"

#include <algorithm>

// aAt is counted down by each run's length, so the clamp takes a whole run before the cut and
// nothing of one after it: "abc" and "de" cut at 4 give "abc" and "d" on one side, "e" on the
// other. Empty parts are dropped.
std::pair<TValueRuns, TValueRuns> SplitRuns(const TValueRuns &aRuns, qsizetype aAt)
{
  std::pair<TValueRuns, TValueRuns> lSplit;
  for (const TValueRun &r : aRuns) {
    const qsizetype n = std::clamp<qsizetype>(aAt, 0, r.Link.Text.size());
    aAt -= r.Link.Text.size();
    const auto lPart = [&](qsizetype aFrom, qsizetype aCount) {
      TValueRun p{{r.Link.Text.mid(aFrom, aCount), r.Link.Part}, {}};
      if (!r.Raw.empty())
        p.Raw.assign(r.Raw.begin() + aFrom, r.Raw.begin() + aFrom + p.Link.Text.size());
      return p;
    };
    if (n > 0)
      lSplit.first.push_back(lPart(0, n));
    if (n < r.Link.Text.size())
      lSplit.second.push_back(lPart(n, -1));
  }
  return lSplit;
}

std::vector<TLinkText> LinkTexts(const TValueRuns &aRuns)
{
  std::vector<TLinkText> lTexts;
  for (const TValueRun &r : aRuns)
    lTexts.push_back(r.Link);
  return lTexts;
}

QString WriteRuns(const TValueRuns &aRuns, const TLinkRule *aRule, size_t &aValues, const TValueWriter &aWrite)
{
  QString lRaw;
  for (size_t p = 0; p < aRuns.size(); ++p) {
    const TValueRun &r = aRuns[p];
    const bool lRelative = aRule && aRule->RelativePart == int(p);
    if (r.Link.Part == lpUser) {
      for (size_t i = 0; i < r.Raw.size(); ++i)
        lRaw += (lRelative && qsizetype(i) == aRule->RelativeAt ? QStringLiteral("./") : QString()) + r.Raw[i];
      continue;
    }
    QString lText = aRule ? LinkPartText(r.Link, *aRule, p) : r.Link.Text;
    if (lRelative)
      lText.insert(aRule->RelativeAt, QStringLiteral("./"));
    lRaw += aWrite(lText, aValues++);
  }
  return aRule ? lRaw + aRule->End : lRaw;
}

QString WriteAddresses(const TValueRuns &aRuns, const std::vector<TTextSpan> &aAddresses, const TValueWriter &aWrite,
                       const std::function<TValueRun(const TValueRun &)> &aRead)
{
  QString lRaw;
  TValueRuns lRest = aRuns;
  qsizetype lAt = 0;
  size_t lValues = 0;
  for (const TTextSpan &a : aAddresses) {
    // The spans must come in ascending order without overlap, as lRest begins at lAt, the end of
    // the last address.
    auto [lBefore, lFrom] = SplitRuns(lRest, a.Begin - lAt);
    auto [lAddress, lAfter] = SplitRuns(lFrom, a.End - a.Begin);
    lRaw += WriteRuns(lBefore, nullptr, lValues, aWrite);
    if (aRead)
      for (TValueRun &r : lAddress)
        if (r.Link.Part == lpUser)
          r = aRead(r);
    const TLinkRule lRule = LinkRuleOf(LinkTexts(lAddress));
    if (!lRule.NoLink)
      lRaw += WriteRuns(lAddress, &lRule, lValues, aWrite);
    else
      lValues += size_t(
          std::count_if(lAddress.begin(), lAddress.end(), [](const TValueRun &r) { return r.Link.Part != lpUser; }));
    lRest = std::move(lAfter);
    lAt = a.End;
  }
  return lRaw + WriteRuns(lRest, nullptr, lValues, aWrite);
}
