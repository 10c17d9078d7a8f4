// The maker tables and the formatters only maker notes use. The code lists
// are kept as the cameras' tables have them, odd entries included.

#include "metadata/TwExifMakerData.h"

#include "core/twshared/TwFileUtils.h"
#include "metadata/MetaFormat.h"

#include <QStringList>
#include <iterator>

namespace {

// Rows are matched by tag number and the first match wins. A row named "Skip", in any letter case,
// makes FormatAndAddMakerTag drop its entry. Tags 2, 3, 8 and 10 get their final text from
// ExifFormat_Nikon1TableTags, so their lists here stay empty.
const TTagEntry kNikon1[] = {
    {2, "DataVersion", nullptr, "", nullptr},
    {3, "Quality", nullptr, "", nullptr},
    {4, "ColorMode", nullptr, "1:Color,2:Monochrome", nullptr},
    {5, "ImageAdjustment", nullptr, "0:Normal,1:Bright+,2:Bright-,3:Contrast+,4:Contrast-", nullptr},
    {6, "ISOSpeed", nullptr, "0:ISO 80,2:ISO 160,4:ISO 320,5:ISO 100", nullptr},
    {7, "WhiteBalance", nullptr, "0:Auto,1:Preset,2:Daylight,3:Incandescense,4:Fluorescence,5:Cloudy,6:SpeedLight",
     nullptr},
    {8, "Focus", nullptr, "", nullptr},
    {9, "Skip", nullptr, "", nullptr},
    {10, "DigitalZoom", nullptr, "", nullptr},
    {11, "Converter", nullptr, "0:Not used,1:Fisheye", nullptr},
    {3840, "Skip", nullptr, "", nullptr},
};

// Most of the wording for these rows comes from ExifFormat_Nikon2TableTags, which runs before a
// row's own FormatFunction. Tag 132 therefore hands its function the joined fractions that
// FormatNumber made, as the table formatter leaves that tag alone.
const TTagEntry kNikon2[] = {
    {1, "DataVersion", nullptr, "", nullptr},
    {2, "ISOSpeed", nullptr, "", nullptr},
    {3, "ColorMode", nullptr, "", nullptr},
    {4, "Quality", nullptr, "", nullptr},
    {5, "WhiteBalance", nullptr, "", nullptr},
    {6, "Sharpening", nullptr, "", nullptr},
    {7, "FocusMode", nullptr, "", nullptr},
    {8, "FlashSetting", nullptr, "", nullptr},
    {9, "AutoFlashMode", nullptr, "", nullptr},
    {11, "WhiteBalanceBiasValue", nullptr, "", nullptr},
    {15, "DigitalZoom", nullptr, "", nullptr},
    {128, "ImageAdjustment", nullptr, "", nullptr},
    {129, "ToneCompensation", nullptr, "", nullptr},
    {130, "Adapter", nullptr, "", nullptr},
    {132, "LensInformation", nullptr, "", FormatNikonLensInformation},
    {133, "ManualFocusDistance", nullptr, "", nullptr},
    {134, "DigitalZoom", nullptr, "", nullptr},
    {136, "FocusArea", nullptr, "0:Center,1:Top,2:Bottom,3:Left,4:Right", nullptr},
    {137, "ShootingMode", nullptr, "0:Single frame (S),1:Continuous shooting (C),2:Self-timer", nullptr},
    {141, "ColorMode", nullptr, "", nullptr},
    {143, "SceneMode", nullptr, "", nullptr},
    {146, "HueAdjustment", nullptr, "", nullptr},
    {148, "Saturation", nullptr, "", nullptr},
    {149, "NoiseReduction", nullptr, "", nullptr},
};

// LayoutOf sets no table formatter for this dialect, so a number becomes words only through the
// row's code list. A row with an empty list shows the plain value.
const TTagEntry kOlympus1[] = {
    {512, "SpecialMode", nullptr, "", nullptr},
    {513, "JpegQual", nullptr, "1:SQ,2:HQ,3:SHQ,4:Raw", nullptr},
    {514, "Macro", nullptr, "0=Normal,1:Macro;", nullptr},
    {515, "Skip", nullptr, "", nullptr},
    {516, "DigiZoom", "Digital Zoom Ratio", "", nullptr},
    {517, "Skip", nullptr, "", nullptr},
    {518, "Skip", nullptr, "", nullptr},
    {519, "Firmware", nullptr, "", nullptr},
    {520, "PictInfo", "Picture Info", "", nullptr},
    {521, "CameraID", "Camera ID", "", nullptr},
    {770, "OneTouchWB", "One Touch WB", "0:Off, 1:On", nullptr},
    {3840, "Skip", nullptr, "", nullptr},
    {4100, "FlashMode", "Flash Mode", "", nullptr},
    {4102, "Bracket", nullptr, "", nullptr},
    {4107, "FocusMode", "Focus Mode", "", nullptr},
    {4108, "FocusDistance", "Focus Distance", "", nullptr},
    {4109, "Zoom", nullptr, "", nullptr},
    {4110, "MacroFocus", "Macro Focus", "", nullptr},
    {4111, "Sharpness", nullptr, "", nullptr},
    {4113, "ColorMatrix", "Color Matrix", "", nullptr},
    {4114, "BlackLevel", "Black Level", "", nullptr},
    {4117, "WhiteBalance", "White Balance", "", nullptr},
    {4119, "RedBias", "Red Bias", "", nullptr},
    {4120, "BlueBias", "Blue Bias", "", nullptr},
    {4122, "SerialNumber", nullptr, "", nullptr},
    {4131, "FlashBias", "Flash Bias", "", nullptr},
    {4137, "Contrast", nullptr, "", nullptr},
    {4138, "SharpnessFactor", "Sharpness Factor", "", nullptr},
    {4139, "ColorControl", "Color Control", "", nullptr},
    {4140, "ValidBits", "Valid Bits", "", nullptr},
    {4141, "Coring", "Coring Filter", "", nullptr},
    {4142, "FinalWidth", "Final Width", "", nullptr},
    {4143, "FinalHeight", "Final Height", "", nullptr},
    {4148, "CompressionRatio", "Compression Ratio", "", nullptr},
};

// Codes are matched as decimal text, so their order within a list does not matter. For tag 10 a
// stored 65537 reads "2X Digital Zoom", while an unlisted number is shown as it is.
const TTagEntry kCasio1[] = {
    {1, "RecordingMode", nullptr, "1:Single Shutter,2:Panorama,3:Night Scene,4:Portrait,5:Landscape", nullptr},
    {2, "Quality", nullptr, "1:Economy,2:Normal,3:Fine", nullptr},
    {3, "FocusingMode", nullptr, "2:Macro,3:Auto Focus,4:Manual Focus,5:Infinity", nullptr},
    {4, "FlashMode", nullptr, "1:Auto,2:On,3:Off,4:Red Eye Reduction", nullptr},
    {5, "FlashIntensity", nullptr, "11:Weak,13:Normal,15:Strong", nullptr},
    {6, "ObjectDistance", nullptr, "", nullptr},
    {7, "WhiteBalance", nullptr, "1:Auto,2:Tungsten,3:Daylight,4:Fluorescent,5:Shade,129:Manual", nullptr},
    {8, "Skip", nullptr, "", nullptr},
    {9, "Skip", nullptr, "", nullptr},
    {10, "DigitalZoom", nullptr, "65536:Off,65537:2X Digital Zoom", nullptr},
    {11, "Sharpness", nullptr, "0:Normal,1:Soft,2:Hard", nullptr},
    {12, "Contrast", nullptr, "0:Normal,1:Low,2:High", nullptr},
    {13, "Saturation", nullptr, "0:Normal,1:Low,2:High", nullptr},
    {14, "Skip", nullptr, "", nullptr},
    {15, "Skip", nullptr, "", nullptr},
    {16, "Skip", nullptr, "", nullptr},
    {17, "Skip", nullptr, "", nullptr},
    {18, "Skip", nullptr, "", nullptr},
    {19, "Skip", nullptr, "", nullptr},
    {20, "CCDSensitivity", nullptr, "64:Normal,125:+1.0,250:+2.0,244:+3.0,80:Normal,100:High", nullptr},
    {21, "Skip", nullptr, "", nullptr},
    {22, "Skip", nullptr, "", nullptr},
    {23, "Skip", nullptr, "", nullptr},
    {24, "Skip", nullptr, "", nullptr},
    {25, "Skip", nullptr, "", nullptr},
    {26, "Skip", nullptr, "", nullptr},
};

// The longer lists are adjacent literals that the compiler joins into one string. Each piece but
// the last must end in a comma, or the last entry of one line runs into the first entry of the
// next.
const TTagEntry kFuji1[] = {
    {0, "Version", nullptr, "", nullptr},
    {4096, "Quality", nullptr, "", nullptr},
    {4097, "Sharpness", nullptr, "1:Soft,2:Soft,3:Normal,4:Hard,5:Hard", nullptr},
    {4098, "WhiteBalance", nullptr,
     "0:Auto,256:Daylight,512:Cloudy,768:DaylightColor-fluorescence,769:DaywhiteColor-fluorescence,"
     "770:White-fluorescence,1024:Incandenscense,3840:Custom white balance.",
     nullptr},
    {4099, "Color", nullptr, "0:Normal,256:High,512:Low", nullptr},
    {4100, "Tone", nullptr, "0:Normal,256:High,512:Low", nullptr},
    {4112, "FlashMode", nullptr, "0:Auto,1:On,2:Off,3:Red-eye reduction", nullptr},
    {4113, "FlashStrength", nullptr, "", nullptr},
    {4128, "Macro", nullptr, "0:Off,1:On", nullptr},
    {4129, "Focusmode", nullptr, "0:Auto Focus,1:Manual Focus", nullptr},
    {4144, "SlowSync", nullptr, "0:Off,1:On", nullptr},
    {4145, "PictureMode", nullptr,
     "0:Auto,1:Portrait scene,2:Landscape scene,4:Sports scene,5:Night scene,6:Program AE,"
     "256:Aperture prior AE,512:Shutter prior AE,768:Manual exposure",
     nullptr},
    {4146, "Skip", nullptr, "", nullptr},
    {4352, "ContTake/Bracket", nullptr, "0:Off,1:On", nullptr},
    {4608, "Skip", nullptr, "", nullptr},
    {4864, "BlurWarning", nullptr, "0:No blur warning,1:Blur warning", nullptr},
    {4865, "FocusWarning", nullptr, "0:Auto Focus good,1:Out of focus", nullptr},
    {4866, "AEWarning", nullptr, "0:AE good,1:Over exposure", nullptr},
};

// Serves emSeiko. The lower-case "skip" works like "Skip" because the walk compares the name in
// upper case.
const TTagEntry kEpson1[] = {
    {512, "Special Mode", nullptr, "", nullptr}, {513, "JpegQuality", nullptr, "", nullptr},
    {514, "Macro", nullptr, "", nullptr},        {515, "Skip", nullptr, "", nullptr},
    {516, "DigiZoom", nullptr, "", nullptr},     {521, "CameraID", nullptr, "", nullptr},
    {522, "Comments", nullptr, "", nullptr},     {523, "Width", nullptr, "", nullptr},
    {524, "Height", nullptr, "", nullptr},       {525, "SoftRelease", nullptr, "", nullptr},
    {768, "??", nullptr, "", nullptr},           {3840, "skip", nullptr, "", nullptr},
};

// Serves emSanjo. Unlike the other dialects' tables with a row 3840, this one keeps that entry,
// and when it holds more than ten unsigned bytes FormatNumber shows it as "Binary object".
const TTagEntry kSanyo1[] = {
    {512, "Special Mode", nullptr, "", nullptr}, {513, "JpegQuality", nullptr, "", nullptr},
    {514, "Macro", nullptr, "", nullptr},        {515, "Skip", nullptr, "", nullptr},
    {516, "DigiZoom", nullptr, "", nullptr},     {3840, "DataDump", nullptr, "", nullptr},
};

const TTagEntry kMinolta[] = {
    {0, "ModelID", nullptr, "", nullptr},
    {3584, "PIMdata", nullptr, "", nullptr},
};

// The row count is taken from the array's type, so adding a row needs no second edit. Only a
// pointer to the rows is kept, so the array must have static lifetime.
template <size_t N> constexpr TMakerTable Table(const TTagEntry (&aRows)[N])
{
  return {aRows, int(N)};
}

struct TCodeText {
  int Code;
  const char *Text;
};

// The first row with the code wins. Callers pass the text they already have as aOther, so an
// unlisted code stays visible instead of turning into an empty value.
template <size_t N> QString CodeText(int aCode, const TCodeText (&aList)[N], const QString &aOther)
{
  for (const TCodeText &c : aList)
    if (c.Code == aCode)
      return QString::fromLatin1(c.Text);
  return aOther;
}

// Texts one-to-one, for the text-valued Nikon entries.
template <size_t N> QString Replace(const QString &aText, const std::pair<const char *, const char *> (&aList)[N])
{
  // The comparison is exact and case-sensitive: "AF-S" is replaced, "af-s" is not.
  for (const auto &p : aList)
    if (aText == QLatin1String(p.first))
      return QString::fromLatin1(p.second);
  return aText;
}

} // namespace

// These need the extern declarations of the header, since a const at namespace scope would
// otherwise be private to this source file. The row arrays themselves stay hidden and are reached
// through Rows.
const TMakerTable Nikon1Table = Table(kNikon1), Nikon2Table = Table(kNikon2), Olympus1Table = Table(kOlympus1),
                  Casio1Table = Table(kCasio1), Fuji1Table = Table(kFuji1), Epson1Table = Table(kEpson1),
                  Sanyo1Table = Table(kSanyo1), MinoltaTable = Table(kMinolta);

// The pointer refers to a static object and is never to be freed. On null, LookupMakerTagData
// falls back to a name made from the tag number. Two dialects go by another name than their table:
// emSeiko uses the Epson rows and emSanjo the Sanyo rows.
const TMakerTable *MakerTableOf(TExifMaker aMaker)
{
  switch (aMaker) {
  case emNikon1: return &Nikon1Table;
  case emNikon2: return &Nikon2Table;
  case emOlympus: return &Olympus1Table;
  case emCasio: return &Casio1Table;
  case emFujiFilm: return &Fuji1Table;
  case emSeiko: return &Epson1Table;
  case emSanjo: return &Sanyo1Table;
  default: return nullptr;
  }
}

// Looks up one code in a list of "code:text" entries. With "1:Color,2:Monochrome" and "2" the key
// ",2:" is found at 8, the text starts at 11, the next comma is at 21, and the ten characters
// between are "Monochrome".
QString DecodeField(const QString &aOptions, const QString &aIndex)
{
  if (aOptions.isEmpty())
    return QString();
  // The added commas let the first and last entries match like those in the middle. The comma in
  // front of the key keeps code 1 from matching the tail of "11:Weak".
  const QString list = ',' + aOptions + ',';
  const QString key = ',' + aIndex.trimmed() + ':';
  const qsizetype at = list.indexOf(key);
  // An unlisted code comes back as its own trimmed text, so the user still sees the number.
  if (at < 0)
    return aIndex.trimmed();
  const qsizetype from = at + key.size();
  // The comma appended to the list guarantees that an end is found for the last entry too. It also
  // means a text in a code list cannot contain a comma itself.
  return list.mid(from, list.indexOf(',', from) - from);
}

// Formats the single value at the start of aBuffer; FormatNumber moves the view on by one element
// for each call. Bytes missing at the end of the data count as 0 instead of failing.
QString FormatExifNumber(TByteView aBuffer, TEXIFRawDataType aExifDataFormat, bool aMotorolaOrder)
{
  switch (aExifDataFormat) {
  case erdfUByte:
  case erdfSByte: return QString::number(aBuffer.U8(0).value_or(0));
  case erdfUShort:
  case erdfSShort: return QString::number(aBuffer.U16(0, aMotorolaOrder).value_or(0));
  case erdfULong: return QString::number(aBuffer.U32(0, aMotorolaOrder).value_or(0));
  // The cast restores the sign: the bits FFFFFFFF print as -1 here, but as 4294967295 for
  // erdfULong.
  case erdfSLong: return QString::number(int32_t(aBuffer.U32(0, aMotorolaOrder).value_or(0)));
  case erdfURational:
  case erdfSRational:
    // The fraction is kept as text and not divided out, because the Nikon formatters compare it
    // with forms such as "1/0" and "0/100", and RationalToFloat splits it at the slash again. The
    // denominator follows the numerator four bytes on.
    return QString::number(int32_t(aBuffer.U32(0, aMotorolaOrder).value_or(0))) + "/"
           + QString::number(int32_t(aBuffer.U32(4, aMotorolaOrder).value_or(0)));
  default: return "?";
  }
}

// Turns a fraction such as "280/10" into 28.0. A missing slash, a part that is no whole number and
// a zero denominator all give 0, so a plain "28" gives 0 as well.
double RationalToFloat(const QString &aInput)
{
  const qsizetype slash = aInput.indexOf('/');
  if (slash < 0)
    return 0;
  bool okN = false, okD = false;
  const qlonglong n = aInput.left(slash).trimmed().toLongLong(&okN);
  const qlonglong d = aInput.mid(slash + 1).trimmed().toLongLong(&okD);
  return okN && okD && d != 0 ? double(n) / double(d) : 0.0;
}

// Called by FormatAndAddMakerTag once ValueString holds the formatted value, including code-list
// texts. It leaves aTag unchanged, and the caller stores the returned text in ValueString.
QString ExifFormat_Nikon1TableTags(TTIFFTag &aTag)
{
  static const TCodeText quality[] = {
      {1, "VGA Basic - 640x480 (1/16)"},     {2, "VGA Normal - 640x480 (1/8)"},     {3, "VGA Fine - 640x480 (1/4)"},
      {4, "XGA Basic - 1024x768 (1/16)"},    {5, "XGA Normal - 1024x768 (1/8)"},    {6, "XGA Fine - 1024x768 (1/4)"},
      {7, "XGA Basic - 1024x768 (1/16)"},    {8, "XGA Normal - 1024x768 (1/8)"},    {9, "XGA Fine - 1024x768 (1/4)"},
      {10, "UVGA Basic - 1600x1200 (1/16)"}, {11, "UVGA Normal - 1600x1200 (1/8)"}, {12, "UVGA Fine - 1600x1200 (1/4)"},
      {20, "UVGA Hi - 1600x1200 (1/1)"}};
  const QString &text = aTag.ValueString;
  switch (aTag.TagNo) {
  // Fixed text, whatever bytes the entry holds.
  case 2: return "0100";
  case 3: {
    bool ok = false;
    const int v = text.toInt(&ok);
    // No quality row has the code -1, so a text that is not a single whole number, such as "3, 4",
    // falls through to itself.
    return CodeText(ok ? v : -1, quality, text);
  }
  // The fraction with a zero denominator stands for infinity; it has to be caught as text, since
  // RationalToFloat would make it 0.
  case 8: return text == "1/0" ? "Infinite" : text;
  case 10: return text == "0/100" ? "No digital zoom" : text;
  default: return text;
  }
}

// Works like the Nikon1 formatter, but tags 1 and 136 are judged by their raw bytes because the
// formatted text is not a reliable key for them.
QString ExifFormat_Nikon2TableTags(TTIFFTag &aTag)
{
  static const std::pair<const char *, const char *> colorMode[] = {{"COLOR", "Color"}, {"B&W", "Black and white"}};
  static const std::pair<const char *, const char *> focusMode[] = {{"AF-S", "Single autofocus (AF-S)"},
                                                                    {"AF-C", "Continuous autofocus (AF-C)"}};
  static const std::pair<const char *, const char *> colorSpace[] = {
      {"MODE1", "Mode I (sRGB)"},
      {"MODE2", "Mode II (Adobe RGB)"},
      {"MODE3", "Mode III (sRGB - Stronger Green & Blue)"}};
  static const TCodeText focusArea[] = {{0, "Center"}, {1, "Top"}, {2, "Bottom"}, {3, "Left"}, {4, "Right"}};
  const QString &text = aTag.ValueString;
  switch (aTag.TagNo) {
  case 1:
    // The length 4 must be given: the literal begins with a zero byte, and without a length
    // QByteArray would stop there and be empty.
    if (aTag.RawData == QByteArray("\0\1\0\0", 4))
      return "0100";
    return aTag.RawData == QByteArray("\0\2\0\0", 4) ? "0200" : text;
  case 2:
    // The entry arrives as two numbers joined by FormatNumber; a pair of zeros carries no speed
    // and gives an empty text.
    if (text == "0, 0")
      return QString();
    return text.startsWith("0,") ? "ISO " + text.mid(2) : text;
  case 3: return Replace(text, colorMode);
  case 4:
  case 5:
  case 6:
  case 8:
  case 15:
  case 128:
  case 129:
  case 130:
  case 134:
  case 149: return TitleCase(text);
  case 7: return Replace(text, focusMode);
  case 9: return text == "NEW_TTL" ? "New TTL" : text;
  case 133: return text == "0/0" ? "Off" : text;
  // The second of the four bytes is the code. As unsigned bytes, 0, 3, 0, 0 arrive as "Center,
  // Left, Center, Center" from the row's code list and become "Left" here. The size test must come
  // before the index.
  case 136: return aTag.RawData.size() == 4 ? CodeText(uint8_t(aTag.RawData[1]), focusArea, text) : text;
  case 141: return Replace(text, colorSpace);
  default: return text;
  }
}

// Rewrites four fractions in place: "280/10, 1050/10, 35/10, 45/10" becomes "28.0-105.0(mm)
// F3.5-F4.5". The result must stay free of '=', or FormatAndAddMakerTag would split it into
// separate tags.
void FormatNikonLensInformation(TTIFFTag &aTag)
{
  // The separator has to match the one FormatNumber joins with.
  const QStringList parts = aTag.ValueString.split(", ");
  double v[4] = {0, 0, 0, 0};
  // Missing parts keep the value 0 and parts after the fourth are ignored, so an entry of
  // unexpected length still gives a text.
  for (int i = 0; i < 4 && i < parts.size(); ++i)
    v[i] = RationalToFloat(parts[i]);
  const auto one = [](double d) { return FormatFloatPattern(d, "0.0"); };
  aTag.ValueString = one(v[0]) + "-" + one(v[1]) + "(mm)  F" + one(v[2]) + "-F" + one(v[3]);
}
