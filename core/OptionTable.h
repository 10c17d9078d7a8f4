#pragma once
// One row per stored option: the key and value name, the kind, the default
// and the member it lives in. Loading and saving of the program options and
// the window places run off such tables.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <type_traits>

class TSettingsStore;

enum TOptionKind : int32_t { okBoolean = 0, okInteger = 1, okText = 2, okFloat = 3 };

enum TOptionFlag : uint32_t {
  ofReadOnly = 1u << 0,       // read, never written
  ofWriteOnly = 1u << 1,      // written, never read
  ofTrimmed = 1u << 2,        // written without leading and trailing blanks
  ofReadCondition = 1u << 3,  // When holds for reading only; always written
  ofWriteCondition = 1u << 4, // When holds for writing only; always read
};

template <class TOwner> struct TOptionRow {
  const char *Key;  // "" is the root; "\" separates levels
  const char *Name; // the value name
  TOptionKind Kind;
  QVariant Default; // invalid: the member keeps its value
  QVariant (*Get)(const TOwner &);
  void (*Set)(TOwner &, const QVariant &);
  uint32_t Flags = 0;
  // Read and written only while this holds (null: always).
  bool (*When)(const TOwner &) = nullptr;
  // Checks, clamps or replaces a read value; false leaves the member.
  bool (*Accept)(const TOwner &, QVariant &) = nullptr;
  // The value as loaded (what Set stored); Get when null.
  QVariant (*Loaded)(const TOwner &) = nullptr;
};

template <class T> constexpr TOptionKind OptionKindOf()
{
  if constexpr (std::is_same_v<T, bool>)
    return okBoolean;
  else if constexpr (std::is_same_v<T, double>)
    return okFloat;
  else if constexpr (std::is_same_v<T, QString>)
    return okText;
  else {
    static_assert(std::is_same_v<T, int32_t> || std::is_enum_v<T>, "no option kind for this type");
    return okInteger;
  }
}

template <class T> QVariant OptionToVariant(const T &aValue)
{
  if constexpr (std::is_enum_v<T>)
    return QVariant(int(aValue));
  else
    return QVariant::fromValue(aValue);
}

template <class T> void OptionFromVariant(T &aTarget, const QVariant &aValue)
{
  if constexpr (std::is_enum_v<T>)
    aTarget = T(aValue.toInt());
  else
    aTarget = aValue.value<T>();
}

template <auto M> struct TMemberOf;
template <class TOwner, class T, T TOwner::*M> struct TMemberOf<M> {
  using Owner = TOwner;
  using Type = T;
  static QVariant Get(const TOwner &o) { return OptionToVariant(o.*M); }
  static void Set(TOwner &o, const QVariant &v) { OptionFromVariant(o.*M, v); }
};

// A member of a record member (Outer.*Inner).
template <auto Outer, auto Inner> struct TNestedOf {
  using Owner = typename TMemberOf<Outer>::Owner;
  using Type = typename TMemberOf<Inner>::Type;
  static QVariant Get(const Owner &o) { return OptionToVariant(o.*Outer.*Inner); }
  static void Set(Owner &o, const QVariant &v) { OptionFromVariant(o.*Outer.*Inner, v); }
};

// Read into one record and written from another (ReadFrom.*Inner).
template <auto WriteFrom, auto ReadInto, auto Inner> struct TSplitOf {
  using Owner = typename TMemberOf<WriteFrom>::Owner;
  using Type = typename TMemberOf<Inner>::Type;
  static QVariant Get(const Owner &o) { return OptionToVariant(o.*WriteFrom.*Inner); }
  static void Set(Owner &o, const QVariant &v) { OptionFromVariant(o.*ReadInto.*Inner, v); }
  static QVariant Loaded(const Owner &o) { return OptionToVariant(o.*ReadInto.*Inner); }
};

template <class TAccess>
TOptionRow<typename TAccess::Owner> OptionRow(const char *aKey, const char *aName, QVariant aDefault,
                                              uint32_t aFlags = 0)
{
  TOptionRow<typename TAccess::Owner> r{
      aKey, aName, OptionKindOf<typename TAccess::Type>(), std::move(aDefault), &TAccess::Get, &TAccess::Set, aFlags};
  if constexpr (requires { &TAccess::Loaded; })
    r.Loaded = &TAccess::Loaded;
  return r;
}

// A row whose value name is the member's name.
#define KELNO_OPTION(OWNER, KEY, MEMBER, DEFAULT) OptionRow<TMemberOf<&OWNER::MEMBER>>(KEY, #MEMBER, DEFAULT)

// Sets the default of every row of aKeys' keys that has one.
template <class TOwner>
void SetOptionDefaults(TOwner &aOwner, const TOptionRow<TOwner> *aRows, int aCount, const char *const *aKeys,
                       int aKeyCount);

// For each key in aKeys, in that order: when it exists, each of its rows in
// table order is read when the value exists. A value of another kind is
// skipped; the rest of the key is still read. What each row holds then is
// what this copy took from the store (TSettingsStore::TakeAsStored), so
// saving writes only what changed since.
template <class TOwner>
void LoadOptionRows(const TSettingsStore &aStore, TOwner &aOwner, const TOptionRow<TOwner> *aRows, int aCount,
                    const char *const *aKeys, int aKeyCount);

// For each key in aKeys, in that order: every row of it is written; the
// store leaves out what did not change since it was loaded or last saved.
template <class TOwner>
void SaveOptionRows(TSettingsStore &aStore, const TOwner &aOwner, const TOptionRow<TOwner> *aRows, int aCount,
                    const char *const *aKeys, int aKeyCount);
