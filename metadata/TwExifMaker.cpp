// The maker-note walk: where a dialect's directory starts, what its offsets
// count from, and how its entries become tags.

#include "metadata/ExifUtils.h"
#include "metadata/TExifParse.h"
#include "metadata/TwExifFormat_Canon.h"
#include "metadata/TwExifFormat_Tag.h"
#include "metadata/TwExifMakerData.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Where a dialect's directory lies in its note.
struct TMakerLayout {
  TExifMaker Maker;
  uint32_t DirectoryStart; // from the note's first byte
  bool OffsetsFromNote;    // else from the EXIF data's TIFF start
  uint32_t OffsetBase;     // from the note's first byte, when OffsetsFromNote
  QString (*TableTagsFormat)(TTIFFTag &);
};

TMakerLayout LayoutOf(const TExifInfo &aInfo)
{
  switch (aInfo.ExifMaker) {
  case emNikon1: return {emNikon1, 8, false, 0, ExifFormat_Nikon1TableTags};
  case emNikon2:
    // Newer notes carry a TIFF header of their own 10 bytes in.
    if (aInfo.ExifVersion > 210)
      return {emNikon2, 18, true, 10, ExifFormat_Nikon2TableTags};
    return {emNikon2, 0, false, 0, ExifFormat_Nikon2TableTags};
  case emOlympus:
  case emSeiko:
  case emSanjo: return {aInfo.ExifMaker, 8, false, 0, nullptr};
  case emFujiFilm:
    // The note's own offsets count from its first byte ("FUJIFILM").
    return {emFujiFilm, 12, true, 0, nullptr};
  case emCasio:
  case emCanon:
  default: return {aInfo.ExifMaker, 0, false, 0, nullptr};
  }
}

// Fuji notes are little-endian whatever the EXIF data's order; the
// container's order comes back on every way out of the walk.
class TByteOrderGuard {
public:
  TByteOrderGuard(TExifInfo &aInfo, bool aMotorolaOrder) : fInfo(aInfo), fSaved(aInfo.MotorolaOrder)
  {
    aInfo.MotorolaOrder = aMotorolaOrder;
  }
  ~TByteOrderGuard() { fInfo.MotorolaOrder = fSaved; }
  TByteOrderGuard(const TByteOrderGuard &) = delete;
  TByteOrderGuard &operator=(const TByteOrderGuard &) = delete;

private:
  TExifInfo &fInfo;
  bool fSaved;
};

QString ControlCharactersAsDots(QString aText)
{
  return RemoveControlCharacters(aText, 0);
}

} // namespace

void InstallMakerNoteDecoders()
{
  SetMakerNoteDecoder(ProcessExifMakerData);
  SetCanonTagFinder(FindCanonTag);
}

void ProcessExifMakerData(TExifInfo &aInfo, TExifParse &aParse)
{
  if (aInfo.PMakerData.IsNull() || aInfo.ExifMaker == emUnknown)
    return;
  const TByteView tiff = aInfo.MakerTiffHeader.Pointer;
  const char *note = aInfo.PMakerData.Data();
  // The note lies inside the TIFF data it was read from.
  if (note < tiff.Data() || note > tiff.Data() + tiff.Size())
    return;
  const uint64_t noteOffset = uint64_t(note - tiff.Data());
  const TMakerLayout layout = LayoutOf(aInfo);
  aInfo.Function_TableTagsFormat = layout.TableTagsFormat;

  TTiffHeader header = aInfo.MakerTiffHeader;
  uint64_t directory = noteOffset + layout.DirectoryStart;
  if (layout.OffsetsFromNote) {
    header.Pointer = tiff.From(noteOffset + layout.OffsetBase);
    directory = layout.DirectoryStart - layout.OffsetBase;
  }
  TByteOrderGuard order(aInfo, aInfo.ExifMaker == emFujiFilm ? false : aInfo.MotorolaOrder);
  if (aInfo.ExifMaker == emCanon)
    aParse.ProcessIFDDir(header, directory, ttCanon, [&](TTIFFTag &aTag) { ParseCanonTag(aTag, aParse); });
  else
    aParse.ProcessIFDDir(header, directory, ttMaker, [&](TTIFFTag &aTag) { FormatAndAddMakerTag(aInfo, aTag); });
}

const TTagEntry *LookupMakerTagData(const TExifInfo &aInfo, TTIFFTag &aTag)
{
  if (const TMakerTable *table = MakerTableOf(aInfo.ExifMaker))
    for (int i = 0; i < table->Count; ++i)
      if (table->Rows[i].Tag == aTag.TagNo) {
        aTag.Name = QString::fromLatin1(table->Rows[i].Name);
        aTag.Options = QString::fromLatin1(table->Rows[i].Options);
        return &table->Rows[i];
      }
  aTag.Name = UnknownTagName(aTag.TagNo);
  aTag.Options.clear();
  return nullptr;
}

void FormatAndAddMakerTag(TExifInfo &aInfo, TTIFFTag &aTag)
{
  const TTagEntry *row = LookupMakerTagData(aInfo, aTag);
  if (aTag.RawDataType == erdfString)
    aTag.ValueString = AsciiValueText(aTag.RawData);
  else if (aTag.RawDataType == erdfUndefined)
    aTag.ValueString = ControlCharactersAsDots(AnsiToString(aTag.RawData));
  else
    aTag.ValueString = FormatNumber(aTag.RawData, aTag.RawDataType, aTag.Options, aInfo.MotorolaOrder);
  if (aInfo.Function_TableTagsFormat)
    aTag.ValueString = aInfo.Function_TableTagsFormat(aTag);
  if (row && row->FormatFunction) {
    row->FormatFunction(aTag);
    if (aTag.ValueString.contains('=')) {
      AddMakerCSVList(aInfo, aTag.ValueString);
      return;
    }
  }
  aTag.ValueString = ControlCharactersAsDots(aTag.ValueString);
  // Maker tags are texts: no numbers to sort by.
  aTag.SortType = estString;
  aTag.ValueInteger = 0;
  aTag.ValueFloat = aTag.ValueDateTime = 0;
  if (aTag.Name.toUpper() != "SKIP")
    aInfo.AddTag(aTag, true);
}

QString FormatNumber(const QByteArray &aRawData, TEXIFRawDataType aDataFormat, const QString &aOptions,
                     bool aMotorolaOrder)
{
  const int size = GetEXIFDataFormatSize(aDataFormat);
  if (size == 0)
    return QString();
  const qsizetype n = aRawData.size() / size;
  if (n > 10 && aDataFormat == erdfUByte)
    return "Binary object";
  const bool integer = aDataFormat == erdfUByte || aDataFormat == erdfUShort || aDataFormat == erdfULong
                       || aDataFormat == erdfSByte || aDataFormat == erdfSShort || aDataFormat == erdfSLong;
  const TByteView raw(aRawData);
  QStringList parts;
  parts.reserve(n);
  for (qsizetype i = 0; i < n; ++i) {
    const QString value = FormatExifNumber(raw.From(uint64_t(i) * size), aDataFormat, aMotorolaOrder);
    // Only whole numbers are looked up in a code list.
    parts << (integer && !aOptions.isEmpty() ? DecodeField(aOptions, value) : value);
  }
  return parts.join(", ");
}

void AddMakerCSVList(TExifInfo &aInfo, const QString &aList)
{
  TTIFFTag tag;
  for (const QString &line : aList.split(QRegularExpression("\r\n|\n|\r"))) {
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0)
      continue;
    tag.Clear();
    tag.Name = line.left(eq).trimmed();
    tag.ValueString = line.mid(eq + 1).trimmed();
    aInfo.AddTag(tag, true);
  }
}
