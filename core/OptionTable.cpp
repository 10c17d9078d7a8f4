/*
 * Carries option values between an owner object and the settings store, driven by tables of rows
 * that name the key, the kind and the accessors of each option. Each of the three entry points
 * handles just the rows whose key is among those passed in. Loading leaves the owner's value alone
 * where the store has no usable one, so defaults have to be set before it. It also reports each
 * row's value to the store through TakeAsStored, as the state later changes are measured against.
 */
#include "core/OptionTable.h"

#include "core/Globals.h"
#include "core/UserDefs.h"
#include "platform/SettingsStore.h"

#include <QDebug>
#include <cstring>

namespace {

// Compares the characters, as equal literals in different tables need not share an address.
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
  // Stands for a kind without a case below, so such a row is warned about and not set.
  TSettingsStore::TReadResult r = TSettingsStore::rrWrongKind;
  switch (aKind) {
  case okBoolean: {
    bool b = false;
    r = aStore.ReadBool(aKey, aName, b);
    // Filled in even when the read failed, as in the other cases; the result decides whether
    // aValue may be used.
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

// As the store keeps it.
template <class TOwner> QVariant StoredForm(const TOptionRow<TOwner> &r, const QVariant &aValue)
{
  // A bool becomes 0 or 1 and a trimmed text loses its outer blanks, as WriteValue trims it too;
  // otherwise a value nobody touched could look changed.
  switch (r.Kind) {
  case okBoolean: return QVariant(int(aValue.toBool()));
  case okInteger: return QVariant(aValue.toInt());
  case okFloat: return QVariant(aValue.toDouble());
  case okText:
  default: return QVariant((r.Flags & ofTrimmed) ? aValue.toString().trimmed() : aValue.toString());
  }
}

template <class TOwner>
void LoadOptionRow(const TSettingsStore &aStore, TOwner &aOwner, const TOptionRow<TOwner> &r, const QString &aKey,
                   const QString &aName)
{
  QVariant v;
  const TSettingsStore::TReadResult lResult = ReadValue(aStore, aKey, aName, r.Kind, v);
  if (lResult == TSettingsStore::rrWrongKind)
    qWarning().noquote() << QStringLiteral("Invalid data type for '%1'").arg(aName);
  // A value that is simply absent ends here without a warning, and the owner keeps what it had.
  if (lResult != TSettingsStore::rrOk)
    return;
  // Accept sees the value before Set does; when it refuses, Set is not called.
  if (r.Accept && !r.Accept(aOwner, v))
    return;
  r.Set(aOwner, v);
}

} // namespace

template <class TOwner>
void SetOptionDefaults(TOwner &aOwner, const TOptionRow<TOwner> *aRows, int aCount, const char *const *aKeys,
                       int aKeyCount)
{
  for (int i = 0; i < aCount; ++i) {
    const TOptionRow<TOwner> &r = aRows[i];
    // When is not asked here: a row gets its default even if its condition does not hold at the
    // moment.
    if (r.Default.isValid() && !(r.Flags & ofWriteOnly) && InKeys(r.Key, aKeys, aKeyCount))
      r.Set(aOwner, r.Default);
  }
}

template <class TOwner>
void LoadOptionRows(const TSettingsStore &aStore, TOwner &aOwner, const TOptionRow<TOwner> *aRows, int aCount,
                    const char *const *aKeys, int aKeyCount)
{
  // Keys go in the order given, and the rows of a key in table order. As When looks at the owner
  // itself, a row it depends on has to be loaded earlier.
  for (int k = 0; k < aKeyCount; ++k) {
    const QString lKey = QString::fromLatin1(aKeys[k]);
    // An empty key is not looked up and counts as present.
    const bool lKeyExists = lKey.isEmpty() || aStore.KeyExists(lKey);
    for (int i = 0; i < aCount; ++i) {
      const TOptionRow<TOwner> &r = aRows[i];
      if (std::strcmp(r.Key, aKeys[k]) != 0)
        continue;
      const QString lName = QString::fromLatin1(r.Name);
      // ofWriteCondition keeps When for saving alone, so the row is read regardless. A row skipped
      // here still reaches TakeAsStored with the value the owner holds.
      if (lKeyExists && !(r.Flags & ofWriteOnly) && (!r.When || (r.Flags & ofWriteCondition) || r.When(aOwner)))
        LoadOptionRow(aStore, aOwner, r, lKey, lName);
      // A default taken, or a value held to its range, is not this copy's
      // change: another copy may have stored its own meanwhile.
      aStore.TakeAsStored(lKey, lName, StoredForm(r, (r.Loaded ? r.Loaded : r.Get)(aOwner)));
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
      // The counterpart of loading: ofReadCondition keeps When for loading alone. While When is
      // false, a row with neither flag is not read or written, one with ofWriteCondition is read
      // but not written, and one with ofReadCondition is written but not read.
      if (std::strcmp(r.Key, aKeys[k]) != 0 || (r.Flags & ofReadOnly)
          || (r.When && !(r.Flags & ofReadCondition) && !r.When(aOwner)))
        continue;
      WriteValue(aStore, lKey, QString::fromLatin1(r.Name), r.Kind, r.Get(aOwner), r.Flags & ofTrimmed);
    }
  }
}

// The template bodies are in this source file, so an owner type used elsewhere needs its own line
// below, or the program does not link.
#define KELNO_INSTANTIATE(OWNER)                                                                                       \
  template void SetOptionDefaults<OWNER>(OWNER &, const TOptionRow<OWNER> *, int, const char *const *, int);           \
  template void LoadOptionRows<OWNER>(const TSettingsStore &, OWNER &, const TOptionRow<OWNER> *, int,                 \
                                      const char *const *, int);                                                       \
  template void SaveOptionRows<OWNER>(TSettingsStore &, const OWNER &, const TOptionRow<OWNER> *, int,                 \
                                      const char *const *, int);

KELNO_INSTANTIATE(TKelnoSettings)
KELNO_INSTANTIATE(TFormSettings)
