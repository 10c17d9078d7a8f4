/*
 * Describes the gallery's settings in one constant table of names, types, defaults and access
 * functions, so that code can read, write and reset them without naming each member. The .def file
 * supplies the rows through the KS_ macros, which turn a member's name into small typed functions.
 * Number-like settings go through a getter and a setter; texts, styles and chains through an
 * untyped pointer that TSettingDef's methods cast back by the row's type.
 */
#include "core/GallerySettings.h"

#include "core/Globals.h"

#include <type_traits>

namespace {

template <auto M> int32_t GetOrd(const TKelnoSettings &s)
{
  return static_cast<int32_t>(s.*M);
}

// decltype(s.*M) is a reference type, so it is stripped before the comparison with bool and the
// cast.
template <auto M> void SetOrd(TKelnoSettings &s, int32_t v)
{
  using T = std::remove_cvref_t<decltype(s.*M)>;
  // Any number but 0 is true: 2 is stored as true and read back by GetOrd as 1.
  if constexpr (std::is_same_v<T, bool>)
    s.*M = v != 0;
  else
    s.*M = static_cast<T>(v);
}

template <auto M> int32_t GetLink(const TKelnoSettings &s)
{
  return static_cast<int32_t>((s.*M).LinkType);
}

// Sets the link's type alone; the rest of the member keeps its value, also when ApplyDefault comes
// through here.
template <auto M> void SetLink(TKelnoSettings &s, int32_t v)
{
  using T = decltype((s.*M).LinkType);
  (s.*M).LinkType = static_cast<T>(v);
}

// The pointer loses its type here, so the Type a macro gives a row must match its member: the
// casts back rely on it.
template <auto M> void *RefOf(TKelnoSettings &s)
{
  return &(s.*M);
}

// Values go in by position and must keep the order of TSettingDef's fields. #N makes the row's
// name from the member's own spelling, so a name with no such member does not compile.
#define KS_ORD(N, TYPE, S, K, F, D)                                                                                    \
  {#N,                                                                                                                 \
   TYPE,                                                                                                               \
   S,                                                                                                                  \
   K,                                                                                                                  \
   F,                                                                                                                  \
   static_cast<int32_t>(D),                                                                                            \
   nullptr,                                                                                                            \
   nullptr,                                                                                                            \
   &GetOrd<&TKelnoSettings::N>,                                                                                        \
   &SetOrd<&TKelnoSettings::N>,                                                                                        \
   nullptr},
#define KS_TEXT(N, S, K, F, D) {#N, stText, S, K, F, 0, D, nullptr, nullptr, nullptr, &RefOf<&TKelnoSettings::N>},
#define KS_BOOL(N, S, K, F, D) KS_ORD(N, stBool, S, K, F, D)
#define KS_INT(N, S, K, F, D) KS_ORD(N, stInt, S, K, F, D)
// T is not used: GetOrd and SetOrd take the type from the member.
#define KS_ENUM(N, T, S, K, F, D) KS_ORD(N, stEnum, S, K, F, D)
#define KS_LINK(N, T, S, K, F, D)                                                                                      \
  {#N,                                                                                                                 \
   stLinkType,                                                                                                         \
   S,                                                                                                                  \
   K,                                                                                                                  \
   F,                                                                                                                  \
   static_cast<int32_t>(D),                                                                                            \
   nullptr,                                                                                                            \
   nullptr,                                                                                                            \
   &GetLink<&TKelnoSettings::N>,                                                                                       \
   &SetLink<&TKelnoSettings::N>,                                                                                       \
   nullptr},
#define KS_MEMO(N, S, F, D) {#N, stMemo, S, "", F, 0, D, nullptr, nullptr, nullptr, &RefOf<&TKelnoSettings::N>},
#define KS_STYLE(N, S, F, FAMILY, SIZE)                                                                                \
  {#N, stStyle, S, "", F, 0, FAMILY, SIZE, nullptr, nullptr, &RefOf<&TKelnoSettings::N>},
#define KS_CHAIN(N, S, F) {#N, stChain, S, "", F, 0, nullptr, nullptr, nullptr, nullptr, &RefOf<&TKelnoSettings::N>},
// A hook has no member behind it: its accessors are null, and ApplyDefault leaves it alone.
#define KS_HOOK(N, S, K, F) {#N, stHook, S, K, F, 0, nullptr, nullptr, nullptr, nullptr, nullptr},

constexpr TSettingDef kGallerySettings[] = {
#include "core/GallerySettings.def"
};

} // namespace

QString TSettingDef::GetText(const TKelnoSettings &aSettings) const
{
  // Ref takes settings it may change, hence the const_cast; the text is only read here.
  if (IsText())
    return *static_cast<const QString *>(Ref(const_cast<TKelnoSettings &>(aSettings)));
  if (IsOrdinal())
    return QString::number(GetOrdinal(aSettings));
  return QString();
}

void TSettingDef::SetText(TKelnoSettings &aSettings, const QString &aValue) const
{
  if (IsText())
    *static_cast<QString *>(Ref(aSettings)) = aValue;
}

// For stStyle rows only: the type is not checked here, and another row's Ref is null or leads to a
// different type.
TCSSStyle &TSettingDef::Style(TKelnoSettings &aSettings) const
{
  return *static_cast<TCSSStyle *>(Ref(aSettings));
}

TEffectChainHolder &TSettingDef::Chain(TKelnoSettings &aSettings) const
{
  return *static_cast<TEffectChainHolder *>(Ref(aSettings));
}

void TSettingDef::ApplyDefault(TKelnoSettings &aSettings) const
{
  switch (Type) {
  case stText:
  case stMemo: SetText(aSettings, QString::fromUtf8(DefaultText)); break;
  case stBool:
  case stInt:
  case stEnum:
  case stLinkType: SetOrdinal(aSettings, DefaultOrdinal); break;
  case stStyle: {
    TCSSStyle &lStyle = Style(aSettings);
    // Cleared first, as the defaults that follow set just two fields.
    ClearStyle(lStyle);
    lStyle.font_family = QString::fromUtf8(DefaultText);
    lStyle.font_size = QString::fromUtf8(DefaultText2);
    break;
  }
  case stChain: Chain(aSettings).Clear(); break;
  default: break;
  }
}

std::span<const TSettingDef> GallerySettingsTable()
{
  return kGallerySettings;
}

const TSettingDef *FindGallerySetting(const QString &aName)
{
  // Upper and lower case count. The result points into the constant table, so it stays valid for
  // the whole run.
  for (const TSettingDef &d : kGallerySettings)
    if (aName == QLatin1String(d.Name))
      return &d;
  return nullptr;
}

// rmInitial passes every row to ApplyDefault. Other modes leave run options alone unless gallery
// files save them, and rmNewGallery also keeps the rows marked sfNotReset.
void ApplyGallerySettingDefaults(TKelnoSettings &aSettings, TResetMode aMode)
{
  // Read before the loop: the switch itself is no gallery setting.
  const bool lRunOptions = aMode == rmInitial || aSettings.SaveRunOptionsInGalleryFiles;
  for (const TSettingDef &d : kGallerySettings) {
    if (aMode == rmNewGallery && d.Has(sfNotReset))
      continue;
    if (d.Has(sfRunOption) && !lRunOptions)
      continue;
    d.ApplyDefault(aSettings);
  }
}
