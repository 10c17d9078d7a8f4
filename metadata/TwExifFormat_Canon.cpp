// Decoding the entries of a Canon maker note, in a full parse and for one
// tag by name.

#include "metadata/TwExifFormat_Canon.h"

#include "metadata/ExifUtils.h"
#include "metadata/TwExifFormat_Tag.h"

namespace {

QString NameOf(const char *aName)
{
  // Table names are plain Latin-1 literals, so each byte becomes one character.
  return QString::fromLatin1(aName);
}

// An element of an array entry or a custom function as a tag of its own.
void SetElement(TTIFFTag &aTag, int64_t aValue)
{
  aTag.SortType = estInteger;
  aTag.ValueInteger = aValue;
  aTag.ValueFloat = double(aValue);
  // One tag object serves element after element, so the previous element's text has to go before
  // the next formatter runs.
  aTag.ValueString.clear();
}

// Fills aTag from row aRow of aTable for the value at aPosition.
void FormatElement(TTIFFTag &aTag, TCanonState &aState, const TCanonTableTagElement &aRow, int64_t aValue)
{
  // The number goes in first because the row's formatter works from the tag. The formatter also
  // gets the row's Index, which lets one function serve several rows.
  SetElement(aTag, aValue);
  aTag.Name = NameOf(aRow.Name);
  if (aRow.FormatFunction)
    aRow.FormatFunction(aTag, aState, aRow.Index);
  else
    aTag.ValueString = QString::number(aValue);
}

// Splits one array entry into tags by looking up each position as a row's Index; positions without
// a row are dropped. With Canon_ShotInfoTable, position 4 becomes TargetAperture while position 3
// adds nothing.
void ParseArray(TTIFFTag &aTag, TExifParse &aParse, const TCanonElementTable &aTable)
{
  GetExifIntegerArray(aTag, aParse.Canon.TagValues);
  // Formatters receive the state by reference and may change it, so the loop runs over its own
  // copy of the array.
  const QVector<int32_t> values = aParse.Canon.TagValues;
  for (int i = 0; i < values.size(); ++i) {
    const int row = LookupCanonTagIndex(aTable, i);
    if (row < 0)
      continue;
    FormatElement(aTag, aParse.Canon, aTable.Rows[row], values[i]);
    aParse.Info().AddTag(aTag, true);
  }
}

// A custom-function value holds the function number in bits 8 to 15 and the setting in bits 0 to
// 7: 0x0301 is function 3 with setting 1.
int FunctionNumber(int32_t aElement)
{
  return (aElement >> 8) & 0xFF;
}
int FunctionSetting(int32_t aElement)
{
  return aElement & 0xFF;
}

void IdentifyModel(TCanonState &aState, const QString &aCameraModel)
{
  aState.CameraModel = IndentifyCanonCameraModel(aCameraModel);
}

// An entry without a parser: generic text, then the row's formatter.
void FormatWholeEntry(TTIFFTag &aTag, TCanonState &aState, const TCanonTableTag &aRow)
{
  aTag.Name = NameOf(aRow.Desc);
  aTag.FormatFunction = nullptr;
  TGPSData noGPS;
  FormatEXIFTiffTag(aTag, noGPS);
  // Runs after the generic formatting so that its text can replace the generic one; -1 says that
  // no single element is meant.
  if (aRow.FormatFunction)
    aRow.FormatFunction(aTag, aState, -1);
}

} // namespace

TCanonCameraModel IndentifyCanonCameraModel(const QString &aCameraModel)
{
  for (int i = 0; i < TableCanonModelsCount; ++i)
    if (aCameraModel == QLatin1String(TableCanonModels[i].Name))
      return TableCanonModels[i].Model;
  return canUnknown;
}

int LookupCanonTableIndex(uint32_t aTagNo)
{
  for (int i = 0; i < Canon_TagsCount; ++i)
    if (Canon_Tags[i].TagNo == aTagNo)
      return i;
  return -1;
}

// Scans row by row because the tables need not be sorted by Index; the D30 and D60 ones are not.
// An empty table gives -1 without its Rows being read.
int LookupCanonTagIndex(const TCanonElementTable &aTable, int32_t aIndex)
{
  for (int i = 0; i < aTable.Count; ++i)
    if (aTable.Rows[i].Index == aIndex)
      return i;
  return -1;
}

// Needs the camera model in Info() beforehand, since an empty or unlisted name selects canUnknown.
// An entry without a row in Canon_Tags adds no tag.
void ParseCanonTag(TTIFFTag &aTag, TExifParse &aParse)
{
  IdentifyModel(aParse.Canon, aParse.Info().CameraModel);
  const int row = LookupCanonTableIndex(aTag.TagNo);
  if (row < 0)
    return;
  if (Canon_Tags[row].ParseFunction) {
    // The parser adds the elements itself; the array as a whole gets no tag.
    Canon_Tags[row].ParseFunction(aTag, aParse);
    return;
  }
  FormatWholeEntry(aTag, aParse.Canon, Canon_Tags[row]);
  aParse.Info().AddTag(aTag, true);
}

void Parse_Canon_CameraSettings(TTIFFTag &aTag, TExifParse &aParse)
{
  ParseArray(aTag, aParse, Canon_CameraSettingsTable);
}

void Parse_Canon_ShotInfo(TTIFFTag &aTag, TExifParse &aParse)
{
  ParseArray(aTag, aParse, Canon_ShotInfoTable);
}

void Parse_Canon_CustomFunctions(TTIFFTag &aTag, TExifParse &aParse)
{
  TCanonState &state = aParse.Canon;
  GetExifIntegerArray(aTag, state.TagValues);
  const QVector<int32_t> values = state.TagValues;
  const TCanonElementTable table = CanonCustomTable(TCanonCameraModel(state.CameraModel));
  const uint32_t entry = aTag.TagNo;
  // Element 0 is skipped; the packed functions are read from element 1 on.
  for (int i = 1; i < values.size(); ++i) {
    const int f = FunctionNumber(values[i]), s = FunctionSetting(values[i]);
    const int row = LookupCanonTagIndex(table, f);
    SetElement(aTag, s);
    if (row < 0) {
      // A function without a row is still reported: the last character of the entry's unknown-tag
      // name gives way to the number and a bracket, so function 5 ends in ":5)".
      aTag.Name = UnknownTagName(entry).chopped(1) + ":" + QString::number(f) + ")";
      aTag.ValueString = QString::number(s);
    } else {
      FormatElement(aTag, state, table.Rows[row], s);
      // Without a formatter the text is already the bare number, and a prefix would turn "2" into
      // "2: 2".
      if (table.Rows[row].FormatFunction)
        aTag.ValueString = QString::number(s) + ": " + aTag.ValueString;
    }
    if (!aTag.Name.contains("[Unused]"))
      aParse.Info().AddTag(aTag, true);
  }
}

// Writes aTag only on success, and the first match in directory order wins. Array entries are
// searched by element name alone, so asking for CameraSettings itself finds nothing.
bool FindCanonTag(TByteView aTiff, const TTIFFTag &aMakerNote, const QString &aModel, const QString &aTagName,
                  TEXIFTag &aTag)
{
  const char *note = aMakerNote.PData.Data();
  if (!note || note < aTiff.Data() || note >= aTiff.Data() + aTiff.Size())
    return false;
  const uint64_t directory = uint64_t(note - aTiff.Data());
  const bool mm = aMakerNote.TiffHeader.MotorolaOrder;
  const auto count = aTiff.U16(directory, mm);
  if (!count)
    return false;
  TCanonState state;
  IdentifyModel(state, aModel);
  const TCanonElementTable custom = CanonCustomTable(TCanonCameraModel(state.CameraModel));
  TTIFFTag tag(aMakerNote.TiffHeader);
  tag.TiffType = ttCanon;
  uint64_t valueBytes = 0;
  const auto found = [&] {
    TiffTag2ExifTag(tag, true, aTag);
    return true;
  };
  for (uint32_t i = 0; i < *count; ++i) {
    // Entries of 12 bytes follow a two-byte count: with the directory at 100, entry 3 starts at
    // 138.
    const uint64_t entry = directory + 2 + 12 * uint64_t(i);
    // Later entries lie further out still, so the walk ends here, whereas an entry that merely
    // fails to read is skipped.
    if (!aTiff.Contains(entry, 12))
      break;
    tag.Clear();
    if (!ReadTiffTag(tag, aTiff, entry, mm))
      continue;
    // The same bound as a full parse on the bytes copied.
    valueBytes += tag.DataByteCount;
    if (valueBytes > TExifParse::kMaxValueBytes)
      break;
    const int row = LookupCanonTableIndex(tag.TagNo);
    if (tag.TagNo == 1 || tag.TagNo == 4) {
      const TCanonElementTable &table = tag.TagNo == 1 ? Canon_CameraSettingsTable : Canon_ShotInfoTable;
      GetExifIntegerArray(tag, state.TagValues);
      for (int p = 0; p < state.TagValues.size(); ++p) {
        const int r = LookupCanonTagIndex(table, p);
        if (r >= 0 && aTagName == QLatin1String(table.Rows[r].Name)) {
          FormatElement(tag, state, table.Rows[r], state.TagValues[p]);
          return found();
        }
      }
    } else if (tag.TagNo == 15 || tag.TagNo == 144) {
      // The name is resolved before the array is decoded; for a model with an empty table the scan
      // ends at once and the entry is passed over.
      int r = 0;
      while (r < custom.Count && aTagName != QLatin1String(custom.Rows[r].Name))
        ++r;
      if (r == custom.Count)
        continue;
      GetExifIntegerArray(tag, state.TagValues);
      for (int p = 1; p < state.TagValues.size(); ++p)
        if (FunctionNumber(state.TagValues[p]) == custom.Rows[r].Index) {
          FormatElement(tag, state, custom.Rows[r], FunctionSetting(state.TagValues[p]));
          return found();
        }
    } else if (row >= 0 && aTagName == QLatin1String(Canon_Tags[row].Desc)) {
      FormatWholeEntry(tag, state, Canon_Tags[row]);
      return found();
    }
  }
  return false;
}
