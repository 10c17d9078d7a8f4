#include "core/OptionTable.h"

#include "core/Globals.h"
#include "core/UserDefs.h"
#include "platform/SettingsStore.h"

#include <QDebug>
#include <cstring>

namespace {

bool InKeys(const char *aKey, const char *const *aKeys, int aKeyCount)
{
  for (int k = 0; k < aKeyCount; ++k)
    if (std::strcmp(aKey, aKeys[k]) == 0)
      return true;
  return false;
}

TSettingsStore::TReadResult ReadValue(const TSettingsStore &aStore, const QString &aKey, const QString &aName,
                                      TOptionKind aKind, QVariant &aValue)
{
  TSettingsStore::TReadResult r = TSettingsStore::rrWrongKind;
  switch (aKind) {
  case okBoolean: {
    bool b = false;
    r = aStore.ReadBool(aKey, aName, b);
    aValue = b;
    break;
  }
  case okInteger: {
    int32_t i = 0;
    r = aStore.ReadInteger(aKey, aName, i);
    aValue = int(i);
    break;
  }
  case okText: {
    QString s;
    r = aStore.ReadString(aKey, aName, s);
    aValue = s;
    break;
  }
  case okFloat: {
    double d = 0;
    r = aStore.ReadFloat(aKey, aName, d);
    aValue = d;
    break;
  }
  default: break;
  }
  return r;
}

void WriteValue(TSettingsStore &aStore, const QString &aKey, const QString &aName, TOptionKind aKind,
                const QVariant &aValue, bool aTrimmed)
{
  switch (aKind) {
  case okBoolean: aStore.WriteBool(aKey, aName, aValue.toBool()); break;
  case okInteger: aStore.WriteInteger(aKey, aName, aValue.toInt()); break;
  case okText: aStore.WriteString(aKey, aName, aTrimmed ? aValue.toString().trimmed() : aValue.toString()); break;
  case okFloat: aStore.WriteFloat(aKey, aName, aValue.toDouble()); break;
  default: break;
  }
}

} // namespace

template <class TOwner>
void SetOptionDefaults(TOwner &aOwner, const TOptionRow<TOwner> *aRows, int aCount, const char *const *aKeys,
                       int aKeyCount)
{
  for (int i = 0; i < aCount; ++i) {
    const TOptionRow<TOwner> &r = aRows[i];
    if (r.Default.isValid() && !(r.Flags & ofWriteOnly) && InKeys(r.Key, aKeys, aKeyCount))
      r.Set(aOwner, r.Default);
  }
}

template <class TOwner>
void LoadOptionRows(const TSettingsStore &aStore, TOwner &aOwner, const TOptionRow<TOwner> *aRows, int aCount,
                    const char *const *aKeys, int aKeyCount)
{
  for (int k = 0; k < aKeyCount; ++k) {
    const QString lKey = QString::fromLatin1(aKeys[k]);
    if (!lKey.isEmpty() && !aStore.KeyExists(lKey))
      continue;
    for (int i = 0; i < aCount; ++i) {
      const TOptionRow<TOwner> &r = aRows[i];
      if (std::strcmp(r.Key, aKeys[k]) != 0 || (r.Flags & ofWriteOnly)
          || (r.When && !(r.Flags & ofWriteCondition) && !r.When(aOwner)))
        continue;
      QVariant v;
      const QString lName = QString::fromLatin1(r.Name);
      const TSettingsStore::TReadResult lResult = ReadValue(aStore, lKey, lName, r.Kind, v);
      if (lResult == TSettingsStore::rrWrongKind)
        qWarning().noquote() << QStringLiteral("Invalid data type for '%1'").arg(lName);
      if (lResult != TSettingsStore::rrOk)
        continue;
      if (r.Accept && !r.Accept(aOwner, v))
        continue;
      r.Set(aOwner, v);
    }
  }
}

template <class TOwner>
void SaveOptionRows(TSettingsStore &aStore, const TOwner &aOwner, const TOptionRow<TOwner> *aRows, int aCount,
                    const char *const *aKeys, int aKeyCount)
{
  for (int k = 0; k < aKeyCount; ++k) {
    const QString lKey = QString::fromLatin1(aKeys[k]);
    for (int i = 0; i < aCount; ++i) {
      const TOptionRow<TOwner> &r = aRows[i];
      if (std::strcmp(r.Key, aKeys[k]) != 0 || (r.Flags & ofReadOnly)
          || (r.When && !(r.Flags & ofReadCondition) && !r.When(aOwner)))
        continue;
      WriteValue(aStore, lKey, QString::fromLatin1(r.Name), r.Kind, r.Get(aOwner), r.Flags & ofTrimmed);
    }
  }
}

#define KELNO_INSTANTIATE(OWNER)                                                                                       \
  template void SetOptionDefaults<OWNER>(OWNER &, const TOptionRow<OWNER> *, int, const char *const *, int);           \
  template void LoadOptionRows<OWNER>(const TSettingsStore &, OWNER &, const TOptionRow<OWNER> *, int,                 \
                                      const char *const *, int);                                                       \
  template void SaveOptionRows<OWNER>(TSettingsStore &, const OWNER &, const TOptionRow<OWNER> *, int,                 \
                                      const char *const *, int);

KELNO_INSTANTIATE(TKelnoSettings)
KELNO_INSTANTIATE(TFormSettings)
