// The GPS dictionary and its formatters. The latitude and longitude
// references live in the parse's TGPSData, so one file never sees another's.

#include "metadata/ExifUtils.h"
#include "metadata/MetaFormat.h"
#include "metadata/TwExifFormat_Tag.h"

#include <cmath>

namespace {

// Three rationals, unsigned or signed, each 0 when it has no denominator.
void ThreeRationals(const TTIFFTag &aTag, double (&aValues)[3])
{
  const TByteView raw(aTag.RawData);
  for (int i = 0; i < 3; ++i)
    aValues[i] = raw.Contains(uint64_t(i) * 8, 8) ? GetExifFloat(raw.From(uint64_t(i) * 8), aTag) : 0.0;
}

void ExifFormat_GPSVersionID(TTIFFTag &aTag, TGPSData &)
{
  if (aTag.RawData.size() != 4)
    return;
  const auto b = [&](int i) { return int(uint8_t(aTag.RawData[i])); };
  QString text = QString::number(b(0)) + "." + QString::number(b(1));
  if (b(2) || b(3))
    text += "." + QString::number(b(2));
  if (b(3))
    text += "." + QString::number(b(3));
  aTag.ValueString = text;
}

QString RefText(const TTIFFTag &aTag, const char *aA, const char *aAText, const char *aB, const char *aBText)
{
  const QString ref = AsciiValueText(aTag.RawData);
  if (ref == aA)
    return aAText;
  if (ref == aB)
    return aBText;
  return ref;
}

void ExifFormat_GPSLatitudeRef(TTIFFTag &aTag, TGPSData &aGPS)
{
  aTag.ValueString = RefText(aTag, "N", "North", "S", "South");
  aGPS.LatRef = aTag.ValueString;
}

void ExifFormat_GPSLongitudeRef(TTIFFTag &aTag, TGPSData &aGPS)
{
  aTag.ValueString = RefText(aTag, "E", "East", "W", "West");
  aGPS.LonRef = aTag.ValueString;
}

// The side of the globe comes from the reference and the distance from the
// value, signed or not, as other readers take them; a value without a
// reference keeps its own sign.
void ExifFormat_GPSCoordinate(TTIFFTag &aTag, TGPSData &aGPS)
{
  // Some phones store the coordinate as text: it is shown as stored, never
  // read as numbers.
  if (!IsGPSCoordinateValue(aTag))
    return;
  double v[3];
  ThreeRationals(aTag, v);
  aTag.SortType = estFloat;
  const double lSigned = v[0] + v[1] / 60 + v[2] / 3600;
  const double lMagnitude = std::abs(lSigned);
  const double d = std::trunc(lMagnitude);
  const double m = std::trunc((lMagnitude - d) * 60);
  const double s = (lMagnitude - d - m / 60) * 3600;
  const QString lText =
      FormatFloatPattern(d, "0") + "° " + FormatFloatPattern(m, "0") + "' " + FormatFloatPattern(s, "0.00") + "''";
  const QString *ref = nullptr;
  const char *negative = nullptr, *positive = nullptr;
  if (aTag.TagNo == 2)
    ref = &aGPS.LatRef, negative = "South", positive = "North";
  else if (aTag.TagNo == 4)
    ref = &aGPS.LonRef, negative = "West", positive = "East";
  // A reference that names the side carries the sign; otherwise the value
  // and the text do.
  const bool lSideNamed = ref && (*ref == negative || *ref == positive);
  aTag.ValueFloat = !lSideNamed ? lSigned : *ref == negative ? -lMagnitude : lMagnitude;
  aTag.ValueString = (aTag.ValueFloat < 0 && !lSideNamed ? "-" : "") + lText;
  if (ref)
    aTag.ValueString += " " + *ref;
}

void ExifFormat_GPSTime(TTIFFTag &aTag, TGPSData &)
{
  // Some phones store the time as text: it is shown as stored.
  if (!IsGPSCoordinateValue(aTag))
    return;
  double v[3];
  ThreeRationals(aTag, v);
  aTag.ValueString = FormatFloatPattern(v[0], "00.#") + ":" + FormatFloatPattern(v[1], "00.#") + ":"
                     + FormatFloatPattern(v[2], "00.###") + " UTC";
}

void ExifFormat_GPSSpeedRef(TTIFFTag &aTag, TGPSData &)
{
  const QString ref = AsciiValueText(aTag.RawData);
  aTag.ValueString = ref == "K" ? "Kilometer per hour" : ref == "M" ? "Miles per hour" : ref == "N" ? "Knots" : ref;
}

void ExifFormat_GPSAltitudeRef(TTIFFTag &aTag, TGPSData &)
{
  if (aTag.ValueInteger == 0)
    aTag.ValueString = "Above sea level";
  else if (aTag.ValueInteger == 1)
    aTag.ValueString = "Below sea level";
  else
    aTag.ValueString = "Unknown (" + QString::number(aTag.ValueInteger) + ")";
}

} // namespace

bool IsGPSCoordinateValue(const TTIFFTag &aTag)
{
  return aTag.RawDataType == erdfURational || aTag.RawDataType == erdfSRational;
}

const TEXIFTableTag GPSTable[] = {
    {0, "GPSVersionID", ExifFormat_GPSVersionID},
    {1, "GPSLatitudeRef", ExifFormat_GPSLatitudeRef},
    {2, "GPSLatitude", ExifFormat_GPSCoordinate},
    {3, "GPSLongitudeRef", ExifFormat_GPSLongitudeRef},
    {4, "GPSLongitude", ExifFormat_GPSCoordinate},
    {5, "GPSAltitudeRef", ExifFormat_GPSAltitudeRef},
    {6, "GPSAltitude", nullptr},
    {7, "GPSTimeStamp", ExifFormat_GPSTime},
    {8, "GPSSatellites", nullptr},
    {9, "GPSStatus", nullptr},
    {10, "GPSMeasureMode", nullptr},
    {11, "GPSDOP", nullptr},
    {12, "GPSSpeedRef", ExifFormat_GPSSpeedRef},
    {13, "GPSSpeed", nullptr},
    {14, "GPSTrackRef", nullptr},
    {15, "GPSTrack", nullptr},
    {16, "GPSImageDirectionRef", nullptr},
    {17, "GPSImageDirection", nullptr},
    {18, "GPSMapDatum", nullptr},
    {19, "GPSDestLatitudeRef", ExifFormat_GPSLatitudeRef},
    {20, "GPSDestLatitude", ExifFormat_GPSCoordinate},
    {21, "GPSDestLongitudeRef", ExifFormat_GPSLongitudeRef},
    {22, "GPSDestLongitude", ExifFormat_GPSCoordinate},
    {23, "GPSDestBearingkRef", nullptr},
    {24, "GPSDestBearing", nullptr},
    {25, "GPSDestDistanceRef", nullptr},
    {26, "GPSDestDistance", nullptr},
    {27, "GPSProcessingMode", nullptr},
    {28, "GPSAreaInformation", nullptr},
    {29, "GPSDateStamp", nullptr},
    {30, "GPSDifferential", nullptr},
};
const int GPSTableCount = int(std::size(GPSTable));
