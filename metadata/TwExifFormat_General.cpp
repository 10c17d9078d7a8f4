// The EXIF dictionary (IFD0, EXIF and interoperability directories) and its
// value formatters.

#include "metadata/ExifUtils.h"
#include "metadata/MetaFormat.h"
#include "metadata/TwExifFormat_Tag.h"

#include <QStringList>
#include <cmath>

// Names the EXIF and TIFF tags and turns their decoded values into readable text. ExifTagTable
// ties a tag number to a name and, where the plain value is not enough, to a formatter; each
// formatter reads the fields already decoded into the TTIFFTag, or its raw bytes, and writes
// ValueString. Coded tags go through FormatCode and a list, fractions through URational or
// SRational once the denominator has been checked, and the rest have code of their own. A
// formatter that cannot make sense of a value often leaves ValueString as it was. The TGPSData
// argument is unused here and is there for the signature shared with the GPS formatters.
QString WindowsCommentText(const QByteArray &aRaw);

namespace {

// One row of a code list. Rows may stand in any order and leave gaps, since FormatCode compares
// each code in turn; the text is read as UTF-8.
struct TCodeText {
  int64_t Code;
  const char *Text;
};

// Code lists: the text of ValueInteger, "Unknown (n)" for codes not listed.
template <size_t N> void FormatCode(TTIFFTag &aTag, const TCodeText (&aList)[N], bool aUnknownText = true)
{
  // Stops at the first match, so a code must appear only once in its list.
  for (const TCodeText &c : aList)
    if (c.Code == aTag.ValueInteger) {
      // UTF-8 is needed for the degree signs in the orientation texts.
      aTag.ValueString = QString::fromUtf8(c.Text);
      return;
    }
  // With aUnknownText true, an orientation of 9 shows as "Unknown (9)". With false, ValueString is
  // left exactly as it came in.
  if (aUnknownText)
    aTag.ValueString = "Unknown (" + QString::number(aTag.ValueInteger) + ")";
}

// The eight codes are all the combinations of three bits: 1 for reduced resolution, 2 for a page
// of several, 4 for a transparency mask. So 5 is 4 + 1, a mask of a reduced image, and no code
// from 0 to 7 is missing.
const TCodeText kSubFileType[] = {{0, "Full-resolution image"},
                                  {1, "Reduced-resolution image"},
                                  {2, "Single page of multi-page image"},
                                  {3, "Single page of multi-page reduced-resolution image"},
                                  {4, "Transparency mask"},
                                  {5, "Transparency mask of reduced-resolution image"},
                                  {6, "Transparency mask of multi-page image"},
                                  {7, "Transparency mask of reduced-resolution multi-page image"}};
// Sparse by nature: low numbers first, then scattered high ones. A scheme that is not listed still
// shows its number, for example "Unknown (10)", so the reader can look it up.
const TCodeText kCompression[] = {{1, "Uncompressed"},
                                  {2, "CCITT Group 3 1D (modified Huffman)"},
                                  {3, "T4/CCITT group 3 fax"},
                                  {4, "T6/CCITT group 4 fax"},
                                  {5, "LZW"},
                                  {6, "JPEG (old-style)"},
                                  {7, "JPEG"},
                                  {8, "Adobe deflate"},
                                  {9, "JBIG black and white"},
                                  {32766, "Next"},
                                  {32771, "CCIRLEW"},
                                  {32773, "PackBits"},
                                  {32809, "Thunderscan"},
                                  {32895, "IT8CTPAD"},
                                  {32896, "IT8LW"},
                                  {32897, "IT8MP"},
                                  {32898, "IT8BL"},
                                  {32908, "PixarFilm"},
                                  {32909, "PixalLog"},
                                  {32946, "Deflate"},
                                  {32947, "DCS"},
                                  {34661, "JBIG"},
                                  {34676, "SGILog"},
                                  {34677, "SGILog24"},
                                  {34712, "JPEG 2000"},
                                  {34713, "Nikon NEF compressed"}};
// The one list used with aUnknownText false. Code 7 is not in it, so a 7 gets no text from here.
const TCodeText kPhotometric[] = {{0, "Monochrome (white is zero)"},
                                  {1, "Monochrome (black is zero)"},
                                  {2, "RGB"},
                                  {3, "RGB palette"},
                                  {4, "Transparency mask"},
                                  {5, "CMYK"},
                                  {6, "YCbCr"},
                                  {8, "CIE lab"},
                                  {9, "ICC lab"},
                                  {10, "ITU lab"},
                                  {32803, "Color filter array"},
                                  {32844, "Pixar LogL"},
                                  {32845, "Pixar LogLuv"},
                                  {32892, "Linear Raw"}};
// Codes 5 to 8 include a quarter turn, so width and height change places when the picture is shown
// upright; 2, 4, 5 and 7 are mirrored.
const TCodeText kOrientation[] = {{1, "Normal"},
                                  {2, "Flip horizontal"},
                                  {3, "Rotated 180°"},
                                  {4, "Flip vertical"},
                                  {5, "Flip horizontal and rotated counter clockwise 90°"},
                                  {6, "Counter clockwise 90°"},
                                  {7, "Flip horizontal and rotated clockwise 90°"},
                                  {8, "Clockwise 90°"}};
const TCodeText kPlanar[] = {{1, "Chunky format"}, {2, "Planar format"}};
// Shared by three rows of the tag table: the image resolution unit and both numbers of the focal
// plane resolution unit. A change here shows in all of them.
const TCodeText kResolutionUnit[] = {{1, "None"}, {2, "Inch"}, {3, "Centimeter"}};
const TCodeText kPredictor[] = {{1, "None"}, {2, "Horizontal differencing"}};
const TCodeText kYCbCrPositioning[] = {{1, "Centered"}, {2, "Co-sited"}};
const TCodeText kExposureProgram[] = {{0, "Unidentified"},
                                      {1, "Manual"},
                                      {2, "Program normal"},
                                      {3, "Aperture priority"},
                                      {4, "Shutter speed priority"},
                                      {5, "Creative (slow speed)"},
                                      {6, "Action (high speed)"},
                                      {7, "Portrait"},
                                      {8, "Landscape"}};
// Code 0 shows as plain "Unknown" because it is listed; an unlisted code such as 7 shows as
// "Unknown (7)", so the two cases stay distinguishable.
const TCodeText kMeteringMode[] = {{0, "Unknown"}, {1, "Average"},    {2, "Center-weighted average"},
                                   {3, "Spot"},    {4, "Multi-spot"}, {5, "Multi-segment"},
                                   {6, "Partial"}, {255, "Other"}};
// Codes 5 to 8 and 16 are absent and show as "Unknown (n)", while 255 is a listed "Other".
const TCodeText kLightSource[] = {{0, "Unknown"},
                                  {1, "Daylight"},
                                  {2, "Fluorescent"},
                                  {3, "Tungsten (incandescent light)"},
                                  {4, "Flash"},
                                  {9, "Fine weather"},
                                  {10, "Cloudy weather"},
                                  {11, "Shade"},
                                  {12, "Daylight fluorescent (D 5700-7100K)"},
                                  {13, "Day white fluorescent (N 4600-5400K)"},
                                  {14, "Cool white fluorescent (W 3900-4500K)"},
                                  {15, "White fluorescent (WW 3200-3700K)"},
                                  {17, "Standard light A"},
                                  {18, "Standard light B"},
                                  {19, "Standard light C"},
                                  {20, "D55"},
                                  {21, "D65"},
                                  {22, "D75"},
                                  {23, "D50"},
                                  {24, "ISO studio tungsten"},
                                  {255, "Other"}};
// The EXIF standard defines 1 and 65535; the list accepts 0 and 2 as well, so these get a name
// instead of "Unknown (n)".
const TCodeText kColorSpace[] = {{0, "sBW"}, {1, "sRGB"}, {2, "Adobe RGB"}, {65535, "Uncalibrated"}};
const TCodeText kSensingMethod[] = {{0, "Unknown"},
                                    {1, "Monochrome area"},
                                    {2, "One-chip color area"},
                                    {3, "Two-chip color area"},
                                    {4, "Three-chip color area"},
                                    {5, "Color sequential area"},
                                    {6, "Monochrome linear"},
                                    {7, "Trilinear"},
                                    {8, "Color sequential linear"}};
const TCodeText kCustomRendered[] = {{0, "Normal process"}, {1, "Custom process"}};
const TCodeText kExposureMode[] = {{0, "Auto"}, {1, "Manual"}, {2, "Auto bracket"}};
const TCodeText kWhiteBalance[] = {{0, "Auto"}, {1, "Manual"}};
const TCodeText kSceneCaptureType[] = {{0, "Standard"}, {1, "Landscape"}, {2, "Portrait"}, {3, "Night scene"}};
const TCodeText kGainControl[] = {
    {0, "None"}, {1, "Low gain Up"}, {2, "High gain Up"}, {3, "Low gain Down"}, {4, "High gain Down"}};
// Serves contrast, saturation and sharpness alike. Wording meant for just one of them needs a list
// of its own.
const TCodeText kNormalLowHigh[] = {{0, "Normal"}, {1, "Low"}, {2, "High"}};
const TCodeText kSubjectDistanceRange[] = {{0, "Unknown"}, {1, "Macro"}, {2, "Close"}, {3, "Distant"}};

// The tag table holds plain function pointers, which cannot carry a list as an argument, so each
// list gets a small function of its own. The list must be an array and not a pointer, because
// FormatCode deduces its length. The default for unlisted codes applies, which is why the
// photometric formatter is written by hand.
#define CODE_FORMATTER(Name, List)                                                                                     \
  void Name(TTIFFTag &aTag, TGPSData &)                                                                                \
  {                                                                                                                    \
    FormatCode(aTag, List);                                                                                            \
  }

// A new coded tag takes three steps: a list above, a line here, and the function's name in its
// ExifTagTable row. Without the last step the formatter is never reached through the table.
CODE_FORMATTER(ExifFormat_SubFileType, kSubFileType)
CODE_FORMATTER(ExifFormat_Compression, kCompression)
CODE_FORMATTER(ExifFormat_Orientation, kOrientation)
CODE_FORMATTER(ExifFormat_PlanarConfiguration, kPlanar)
CODE_FORMATTER(ExifFormat_ResolutionUnit, kResolutionUnit)
CODE_FORMATTER(ExifFormat_Predictor, kPredictor)
CODE_FORMATTER(ExifFormat_YCbCrPositioning, kYCbCrPositioning)
CODE_FORMATTER(ExifFormat_ExposureProgram, kExposureProgram)
CODE_FORMATTER(ExifFormat_MeteringMode, kMeteringMode)
CODE_FORMATTER(ExifFormat_LightSource, kLightSource)
CODE_FORMATTER(ExifFormat_ColorSpace, kColorSpace)
CODE_FORMATTER(ExifFormat_SensingMethod, kSensingMethod)
CODE_FORMATTER(ExifFormat_CustomRendered, kCustomRendered)
CODE_FORMATTER(ExifFormat_ExposureMode, kExposureMode)
CODE_FORMATTER(ExifFormat_WhiteBalance, kWhiteBalance)
CODE_FORMATTER(ExifFormat_SceneCaptureType, kSceneCaptureType)
CODE_FORMATTER(ExifFormat_GainControl, kGainControl)
CODE_FORMATTER(ExifFormat_Contrast, kNormalLowHigh)
CODE_FORMATTER(ExifFormat_Saturation, kNormalLowHigh)
CODE_FORMATTER(ExifFormat_Sharpness, kNormalLowHigh)
CODE_FORMATTER(ExifFormat_SubjectDistanceRange, kSubjectDistanceRange)

// An unknown interpretation leaves the number to the fallback.
void ExifFormat_PhotometricInterpretation(TTIFFTag &aTag, TGPSData &)
{
  FormatCode(aTag, kPhotometric, false);
}

// The caller must have ruled out a zero denominator. The cast comes before the division, since 28
// / 10 in integers would give 2 instead of 2.8.
double URational(const TTIFFTag &aTag)
{
  return double(aTag.ValueUNumerator) / aTag.ValueUDenominator;
}
// The signed counterpart, for values that may be negative; the same check on the denominator is
// the caller's duty.
double SRational(const TTIFFTag &aTag)
{
  return double(aTag.ValueSNumerator) / aTag.ValueSDenominator;
}

// Prints a stored unit fraction as it stands and leaves other times to ExposureTimeText. With a
// zero denominator the text is not touched.
void ExifFormat_ExposureTime(TTIFFTag &aTag, TGPSData &)
{
  if (aTag.ValueUDenominator == 0)
    return;
  const double v = URational(aTag);
  // 1/125 is shown with its own denominator, so no rounding can turn it into a neighbouring speed.
  // The limit of 0.25 means a denominator of 4 or more; 1/2 and 1/3 take the other branch, as does
  // 10/1250, whose numerator is not 1.
  if (aTag.ValueUNumerator == 1 && v <= 0.25)
    aTag.ValueString = "1/" + QString::number(aTag.ValueUDenominator) + " s";
  else
    aTag.ValueString = ExposureTimeText(v, "0.##") + " s";
}

// The stored value is already the f-number, so 28/10 gives "F2.8". ApertureValue and
// MaxApertureValue hold APEX values instead and need ExifFormat_Aperature.
void ExifFormat_FNumber(TTIFFTag &aTag, TGPSData &)
{
  if (aTag.ValueUDenominator)
    aTag.ValueString = "F" + FormatFloatPattern(URational(aTag), "0.##");
}

// A stored 5/2 shows as "2.5 bits/pixel"; a zero denominator leaves the text alone.
void ExifFormat_CompressedBitsPerPixel(TTIFFTag &aTag, TGPSData &)
{
  if (aTag.ValueUDenominator)
    aTag.ValueString = FormatFloatPattern(URational(aTag), "0.##") + " bits/pixel";
}

// The value is an APEX number, the negative power of two of the time: 7 gives 1/128 s and -1 gives
// 2 s. Thus a larger value means a shorter time.
void ExifFormat_ShutterSpeed(TTIFFTag &aTag, TGPSData &)
{
  // Stricter than the other formatters: a negative denominator is turned away as well as zero.
  if (aTag.ValueSDenominator <= 0)
    return;
  const double t = 1 / std::pow(2.0, SRational(aTag));
  // Extreme values leave the range of a double at either end. At 2000 the power is infinite and t
  // becomes 0; at -2000 the power is 0 and t becomes infinite. Both show as "Error". Of the
  // remaining branches, the limit 0.25001 leaves room for rounding, so a value of 1.99998, which
  // gives 0.2500035, still counts as a quarter second.
  if (!std::isfinite(t) || t <= 0)
    aTag.ValueString = "Error";
  else if (t > 1)
    aTag.ValueString = FormatFloatGeneral(t, 4) + " sec";
  else if (t <= 0.25001)
    aTag.ValueString = " " + ExposureTimeText(t, "0.##") + " sec";
  else // as the exposure time shows it
    aTag.ValueString = ExposureTimeText(t, "0.##") + " sec";
}

// Signed, since a dark scene gives a negative brightness.
void ExifFormat_Brightness(TTIFFTag &aTag, TGPSData &)
{
  // Tested before the denominator, so this marker shows as "Unknown" even when the denominator is
  // 0.
  if (aTag.ValueSNumerator == -2147483647)
    aTag.ValueString = "Unknown";
  else if (aTag.ValueSDenominator != 0)
    aTag.ValueString = FormatFloatPattern(SRational(aTag), "0.##") + " EV";
}

// Always shows a sign: 1/3 gives "+0.33 EV", -2/3 gives "-0.67 EV" and zero gives "+0 EV".
void ExifFormat_ExposureBias(TTIFFTag &aTag, TGPSData &)
{
  if (aTag.ValueSDenominator == 0)
    return;
  const double v = SRational(aTag);
  // Only the plus has to be added by hand; a negative number brings its own minus.
  aTag.ValueString = (v >= 0 ? "+" : "") + FormatFloatPattern(v, "0.##") + " EV";
}

// The numerator alone decides the two special cases, and both are tested before the denominator,
// so 0/0 shows as "Unknown" and not as an empty value. Otherwise 250/100 gives "2.50 m", always
// with two decimals.
void ExifFormat_SubjectDistance(TTIFFTag &aTag, TGPSData &)
{
  // The largest unsigned 32-bit number. Without this test it would be divided like a normal
  // distance and show as an absurd number of metres.
  if (aTag.ValueUNumerator == 4294967295u)
    aTag.ValueString = "Infinity";
  else if (aTag.ValueUNumerator == 0)
    aTag.ValueString = "Unknown";
  else if (aTag.ValueUDenominator)
    aTag.ValueString = FormatFloatPattern(URational(aTag), "0.00") + " m";
}

// Works on the true focal length, stored as a fraction; the 35 mm equivalent is a whole number and
// has its own formatter.
void ExifFormat_FocalLength(TTIFFTag &aTag, TGPSData &)
{
  if (aTag.ValueUDenominator)
    aTag.ValueString = FormatFloatPattern(URational(aTag), "0.##") + " mm";
}

// Despite its name it serves both axes, each under two tag numbers, so four table rows depend on
// it. It shows six significant digits without a unit, because the unit is a tag of its own.
void ExifFormat_FocalPlaneXRes(TTIFFTag &aTag, TGPSData &)
{
  if (aTag.ValueUDenominator)
    aTag.ValueString = FormatFloatGeneral(URational(aTag), 6);
}

// A zero numerator means that no digital zoom was used and is tested first, so it holds for 0/0
// too. Otherwise 3/2 gives "1.5x"; the x is part of the pattern.
void ExifFormat_DigitalZoomRatio(TTIFFTag &aTag, TGPSData &)
{
  if (aTag.ValueUNumerator == 0)
    aTag.ValueString = "Not used";
  else if (aTag.ValueUDenominator)
    aTag.ValueString = FormatFloatPattern(URational(aTag), "0.##x");
}

// Has no special case for zero, which shows as "0 mm".
void ExifFormat_FocalLength35mm(TTIFFTag &aTag, TGPSData &)
{
  aTag.ValueString = QString::number(aTag.ValueInteger) + " mm";
}

void ExifFormat_ISOSpeedRating(TTIFFTag &aTag, TGPSData &)
{
  aTag.ValueString = "ISO " + QString::number(aTag.ValueInteger);
}

// Puts the stored text in place first and replaces it only when it parses, so a date that cannot
// be read stays visible as it was written.
void ExifFormat_DateTime(TTIFFTag &aTag, TGPSData &)
{
  // Set whether or not the text parses, so the tag is always of the date type.
  aTag.SortType = estDateTime;
  const QByteArray text = TrimBytes(aTag.RawData);
  aTag.ValueString = AnsiToString(text);
  double value = 0;
  // ValueDateTime and the text change together, and only here; a failed parse leaves ValueDateTime
  // as it came in.
  if (TryEXIFDateTimeToDateTime(text, value)) {
    aTag.ValueDateTime = value;
    aTag.ValueString = FormatDateTimeValue(value);
  }
}

// The version is stored as four digits without a dot: "0230" becomes 230, then 2.3, and "0221"
// becomes 2.21.
void ExifFormat_EXIFVersion(TTIFFTag &aTag, TGPSData &)
{
  // toInt gives 0 for text that is not a number, so such a tag ends up as version 0 rather than
  // failing.
  aTag.ValueInteger = TrimBytes(aTag.RawData).toInt();
  aTag.ValueFloat = aTag.ValueInteger / 100.0;
  // The pattern keeps at least one decimal, so "0200" reads "2.0" and not "2".
  aTag.ValueString = FormatFloatPattern(aTag.ValueFloat, "0.0#");
}

// Recognises two channel orders by their exact four bytes; with any other order ValueString is
// left alone.
void ExifFormat_ComponentsConfiguration(TTIFFTag &aTag, TGPSData &)
{
  // The length has to be given because the pattern ends in a zero byte, at which a plain C string
  // would stop, leaving three bytes that never equal the four stored.
  if (aTag.RawData == QByteArray("\x01\x02\x03\x00", 4))
    aTag.ValueString = "YCbCr";
  else if (aTag.RawData == QByteArray("\x04\x05\x06\x00", 4))
    aTag.ValueString = "Red/Green/Blue";
}

// Matches only a value of exactly one byte, 3. Other bytes, empty data and longer data all show as
// "Undefined".
void ExifFormat_FileSource(TTIFFTag &aTag, TGPSData &)
{
  aTag.ValueString = aTag.RawData == QByteArray(1, '\x03') ? "Digital Still Camera" : "Undefined";
}

// Works like the file source: the data must be the single byte 1, a byte and not the digit "1".
void ExifFormat_SceneType(TTIFFTag &aTag, TGPSData &)
{
  aTag.ValueString = aTag.RawData == QByteArray(1, '\x01') ? "Directly Photographed" : "Undefined";
}

// The number of components tells the shape: two for a point, three for a circle, four for a
// rectangle. The numbers are read from the raw bytes because ValueInteger is a single number.
void ExifFormat_SubjectArea(TTIFFTag &aTag, TGPSData &)
{
  const TByteView raw(aTag.RawData);
  QStringList v;
  // The limit of four holds whatever count the file claims, so a huge count can neither run long
  // nor fill the list.
  for (uint32_t i = 0; i < aTag.ComponentCount && i < 4; ++i)
    v << QString::number(raw.U16(2 * i, aTag.TiffHeader.MotorolaOrder).value_or(0));
  // Switches on the claimed count, not on the numbers found. If the data is shorter than the count
  // says, the missing numbers show as 0; a count of 1 or of more than 4 has no shape and shows as
  // "Unknown".
  switch (aTag.ComponentCount) {
  case 2: aTag.ValueString = "Coordenates x, y = " + v.join(", "); break;
  case 3: aTag.ValueString = "Circle x, y, diameter = " + v.join(", "); break;
  case 4: aTag.ValueString = "Rectangle x, y, width, height = " + v.join(", "); break;
  default: aTag.ValueString = "Unknown (" + QString::number(aTag.ValueInteger) + ")"; break;
  }
}

// Shows only the size; the contents are not looked at here.
void ExifFormat_MakerNote(TTIFFTag &aTag, TGPSData &)
{
  aTag.ValueString = "Size: " + QString::number(aTag.DataByteCount) + " bytes";
}

// A fixed text stands in for the data, whose bytes would be unreadable if shown as they are.
void ExifFormat_IPTCNAA(TTIFFTag &aTag, TGPSData &)
{
  aTag.ValueString = "Binary object";
}

void ExifFormat_WindowsComment(TTIFFTag &aTag, TGPSData &)
{
  aTag.ValueString = WindowsCommentText(aTag.RawData);
}

// The value packs several answers: bit 0 whether the flash fired, bits 1 and 2 the return light,
// bits 3 and 4 the mode, bit 5 that there is no flash, bit 6 red-eye reduction. 89 is 64 + 16 + 8
// + 1 and reads "Fired, auto mode, red-eye reduction".
void ExifFormat_Flash(TTIFFTag &aTag, TGPSData &)
{
  const int64_t v = aTag.ValueInteger;
  QString text = v & 1 ? "Fired" : "No flash";
  // The test for both bits must come first, since a 6 would also pass the test for 4 and read as
  // "not detected". Bit 1 on its own adds nothing.
  if ((v & 6) == 6)
    text += ", strobe return light detected";
  else if (v & 4)
    text += ", strobe return light not detected";
  // Again both bits before either one: 24 is auto mode, 16 alone is suppression and 8 alone is
  // forced firing. Testing 16 first would turn auto mode into suppression.
  if ((v & 24) == 24)
    text += ", auto mode";
  else if (v & 16)
    text += ", compulsory flash suppression";
  else if (v & 8)
    text += ", compulsory flash firing";
  // Independent of the mode above, so it adds to the text instead of replacing it: 32 alone reads
  // "No flash, no flash function".
  if (v & 32)
    text += ", no flash function";
  if (v & 64)
    text += ", red-eye reduction";
  aTag.ValueString = text;
}

} // namespace

// Takes an APEX value, not an f-number, and serves both the aperture and the maximum aperture tag.
// It stands outside the unnamed namespace, so other files can use it once they have a declaration;
// renaming it would affect them as well.
void ExifFormat_Aperature(TTIFFTag &aTag, TGPSData &)
{
  if (aTag.ValueUDenominator)
    aTag.ValueString = ApertureText(URational(aTag));
}

// The byte order goes along with the raw bytes because a comment in 16-bit characters cannot be
// read without it.
void ExifFormat_UserComment(TTIFFTag &aTag, TGPSData &)
{
  aTag.ValueString = GetEXIFUserComment(aTag.RawData, aTag.TiffHeader.MotorolaOrder);
}

const TEXIFTableTag ExifTagTable[] = {
    {1, "InteroperabilityIndex", nullptr},
    {2, "InteroperabilityVersion", nullptr},
    {11, "ACDCComment", nullptr},
    {254, "NewSubfileType", nullptr},
    {255, "SubfileType", ExifFormat_SubFileType},
    {256, "ImageWidth", nullptr},
    {257, "ImageLength", nullptr},
    {258, "BitsPerSample", nullptr},
    {259, "Compression", ExifFormat_Compression},
    {262, "PhotometricInterpretation", ExifFormat_PhotometricInterpretation},
    {266, "FillOrder", nullptr},
    {269, "DocumentName", nullptr},
    {270, "ImageDescription", nullptr},
    {271, "Make", nullptr},
    {272, "Model", nullptr},
    {273, "StripOffsets", nullptr},
    {274, "Orientation", ExifFormat_Orientation},
    {277, "SamplesPerPixel", nullptr},
    {278, "RowsPerStrip", nullptr},
    {279, "StripByteCounts", nullptr},
    {280, "MinSampleValue", nullptr},
    {281, "MaxSampleValue", nullptr},
    {282, "XResolution", nullptr},
    {283, "YResolution", nullptr},
    {284, "PlanarConfiguration", ExifFormat_PlanarConfiguration},
    {285, "PageName", nullptr},
    {286, "XPosition", nullptr},
    {287, "YPosition", nullptr},
    {288, "FreeOffsets", nullptr},
    {289, "FreeByteCounts", nullptr},
    {290, "GrayReponseUnit", nullptr},
    {291, "GrayReponseCurve", nullptr},
    {292, "T4Options", nullptr},
    {293, "T6Options", nullptr},
    {296, "ResolutionUnit", ExifFormat_ResolutionUnit},
    {297, "PageNumber", nullptr},
    {301, "TransferFunction", nullptr},
    {305, "Software", nullptr},
    {306, "DateTime", ExifFormat_DateTime},
    {315, "Artist", nullptr},
    {316, "HostComputer", nullptr},
    {317, "Predictor", ExifFormat_Predictor},
    {318, "WhitePoint", nullptr},
    {319, "PrimaryChromaticities", nullptr},
    {320, "ColorMap", nullptr},
    {321, "HalfToneHints", nullptr},
    {322, "TileWidth", nullptr},
    {323, "TileLength", nullptr},
    {324, "TileOffsets", nullptr},
    {325, "TileByteCounts", nullptr},
    {330, "SubIFDs", nullptr},
    {332, "InkSet", nullptr},
    {333, "InkNames", nullptr},
    {334, "NumberOfInks", nullptr},
    {336, "DotRange", nullptr},
    {337, "TargetPrinter", nullptr},
    {338, "ExtraSample", nullptr},
    {339, "SampleFormat", nullptr},
    {340, "SMinSampleValue", nullptr},
    {341, "SMaxSampleValue", nullptr},
    {342, "TransferRange", nullptr},
    {343, "ClipPath", nullptr},
    {344, "XClipPathUnits", nullptr},
    {345, "YClipPathUnits", nullptr},
    {346, "Indexed", nullptr},
    {347, "JPEGTables", nullptr},
    {351, "OPIProxy", nullptr},
    {512, "JPEGProc", nullptr},
    {513, "JPEGInterchangeFormat", nullptr},
    {514, "JPEGInterchangeFormatLength", nullptr},
    {515, "JPEGRestartInterval", nullptr},
    {517, "JPEGLosslessPredictors", nullptr},
    {518, "JPEGPointTransforms", nullptr},
    {519, "JPEGQTables", nullptr},
    {520, "JPEGDCTables", nullptr},
    {521, "JPEGACTables", nullptr},
    {529, "YCbCrCoefficients", nullptr},
    {530, "YCbCrSubSampling", nullptr},
    {531, "YCbCrPositioning", ExifFormat_YCbCrPositioning},
    {532, "ReferenceBlackWhite", nullptr},
    {700, "ExtensibleMetadataPlatform", nullptr},
    {769, "Gamma", nullptr},
    {770, "ICCProfileDescriptor", nullptr},
    {771, "SRGBRenderingIntent", nullptr},
    {772, "ImageTitle", nullptr},
    {4096, "RelatedImageFileFormat", nullptr},
    {4097, "RelatedImageWidth", nullptr},
    {4098, "RelatedImageHeight", nullptr},
    {20481, "ResolutionXUnit", nullptr},
    {20482, "ResolutionYUnit", nullptr},
    {20483, "ResolutionXLengthUnit", nullptr},
    {20484, "ResolutionYLengthUnit", nullptr},
    {20485, "PrintFlags", nullptr},
    {20486, "PrintFlagsVersion", nullptr},
    {20487, "PrintFlagsCrop", nullptr},
    {20488, "PrintFlagsBleedWidth", nullptr},
    {20489, "PrintFlagsBleedWidthScale", nullptr},
    {20490, "HalftoneLPI", nullptr},
    {20491, "HalftoneLPIUnit", nullptr},
    {20492, "HalftoneDegree", nullptr},
    {20493, "HalftoneShape", nullptr},
    {20494, "HalftoneMisc", nullptr},
    {20495, "HalftoneScreen", nullptr},
    {20496, "JPEGQuality", nullptr},
    {20497, "GridSize", nullptr},
    {20498, "ThumbnailFormat", nullptr},
    {20499, "ThumbnailWidth", nullptr},
    {20500, "ThumbnailHeight", nullptr},
    {20501, "ThumbnailColorDepth", nullptr},
    {20502, "ThumbnailPlanes", nullptr},
    {20503, "ThumbnailRawBytes", nullptr},
    {20504, "ThumbnailSize", nullptr},
    {20505, "ThumbnailCompressedSize", nullptr},
    {20506, "ColorTransferFunction", nullptr},
    {20507, "ThumbnailData", nullptr},
    {20512, "ThumbnailImageWidth", nullptr},
    {20513, "ThumbnailImageHeight", nullptr},
    {20514, "ThumbnailBitsPerSample", nullptr},
    {20515, "ThumbnailCompression", nullptr},
    {20516, "ThumbnailPhotometricInterp", nullptr},
    {20517, "ThumbnailImageDescription", nullptr},
    {20518, "ThumbnailEquipMake", nullptr},
    {20519, "ThumbnailEquipModel", nullptr},
    {20520, "ThumbnailStripOffsets", nullptr},
    {20521, "ThumbnailOrientation", nullptr},
    {20522, "ThumbnailSamplesPerPixel", nullptr},
    {20523, "ThumbnailRowsPerStrip", nullptr},
    {20524, "ThumbnailStripBytesCount", nullptr},
    {20525, "ThumbnailResolutionX", nullptr},
    {20526, "ThumbnailResolutionY", nullptr},
    {20527, "ThumbnailPlanarConfig", nullptr},
    {20528, "ThumbnailResolutionUnit", nullptr},
    {20529, "ThumbnailTransferFunction", nullptr},
    {20530, "ThumbnailSoftwareUsed", nullptr},
    {20531, "ThumbnailDateTime", nullptr},
    {20532, "ThumbnailArtist", nullptr},
    {20533, "ThumbnailWhitePoint", nullptr},
    {20534, "ThumbnailPrimaryChromaticities", nullptr},
    {20535, "ThumbnailYCbCrCoefficients", nullptr},
    {20536, "ThumbnailYCbCrSubsampling", nullptr},
    {20537, "ThumbnailYCbCrPositioning", nullptr},
    {20538, "ThumbnailRefBlackWhite", nullptr},
    {20539, "ThumbnailCopyRight", nullptr},
    {20624, "LuminanceTable", nullptr},
    {20625, "ChrominanceTable", nullptr},
    {20736, "FrameDelay", nullptr},
    {20737, "LoopCount", nullptr},
    {20752, "PixelUnit", nullptr},
    {20753, "PixelPerUnitX", nullptr},
    {20754, "PixelPerUnitY", nullptr},
    {20755, "PaletteHistogram", nullptr},
    {32781, "ImageID", nullptr},
    {32995, "Matteing", nullptr},
    {32996, "DataType", nullptr},
    {32997, "ImageDepth", nullptr},
    {32998, "TileDepth", nullptr},
    {33421, "CFARepeatPatternDim", nullptr},
    {33422, "CFAPattern", nullptr},
    {33423, "BatteryLevel", nullptr},
    {33432, "Copyright", nullptr},
    {33434, "ExposureTime", ExifFormat_ExposureTime},
    {33437, "FNumber", ExifFormat_FNumber},
    {33723, "IPTC/NAA", ExifFormat_IPTCNAA},
    {34019, "IT8RasterPadding", nullptr},
    {34021, "IT8ColorTable", nullptr},
    {34377, "ImageResourceInformation", nullptr},
    {34665, "ExifOffset", nullptr},
    {34675, "InterColorProfile", nullptr},
    {34850, "ExposureProgram", ExifFormat_ExposureProgram},
    {34852, "SpectralSensitivity", nullptr},
    {34853, "GPSInfoIFDPointer", nullptr},
    {34855, "ISOSpeedRatings", ExifFormat_ISOSpeedRating},
    {34856, "OECF", nullptr},
    {34857, "Interlace", nullptr},
    {34858, "TimeZoneOffset", nullptr},
    {34859, "SelfTimerMode", nullptr},
    {36864, "ExifVersion", ExifFormat_EXIFVersion},
    {36867, "DateTimeOriginal", ExifFormat_DateTime},
    {36868, "DateTimeDigitized", ExifFormat_DateTime},
    {37121, "ComponentsConfiguration", ExifFormat_ComponentsConfiguration},
    {37122, "CompressedBitsPerPixel", ExifFormat_CompressedBitsPerPixel},
    {37377, "ShutterSpeedValue", ExifFormat_ShutterSpeed},
    {37378, "ApertureValue", ExifFormat_Aperature},
    {37379, "BrightnessValue", ExifFormat_Brightness},
    {37380, "ExposureBiasValue", ExifFormat_ExposureBias},
    {37381, "MaxApertureValue", ExifFormat_Aperature},
    {37382, "SubjectDistance", ExifFormat_SubjectDistance},
    {37383, "MeteringMode", ExifFormat_MeteringMode},
    {37384, "LightSource", ExifFormat_LightSource},
    {37385, "Flash", ExifFormat_Flash},
    {37386, "FocalLength", ExifFormat_FocalLength},
    {37387, "FlashEnergyTiff", nullptr},
    {37388, "SpatialFrequencyResponseTiff", nullptr},
    {37389, "Noise", nullptr},
    {37390, "FocalPlaneXResolutionTiff", ExifFormat_FocalPlaneXRes},
    {37391, "FocalPlaneYResolutionTiff", ExifFormat_FocalPlaneXRes},
    {37392, "FocalPlaneResolutionUnitTiff", ExifFormat_ResolutionUnit},
    {37393, "ImageNumberTiff", nullptr},
    {37394, "SecurityClassificationTiff", nullptr},
    {37395, "ImageHistoryTiff", nullptr},
    {37396, "SubjectArea", ExifFormat_SubjectArea},
    {37397, "ExposureIndexTiff", nullptr},
    {37398, "TIFF/EPStandardID", nullptr},
    {37399, "SensingMethodTiff", nullptr},
    {37439, "StoNits", nullptr},
    {37500, "MakerNote", ExifFormat_MakerNote},
    {37510, "UserComment", ExifFormat_UserComment},
    {37520, "SubSecTime", nullptr},
    {37521, "SubSecTimeOriginal", nullptr},
    {37522, "SubSecTimeDigitized", nullptr},
    {38204, "ImageSourceData", nullptr},
    {40091, "Windows Title", ExifFormat_WindowsComment},
    {40092, "Windows Comments", ExifFormat_WindowsComment},
    {40093, "Windows Author", ExifFormat_WindowsComment},
    {40094, "Windows Keywords", ExifFormat_WindowsComment},
    {40095, "Windows Subject", ExifFormat_WindowsComment},
    {40960, "FlashPixVersion", nullptr},
    {40961, "ColorSpace", ExifFormat_ColorSpace},
    {40962, "ExifImageWidth", nullptr},
    {40963, "ExifImageLength", nullptr},
    {40964, "RelatedSoundFile", nullptr},
    {40965, "InteroperabilityOffset", nullptr},
    {41483, "FlashEnergy", nullptr},
    {41484, "SpatialFrequencyResponse", nullptr},
    {41486, "FocalPlaneXResolution", ExifFormat_FocalPlaneXRes},
    {41487, "FocalPlaneYResolution", ExifFormat_FocalPlaneXRes},
    {41488, "FocalPlaneResolutionUnit", ExifFormat_ResolutionUnit},
    {41489, "ImageNumber", nullptr},
    {41490, "SecurityClassification", nullptr},
    {41491, "ImageHistory", nullptr},
    {41492, "SubjectLocation", nullptr},
    {41493, "ExposureIndex", nullptr},
    {41494, "TIFF/EPStandardID", nullptr},
    {41495, "SensingMethod", ExifFormat_SensingMethod},
    {41728, "FileSource", ExifFormat_FileSource},
    {41729, "SceneType", ExifFormat_SceneType},
    {41730, "Color Filter Array Pattern", nullptr},
    {41985, "CustomRendered", ExifFormat_CustomRendered},
    {41986, "ExposureMode", ExifFormat_ExposureMode},
    {41987, "WhiteBalance", ExifFormat_WhiteBalance},
    {41988, "DigitalZoomRatio", ExifFormat_DigitalZoomRatio},
    {41989, "FocalLength(35mm)", ExifFormat_FocalLength35mm},
    {41990, "SceneCaptureType", ExifFormat_SceneCaptureType},
    {41991, "GainControl", ExifFormat_GainControl},
    {41992, "Contrast", ExifFormat_Contrast},
    {41993, "Saturation", ExifFormat_Saturation},
    {41994, "Sharpness", ExifFormat_Sharpness},
    {41995, "DeviceSettingsDescription", nullptr},
    {41996, "SubjectDistanceRange", ExifFormat_SubjectDistanceRange},
    {42016, "ImageUniqueID", nullptr},
    {0, "Unknown", nullptr},
};
// Taken from the array itself, so it follows added or removed rows. It counts the closing
// "Unknown" row too, so the last real tag is at ExifTagTableCount - 2.
const int ExifTagTableCount = int(std::size(ExifTagTable));
