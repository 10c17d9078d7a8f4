#pragma once
// The in-memory INI file of gallery, style, preset and effect files. Its
// reading and writing rules are part of those files' format.

#include "core/twshared/twTextCodec.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TMemIniFile64 {
public:
  // Reads aFileName when it exists. With teNone the byte-order mark chooses
  // the encoding; text without one is UTF-8 when valid, else Windows-1252.
  explicit TMemIniFile64(const QString &aFileName = QString(), TTextEncoding aEncoding = teNone);

  const QString &FileName() const { return fFileName; }
  void Rename(const QString &aFileName, bool aReload);
  TTextEncoding Encoding() const { return fEncoding; }
  void SetEncoding(TTextEncoding aEncoding) { fEncoding = aEncoding; }

  void Clear();
  // Replaces the content with the file content aContent, decoded as a file
  // is (see the constructor).
  void LoadFromContent(const QByteArray &aContent);
  // Replaces the content with aText parsed by the reading rules.
  void SetText(const QString &aText);
  // The text UpdateFile writes, without the byte-order mark. A line break
  // inside a name or value is written as a blank: it never starts a line of
  // its own (core/IniMemo.h keeps texts whose breaks matter).
  QString GetText() const;
  // The bytes UpdateFile writes.
  QByteArray FileContent() const;
  // Writes the whole file (temporary name, then renamed into place); with
  // aOwnerOnly only its owner may read it. Throws std::runtime_error when the
  // file cannot be written.
  void UpdateFile(bool aOwnerOnly = false) const;

  QString ReadString(const QString &aSection, const QString &aIdent, const QString &aDefault) const;
  void WriteString(const QString &aSection, const QString &aIdent, const QString &aValue);
  int32_t ReadInteger(const QString &aSection, const QString &aIdent, int32_t aDefault) const;
  void WriteInteger(const QString &aSection, const QString &aIdent, int32_t aValue);
  bool ReadBool(const QString &aSection, const QString &aIdent, bool aDefault) const;
  void WriteBool(const QString &aSection, const QString &aIdent, bool aValue);
  double ReadFloat(const QString &aSection, const QString &aIdent, double aDefault) const;
  void WriteFloat(const QString &aSection, const QString &aIdent, double aValue);
  int64_t ReadInt64(const QString &aSection, const QString &aIdent, int64_t aDefault) const;
  void WriteInt64(const QString &aSection, const QString &aIdent, int64_t aValue);
  uint32_t ReadCardinal(const QString &aSection, const QString &aIdent, uint32_t aDefault) const;
  void WriteCardinal(const QString &aSection, const QString &aIdent, uint32_t aValue);

  bool ValueExists(const QString &aSection, const QString &aIdent) const;
  bool SectionExists(const QString &aSection) const;
  QStringList ReadSections() const;
  // The keys of a section, in order.
  QStringList ReadSection(const QString &aSection) const;
  // The section's lines, in order, each as key "=" value.
  QStringList ReadSectionValues(const QString &aSection) const;
  // The section's lines, in order, each as its value, or as the whole line
  // when it has no "=".
  QStringList ReadSectionTexts(const QString &aSection) const;
  void EraseSection(const QString &aSection);
  void DeleteKey(const QString &aSection, const QString &aIdent);

private:
  struct TEntry {
    QString Key;
    QString Value;
    bool HasEquals = true; // a line without "=" is kept unchanged in Key
  };
  struct TSection {
    QString Name;
    std::vector<TEntry> Entries;
    // Folded key -> first entry with it, for a section of many entries
    // only: a file of many small sections would hold a table for each.
    QHash<QString, int> Index;
    bool Indexed = false;
  };

  const TSection *FindSection(const QString &aSection) const;
  TSection &AddSection(const QString &aSection);
  const TEntry *FindEntry(const QString &aSection, const QString &aIdent) const;
  void LoadFromFile();
  static void IndexSection(TSection &aSection);
  // The first entry of the key, or -1.
  static int EntryIndex(const TSection &aSection, const QString &aIdent);

  QString fFileName;
  TTextEncoding fEncoding;
  std::vector<TSection> fSections;
  QHash<QString, int> fSectionIndex; // folded name -> section
};

// Number texts as the INI files hold them; exposed for the other readers of
// stored values (options, presets).
bool IniStrToInt64(const QString &aText, int64_t &aValue);
bool IniStrToInt32(const QString &aText, int32_t &aValue);
bool IniStrToFloat(const QString &aText, double &aValue);
QString IniFloatToStr(double aValue);
