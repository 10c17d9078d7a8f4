/*
 * Reads and writes an editor window's place through one table that pairs a key suffix with a
 * struct member. Both directions loop over that table, so a further value needs a member and a
 * row, and the key names cannot differ between reading and writing.
 */
#include "designer/EffectWindowPlace.h"

#include "platform/SettingsStore.h"

#include <array>
#include <utility>

namespace {

const QString kFormsKey = QStringLiteral("Forms");

using TPlaceValue = std::optional<int> TEffectWindowPlace::*;
constexpr std::array<std::pair<const char *, TPlaceValue>, 6> kValues = {{
    {"Top", &TEffectWindowPlace::Top},
    {"Left", &TEffectWindowPlace::Left},
    {"Height", &TEffectWindowPlace::Height},
    {"Width", &TEffectWindowPlace::Width},
    {"EffectsWidth", &TEffectWindowPlace::EffectsWidth},
    {"OptionsWidth", &TEffectWindowPlace::OptionsWidth},
}};

} // namespace

TEffectWindowPlace ReadEffectWindowPlace(const QString &aFormName)
{
  TEffectWindowPlace lPlace;
  const TSettingsStore lStore;
  if (!lStore.KeyExists(kFormsKey))
    return lPlace;
  for (const auto &[lName, lMember] : kValues) {
    int32_t v = 0;
    // A value that is not read properly leaves its member empty, and the others are still read.
    if (lStore.ReadInteger(kFormsKey, aFormName + QLatin1String(lName), v) == TSettingsStore::rrOk)
      lPlace.*lMember = v;
  }
  return lPlace;
}

void WriteEffectWindowPlace(const QString &aFormName, const TEffectWindowPlace &aPlace)
{
  TSettingsStore lStore;
  for (const auto &[lName, lMember] : kValues)
    if ((aPlace.*lMember).has_value())
      lStore.WriteInteger(kFormsKey, aFormName + QLatin1String(lName), *(aPlace.*lMember));
  lStore.Flush();
}
