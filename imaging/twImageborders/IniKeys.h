#pragma once
// One list of keys serves reading and writing: a kind's key function is a
// template called with a reader (values read with the current ones as
// defaults, numbers bounded) or a writer (keys written in the listed order).

#include "core/IniFiles64.h"
#include "imaging/twDropShadow.h"

#include <QString>
#include <climits>
#include <cstdint>

int32_t BoundedInt(int32_t aValue, int32_t aMin, int32_t aMax);
double BoundedFloat(double aValue, double aMin, double aMax, double aDefault);
void BoundDropShadowSettings(TDropShadowSettings &aSettings);

struct TIniReader {
  const TMemIniFile64 &Ini;
  QString Section;

  void Text(const char *aKey, QString &aValue) { aValue = Ini.ReadString(Section, QLatin1String(aKey), aValue); }
  void Bool(const char *aKey, bool &aValue) { aValue = Ini.ReadBool(Section, QLatin1String(aKey), aValue); }
  void Int(const char *aKey, int32_t &aValue, int32_t aMin = INT32_MIN, int32_t aMax = INT32_MAX)
  {
    aValue = BoundedInt(Ini.ReadInteger(Section, QLatin1String(aKey), aValue), aMin, aMax);
  }
  // Enumerations keep any stored ordinal; users switch with a default.
  template <class E> void Enum(const char *aKey, E &aValue)
  {
    aValue = static_cast<E>(Ini.ReadInteger(Section, QLatin1String(aKey), int32_t(aValue)));
  }
  void Cardinal(const char *aKey, uint32_t &aValue) { aValue = Ini.ReadCardinal(Section, QLatin1String(aKey), aValue); }
  void Float(const char *aKey, double &aValue, double aMin, double aMax)
  {
    aValue = BoundedFloat(Ini.ReadFloat(Section, QLatin1String(aKey), aValue), aMin, aMax, aValue);
  }
  void Shadow(TDropShadowSettings &aValue)
  {
    LoadDropShadowSettingsFromIni(Ini, Section, aValue);
    BoundDropShadowSettings(aValue);
  }
};

struct TIniWriter {
  TMemIniFile64 &Ini;
  QString Section;

  void Text(const char *aKey, const QString &aValue) { Ini.WriteString(Section, QLatin1String(aKey), aValue); }
  void Bool(const char *aKey, bool aValue) { Ini.WriteBool(Section, QLatin1String(aKey), aValue); }
  void Int(const char *aKey, int32_t aValue, int32_t = INT32_MIN, int32_t = INT32_MAX)
  {
    Ini.WriteInteger(Section, QLatin1String(aKey), aValue);
  }
  template <class E> void Enum(const char *aKey, E aValue)
  {
    Ini.WriteInteger(Section, QLatin1String(aKey), int32_t(aValue));
  }
  void Cardinal(const char *aKey, uint32_t aValue) { Ini.WriteCardinal(Section, QLatin1String(aKey), aValue); }
  void Float(const char *aKey, double aValue, double, double) { Ini.WriteFloat(Section, QLatin1String(aKey), aValue); }
  void Shadow(const TDropShadowSettings &aValue) { SaveDropShadowSettingsToIni(Ini, Section, aValue); }
};
