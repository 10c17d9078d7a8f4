// Chains of effects: members drawn in list order, stored in numbered member
// sections below the chain's own section.

#include "imaging/twImageborders/imageborders.h"

#include "imaging/twImageborders/IniKeys.h"

#include <algorithm>

namespace {

// What one stored chain may still add, nested chains included; a thread
// loads one chain at a time, and the outermost load sets the budget.
struct TLoadBudget {
  // Members that may still be read, counted over all nesting levels together.
  int Effects = 0;
  // Number of load scopes now open on this thread; 1 while the outermost chain loads its direct
  // members.
  int Depth = 0;
  // Tells a nested load from an outermost one.
  bool Active = false;
};
// Thread-local, so chains loading at the same time on different threads do not use up each other's
// budget.
thread_local TLoadBudget gBudget;

// One scope lives for the length of each chain's load. Being undone in the destructor, the count
// stays right even if a load ends by an exception.
class TLoadScope {
public:
  // fOuter is settled before the body sets Active, so only the first scope on the thread takes the
  // outer role.
  TLoadScope() : fOuter(!gBudget.Active)
  {
    if (fOuter)
      gBudget = {kMaxEffectsPerLoad, 0, true};
    ++gBudget.Depth;
  }
  ~TLoadScope()
  {
    --gBudget.Depth;
    // The next outermost load then starts with a full budget.
    if (fOuter)
      gBudget.Active = false;
  }
  // A copy would lower Depth a second time when destroyed.
  TLoadScope(const TLoadScope &) = delete;
  TLoadScope &operator=(const TLoadScope &) = delete;

  // How many of aStored members may be read.
  static int Allow(int aStored)
  {
    // Chains nested too deeply load as empty instead of recursing further.
    if (gBudget.Depth > kMaxChainDepth)
      return 0;
    // A negative count becomes 0. With 5 members stored and 3 left in the budget, 3 are read.
    const int n = std::min({std::max(aStored, 0), kMaxChainMembers, gBudget.Effects});
    // Taken before the members load, so nested chains share only what this level leaves over.
    gBudget.Effects -= n;
    return n;
  }

private:
  bool fOuter;
};

// Sections are numbered from 1: index 2 below "Frame" is "Frame_3", and the first member of a
// chain stored there is "Frame_3_1".
QString MemberSection(const QString &aSection, int aIndex)
{
  return aSection + QLatin1Char('_') + QString::number(aIndex + 1);
}

// A member with SavedInstead is stored as that effect, but under its own current name and check
// mark. This goes through a temporary copy, so neither effect is changed.
void SaveMember(const TImageEffect &aEffect, TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  if (!aEffect.SavedInstead) {
    aEffect.SaveToIni(aIniFile, aSectionName);
    return;
  }
  std::unique_ptr<TImageEffect> lSaved = CreateImageEffect(aEffect.SavedInstead->EffectType);
  lSaved->Assign(*aEffect.SavedInstead);
  // Set after Assign, which could otherwise overwrite them.
  lSaved->Name = aEffect.Name;
  lSaved->Enabled = aEffect.Enabled;
  lSaved->SaveToIni(aIniFile, aSectionName);
}

} // namespace

TImageEffect_Multi::TImageEffect_Multi() : TImageEffect(ietMulti, "Multi") {}

TImageEffect_Multi::~TImageEffect_Multi() = default;

void TImageEffect_Multi::Clear()
{
  fEffects.clear();
  TImageEffect::Clear();
}

void TImageEffect_Multi::LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName)
{
  // Loading replaces the chain; without this, members would pile up.
  Clear();
  TLoadScope lScope;
  // A missing BorderCount reads as 0 and gives an empty chain.
  const int lCount = TLoadScope::Allow(aIniFile.ReadInteger(aSectionName, QStringLiteral("BorderCount"), 0));
  for (int i = 0; i < lCount; ++i) {
    // The plain effect is passed by reference, so LoadImageEffects can put one of the stored kind
    // in its place.
    std::unique_ptr<TImageEffect> lEffect = std::make_unique<TImageEffect>();
    LoadImageEffects(lEffect, aIniFile, MemberSection(aSectionName, i), false);
    Add(std::move(lEffect));
  }
}

void TImageEffect_Multi::SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const
{
  TIniWriter w{aIniFile, aSectionName};
  w.Enum("Type", EffectType);
  // Loading reads as many member sections as this count allows, so it must match the loop below.
  w.Int("BorderCount", Count());
  for (int i = 0; i < Count(); ++i)
    SaveMember(*fEffects[size_t(i)], aIniFile, MemberSection(aSectionName, i));
}

void TImageEffect_Multi::Assign(const TImageEffect &Source)
{
  // Clear would otherwise destroy the very members to be copied.
  if (&Source == this)
    return;
  const auto *lSource = dynamic_cast<const TImageEffect_Multi *>(&Source);
  Clear();
  if (!lSource) {
    TImageEffect::Assign(Source);
    return;
  }
  // Members are copied, never shared; Add gives the copies this chain's handlers, not the
  // source's.
  for (const auto &lMember : lSource->fEffects) {
    std::unique_ptr<TImageEffect> lCopy = CreateImageEffect(lMember->EffectType);
    lCopy->Assign(*lMember);
    Add(std::move(lCopy));
  }
}

void TImageEffect_Multi::Draw()
{
  if (!BeginDraw())
    return;
  for (const auto &lMember : fEffects) {
    lMember->Bitmap = Bitmap;
    lMember->Draw();
  }
}

// Adds up the members' own growth, so 10 and 26 give 36; a disabled chain gives 0 whatever its
// members say.
int32_t TImageEffect_Multi::GetImageEffectDeltaHeight() const
{
  int32_t lSum = 0;
  if (Enabled)
    for (const auto &lMember : fEffects)
      lSum += lMember->GetImageEffectDeltaHeight();
  return lSum;
}

int32_t TImageEffect_Multi::GetImageEffectDeltaWidth() const
{
  int32_t lSum = 0;
  if (Enabled)
    for (const auto &lMember : fEffects)
      lSum += lMember->GetImageEffectDeltaWidth();
  return lSum;
}

// An empty chain counts as not drawn.
bool TImageEffect_Multi::IsDrawn() const
{
  return Enabled && std::any_of(fEffects.begin(), fEffects.end(), [](const auto &e) { return e->IsDrawn(); });
}

void TImageEffect_Multi::HandTo(TImageEffect &aEffect) const
{
  aEffect.SetOnChanged(OnChanged());
  if (auto *lText = dynamic_cast<TImageEffect_Text *>(&aEffect))
    lText->SetOnDrawText(fOnDrawText);
}

void TImageEffect_Multi::Add(std::unique_ptr<TImageEffect> aImageEffect)
{
  Insert(Count(), std::move(aImageEffect));
}

// Ignores null, so the other methods can use each member unchecked.
void TImageEffect_Multi::Insert(int aIndex, std::unique_ptr<TImageEffect> aImageEffect)
{
  if (!aImageEffect)
    return;
  // Must precede the move below, which empties the pointer.
  HandTo(*aImageEffect);
  // An index out of range goes to the nearest end: with 3 members, -1 inserts in front and 9
  // appends.
  fEffects.insert(fEffects.begin() + std::clamp(aIndex, 0, Count()), std::move(aImageEffect));
}

void TImageEffect_Multi::Delete(int aIndex)
{
  if (aIndex >= 0 && aIndex < Count())
    fEffects.erase(fEffects.begin() + aIndex);
}

std::unique_ptr<TImageEffect> TImageEffect_Multi::Extract(int aIndex)
{
  if (aIndex < 0 || aIndex >= Count())
    return nullptr;
  std::unique_ptr<TImageEffect> lEffect = std::move(fEffects[size_t(aIndex)]);
  // The moved-from slot holds null and has to go before any loop over the members meets it.
  fEffects.erase(fEffects.begin() + aIndex);
  return lEffect;
}

// Counts direct members only; a nested chain counts as one.
int TImageEffect_Multi::CountEnabled() const
{
  if (!Enabled)
    return 0;
  return int(std::count_if(fEffects.begin(), fEffects.end(), [](const auto &e) { return e->Enabled; }));
}

void TImageEffect_Multi::SetOnChanged(const TImageEffectNotify &aHandler)
{
  TImageEffect::SetOnChanged(aHandler);
  for (const auto &lMember : fEffects)
    lMember->SetOnChanged(aHandler);
}

void TImageEffect_Multi::SetOnDrawText(const TImageEffectOnDrawText &aHandler)
{
  // Kept so that captions added later get the handler through HandTo.
  fOnDrawText = aHandler;
  for (const auto &lMember : fEffects)
    if (auto *lText = dynamic_cast<TImageEffect_Text *>(lMember.get()))
      lText->SetOnDrawText(aHandler);
}
