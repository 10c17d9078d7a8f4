// The value formatters of the Canon decoder: measured values and code lists.

#include "metadata/MetaFormat.h"
#include "metadata/TwExifFormat_Canon.h"
#include "metadata/TwExifFormat_Tag.h"

#include <QStringList>
#include <cmath>

namespace {

// Turns the raw integer of a Canon maker note value into display text, a sort type and, where one
// applies, a converted number, all written back into the same TTIFFTag. Measured values have
// hand-written formatters, mostly ending in SetFloat; coded settings have formatters stamped out
// by CANON_CODES, which hand a static list to CanonCodeText. ValueInteger must be filled before
// the call. Three formatters also read the TCanonState: the focal length needs the stored values
// of its group, and exposure time and distance need the camera model, so these must be known
// first. An empty text is the deliberate answer for a value that tells nothing.
struct TCanonCode {
  int64_t Code;
  const char *Text; // "" leaves the text empty
};

// A code list; a value not listed shows as its number.
template <size_t N> void CanonCodeText(TTIFFTag &aTag, const TCanonCode (&aCodes)[N])
{
  // Set before the search so that both ways out sort as text, the number fallback included.
  aTag.SortType = estString;
  // The first match wins, so the order of a list is free but a second entry for the same code
  // would never be reached.
  for (const TCanonCode &c : aCodes)
    if (c.Code == aTag.ValueInteger) {
      // UTF-8 matters: the rotation texts hold a degree sign, which a Latin-1 conversion would
      // split into two characters.
      aTag.ValueString = QString::fromUtf8(c.Text);
      return;
    }
  aTag.ValueString = QString::number(aTag.ValueInteger);
}

// Canon's APEX codes: 32 to a stop, the fractions 0x0C and 0x14 standing for
// one and two thirds.
bool IsCanonThird(int64_t aCode)
{
  // The sign has to go before the mask. In two's complement -12 & 0x1F is 20, so minus one third
  // would pass for two thirds.
  const int64_t fraction = (aCode < 0 ? -aCode : aCode) & 0x1F;
  return fraction == 0x0C || fraction == 0x14;
}

// Turns a code into stops, keeping the sign. Code 44 is 32 + 12: the fraction 12 counts as 10.667,
// and 42.667 / 32 gives 1.333. Code -20 gives -0.667 in the same way.
double CanonEv(int64_t aCode)
{
  // Whole stops and fraction are split on the magnitude; the sign comes back only in the result.
  const int64_t magnitude = aCode < 0 ? -aCode : aCode;
  const int64_t fraction = magnitude & 0x1F;
  // Taken as plain 32nds, 12 would be 0.375 and 20 would be 0.625 of a stop. Any other fraction is
  // used as it stands, so 16 is exactly half a stop.
  const double steps = fraction == 0x0C ? 32.0 / 3 : fraction == 0x14 ? 64.0 / 3 : double(fraction);
  return (aCode < 0 ? -1 : 1) * (double(magnitude - fraction) + steps) / 32;
}

// Writes sort type, number and text together so that they cannot drift apart. Callers pass 0 and
// an empty text for a value without meaning; the tag then still sorts as a number. ValueInteger is
// not touched and keeps the raw code.
void SetFloat(TTIFFTag &aTag, double aValue, const QString &aText)
{
  aTag.SortType = estFloat;
  aTag.ValueFloat = aValue;
  aTag.ValueString = aText;
}

} // namespace

// Defines one formatter per list. The list has to be variadic because the preprocessor splits {0,
// "Off"} at its comma; braces do not protect it. The array is static, so it is built once, and its
// length is deduced, which lets CanonCodeText loop without an end marker. State and sub-index stay
// unnamed because a code list needs neither.
#define CANON_CODES(aName, ...)                                                                                        \
  void aName(TTIFFTag &aTag, TCanonState &, int)                                                                       \
  {                                                                                                                    \
    static const TCanonCode codes[] = {__VA_ARGS__};                                                                   \
    CanonCodeText(aTag, codes);                                                                                        \
  }

// Splits the number into folder and picture: 1234567 shows as "123-4567". ValueInteger keeps the
// whole number, and the tag is marked to sort as an integer rather than by the text.
void Canon_FileNumber(TTIFFTag &aTag, TCanonState &, int)
{
  aTag.SortType = estInteger;
  const int64_t v = aTag.ValueInteger;
  // The padding keeps four digits after the dash: 1000005 must read "100-0005", not "100-5".
  aTag.ValueString = QString::number(v / 10000) + "-" + QString::number(v % 10000).rightJustified(4, '0');
}

// The value counts tenths of a second: 100 is 10 s, and 25 is 2.5 s. Zero means that no timer was
// used.
void Canon_SelfTimer(TTIFFTag &aTag, TCanonState &, int)
{
  const int64_t v = aTag.ValueInteger;
  // Dividing by 10.0 rather than 10 keeps the tenths, which an integer division would drop.
  SetFloat(aTag, v / 10.0, v ? FormatFloatPattern(v / 10.0, "0.#") + " s" : QString("Off"));
}

// The focal length is stored in units whose number per millimetre is another value of the same
// group, so that group must be in aState.TagValues before this runs. With 32 units per millimetre,
// a stored 1600 shows as 50 mm.
void Canon_Focal(TTIFFTag &aTag, TCanonState &aState, int)
{
  // Index 25 exists only from 26 values on; a shorter group counts as having no units.
  const int32_t units = aState.TagValues.size() >= 26 ? aState.TagValues[25] : 0;
  // Zero or negative units would give a division by zero or a negative length, so the text stays
  // empty and the number is 0.
  if (units <= 0)
    SetFloat(aTag, 0, QString());
  else
    SetFloat(aTag, double(aTag.ValueInteger) / units, FormatFloatPattern(double(aTag.ValueInteger) / units, "0.## mm"));
}

// Unlike a code list, which would give the same digits but sort them as text, this marks the tag
// as an integer.
void Canon_FocalUnits(TTIFFTag &aTag, TCanonState &, int)
{
  aTag.SortType = estInteger;
  aTag.ValueString = QString::number(aTag.ValueInteger);
}

// Goes from the code to an APEX value, and from there to the f-number. Code 108 is 96 + 12, so
// 3.333 APEX; 2^(3.333 / 2) is 3.17, shown with two digits as "F3.2 (3.33 APEX)". The number
// stored for sorting is the APEX value, which rises with the f-number and so gives the same order.
void Canon_Aperture(TTIFFTag &aTag, TCanonState &, int)
{
  const double apex = CanonEv(aTag.ValueInteger);
  QString fNumber = ApertureText(apex);
  // Has to come before the third-stop text below, which would replace an empty f-number with a
  // computed one and so show a value that was just rejected.
  if (aTag.ValueInteger <= 0 || fNumber.isEmpty()) {
    SetFloat(aTag, 0, QString());
    return;
  }
  // A third-stop aperture shows with two digits, as other readers show it (F3.2, F3.6).
  if (IsCanonThird(aTag.ValueInteger))
    fNumber = "F" + FormatFloatGeneral(APEXToFNumber(apex), 2);
  SetFloat(aTag, apex, fNumber + " (" + FormatFloatPattern(apex, "0.##") + " APEX)");
}

// Code 160 gives 2^5 * 3.125, which is ISO 100, and each further 32 doubles the speed.
// ValueInteger is replaced by the speed, so this may run only once on a tag: a second run would
// read 100 as a code and show ISO 27.
void Canon_ISO(TTIFFTag &aTag, TCanonState &, int)
{
  aTag.SortType = estInteger;
  const int64_t v = aTag.ValueInteger;
  // Cleared first, so that each early return below leaves an empty text. ValueInteger then still
  // holds the raw code.
  aTag.ValueString.clear();
  // Zero and negative codes carry no speed. The upper bound alone does not protect the conversion
  // below: 2000 passes it and still gives about 2e19.
  if (v <= 0 || v > 2000)
    return;
  // The largest codes give speeds no whole number holds: those stay empty.
  const double n = std::nearbyint(std::pow(2.0, v / 32.0) * 3.125);
  // The limit sits just under the largest int64_t, about 9.22e18; converting a larger double is
  // undefined in C++. Written as a negated "less than", the test would also stop a NaN.
  if (!(n < 9.2e18))
    return;
  aTag.ValueInteger = int64_t(n);
  aTag.ValueString = "ISO " + QString::number(aTag.ValueInteger);
}

// Knows two scales. On the common one the code counts 32nds of a stop below one second, so 160 is
// 2^-5, or 1/32 s; codes from 65280 up are negative 16-bit numbers and stand for times longer than
// a second. The other scale applies to one sub-index on two camera models and is handled first.
void Canon_ExposureTime(TTIFFTag &aTag, TCanonState &aState, int aSubIndex)
{
  const int64_t v = aTag.ValueInteger;
  // The 20D and the 350D store the actual exposure time on another scale.
  constexpr int kShotExposureTime = 22;
  // Both conditions are needed: the other sub-indexes of these two models use the common scale
  // below.
  if (aSubIndex == kShotExposureTime && (aState.CameraModel == can20D || aState.CameraModel == can350D)) {
    // The low 16 bits are read as a signed number, so 65504 becomes -32, one stop up, and gives 2
    // * 1000 / 32 = 62.5 s. Code 320 is ten stops down: 31.25 / 1024, about 0.03 s. CanonEv makes
    // thirds exact here, whereas the common scale divides the code by 32 directly.
    const double t = std::pow(2.0, -CanonEv(int16_t(uint16_t(v)))) * 1000 / 32;
    // As below: times no shutter gives stay empty; 0 is no time recorded.
    if (v != 0 && t >= 1e-5 && t <= 1e5)
      SetFloat(aTag, t, ExposureTimeText(t, "0.#") + " s");
    else
      SetFloat(aTag, 0, QString());
    // Without this return the common scale would overwrite the result.
    return;
  }
  // On this scale 0 is a real time, since 2^0 is one second; only the scale above treats it as not
  // recorded.
  if (v == 0) {
    SetFloat(aTag, 1, "1 s");
  } else if (v < 65280) {
    // p is the reciprocal of the time, so code 224 gives 128 and a time of 1/128 s.
    const double p = std::pow(2.0, v / 32.0);
    // Cuts off times shorter than 1/100000 s, which is every code from 532 up to the negative
    // range. It also catches the codes near the top, for which the power overflows to infinity.
    if (p > 100000)
      SetFloat(aTag, 0, QString());
    else
      SetFloat(aTag, 1 / p, ExposureTimeText(1 / p, "0.#") + " s");
  } else {
    // 65536 - v undoes the 16-bit wrap: 65504 gives 32 / 32, so 2 s. The longest time, at 65280,
    // is 2^8 = 256 s.
    const double t = std::pow(2.0, (65536 - v) / 32.0);
    SetFloat(aTag, t, FormatFloatPattern(t, "0.#") + " s");
  }
}

void Canon_Compensation(TTIFFTag &aTag, TCanonState &, int)
{
  static const struct {
    int64_t Code;
    const char *Text;
    double Value;
  } steps[] = {{0, "+0 EV", 0},
               {12, "+0.33 EV", 0.33},
               {16, "+0.5 EV", 0.5},
               {20, "+0.67 EV", 0.67},
               {32, "+1 EV", 1},
               {44, "+1.33 EV", 1.33},
               {48, "+1.5 EV", 1.5},
               {52, "+1.67 EV", 1.67},
               {64, "+2 EV", 2},
               {65472, "-2 EV", -2},
               {65484, "-1.67 EV", -1.67},
               {65488, "-1.5 EV", -1.5},
               {65492, "-1.33 EV", -1.33},
               {65504, "-1 EV", -1},
               {65516, "-0.67 EV", -0.67},
               {65520, "-0.5 EV", -0.5},
               {65524, "-0.33 EV", -0.33}};
  aTag.SortType = estFloat;
  for (const auto &s : steps)
    if (s.Code == aTag.ValueInteger) {
      aTag.ValueFloat = s.Value;
      aTag.ValueString = QString::fromLatin1(s.Text);
      return;
    }
  // A code outside the table, such as 80, shows as the bare number without "EV", which sets it
  // apart from a known step.
  aTag.ValueString = QString::number(aTag.ValueInteger);
}

// Converts to metres with a factor that depends on the camera model: a stored 250 is 2.5 m on most
// models but 0.25 m on those in the list. The model must therefore be set in the state before this
// runs.
void Canon_Distance(TTIFFTag &aTag, TCanonState &aState, int)
{
  const int64_t v = aTag.ValueInteger;
  // Zero counts as no distance recorded, so it shows nothing instead of "0 m".
  if (v == 0) {
    SetFloat(aTag, 0, QString());
    return;
  }
  // The older compact cameras count in millimetres, the others in centimetres.
  static const TCanonCameraModel millimetres[] = {canA30,  canA200, canPro90, canS30, canS40,
                                                  canS300, canS330, canS1IS,  canG1,  canG2};
  // A model that is not in the list, an unrecognised one included, counts in centimetres.
  double factor = 100;
  for (TCanonCameraModel m : millimetres)
    if (aState.CameraModel == m)
      factor = 1000;
  const double metres = v / factor;
  // Both 65535 and 6553 show as infinity. The stored number is still the converted one, 655.35 for
  // 65535 in centimetres, so sorting sees a finite value.
  SetFloat(aTag, metres, v == 65535 || v == 6553 ? QString("Infinity") : FormatFloatPattern(metres, "0.##") + " m");
}

// Zero leaves the text empty, while ValueInteger stays 0 and the tag still sorts as an integer.
void Canon_SequenceNumber(TTIFFTag &aTag, TCanonState &, int)
{
  aTag.SortType = estInteger;
  aTag.ValueString = aTag.ValueInteger ? QString::number(aTag.ValueInteger) : QString();
}

// Sorts as text because the result mixes the word "Off" with plain numbers.
void Canon_AutoExposureBracketing(TTIFFTag &aTag, TCanonState &, int)
{
  aTag.SortType = estString;
  aTag.ValueString = aTag.ValueInteger ? QString::number(aTag.ValueInteger) : QString("Off");
}

// The value is a set of flags, so several texts can apply at once. 8200 has bits 3 and 13 and
// shows as "E-TTL, Built-in flash". With no known bit set the text is empty.
void Canon_FlashDetails(TTIFFTag &aTag, TCanonState &, int)
{
  static const struct {
    // A bit position, not a mask; the loop shifts 1 by it.
    int Bit;
    const char *Text;
  } bits[] = {
      {1, "TTL"}, {2, "A-TTL"}, {3, "E-TTL"}, {4, "Flat"}, {7, "2nd-curtain synchronization"}, {13, "Built-in flash"}};
  aTag.SortType = estString;
  QStringList parts;
  for (const auto &b : bits)
    if (aTag.ValueInteger & (int64_t(1) << b.Bit))
      parts << QString::fromLatin1(b.Text);
  QString text = parts.join(", ");
  // Bit 14 is kept out of the table because it is joined with a plus sign, not a comma: 16392 has
  // bits 3 and 14 and shows as "E-TTL + External flash". Alone it needs no joiner.
  if (aTag.ValueInteger & (1 << 14))
    text += text.isEmpty() ? "External flash" : " + External flash";
  aTag.ValueString = text;
}

// In the lists from here on, an entry with "" hides a code, while a missing code shows as its
// number; removing an empty entry would make the number appear. The lists are not interchangeable:
// 12289 is "Auto-selected" in this one but "[right]" in the next, and Canon_0Off1On and
// Canon_0On1Off are exact opposites. Near twins differ too: code 2 reads "Always turned off" in
// Canon_1D_USMLensElectronicMF but "Disabled in AF mode" in Canon_1Ds_USMLensElectronicMF.
CANON_CODES(Canon_AFPointMode, {0, ""}, {8197, "Manual AF point selection"}, {12288, "None (Manual focus)"},
            {12289, "Auto-selected"}, {12290, "Right"}, {12291, "Center"}, {12292, "Left"},
            {16385, "Auto AF point selection"})
CANON_CODES(Canon_AFPoint, {0, ""}, {12288, "None (manual focus)"}, {12289, "[right]"}, {12290, "[center]"},
            {12291, "[center, right]"}, {12292, "[left]"}, {12293, "[left, right]"}, {12294, "[left, center]"},
            {12295, "[left, center, right]"})
CANON_CODES(Canon_AutoRotate, {0, "None"}, {1, "Clockwise 90°"}, {2, "Rotate 180°"}, {3, "Counter clockwise 90°"},
            {65535, ""}, {-1, "Rotated by software"})
CANON_CODES(Canon_LensType, {0, ""}, {65535, ""}, {1, "Canon EF 50mm f/1.8"}, {2, "Canon EF 28mm f/2.8"},
            {4, "Sigma UC zoom 35-135mm f/4-5.6"}, {6, "Tokina AF 193-2 19-35mm f/3.5-4.5"},
            {10, "Sigma 50mm f/2.8 EX or 28mm f/1.8"}, {11, "Canon EF 35mm f/2"}, {13, "Canon EF 15mm f/2.8"},
            {21, "Canon EF 80-200mm f/2.8L"}, {26, "Cosina 100mm f/3.5 Macro AF"},
            {28, "Tamron AF Aspherical 28-200mm f/3.8-5.6"}, {29, "Canon EF 50mm f/1.8 MkII"},
            {39, "Canon EF 75-300mm f/4-5.6"}, {40, "Canon EF 28-80mm f/3.5-5.6"},
            {124, "Canon MP-E 65mm f/2.8 1-5x Macro Photo"}, {125, "Canon TS-E 24mm f/3.5L"},
            {131, "Sigma 17-35mm f2.8-4 EX Aspherical HSM "}, {135, "Canon EF 200mm f/1.8L"},
            {136, "Canon EF 300mm f/2.8L"}, {137, "Canon EF85mm F1.2L USM"}, {139, "Canon EF 400mm f/2.8L"},
            {141, "Canon EF 500mm f/4.5L"}, {142, "Canon EF 300mm F2.8L IS"}, {149, "Canon EF 100mm f/2"},
            {150, "Sigma 20mm EX f/1.8"}, {151, "Canon EF 200mm f/2.8L"}, {153, "Canon EF 35-350mm f/3.5-5.6L"},
            {155, "Canon EF 85mm f/1.8 USM"}, {156, "Canon EF 28-105mm f/3.5-4.5 USM"},
            {160, "Canon EF 20-35mm f/3.5-4.5 USM"}, {161, "Canon EF 28-70mm f/2.8L or Sigma 24-70mm EX f/2.8"},
            {165, "Canon EF 70-200mm f/2.8 L"}, {166, "Canon EF 70-200mm f/2.8 L + x1.4"},
            {167, "Canon EF 70-200mm f/2.8 L + x2"}, {168, "Canon EF 28mm F1.8 USM"},
            {169, "Sigma 15-30mm f/3.5-4.5 EX DG Aspherical"}, {170, "Canon EF 200mm f/2.8L II"},
            {173, "Canon EF 180mm Macro f/3.5L or Sigma 180mm EX HSM Macro f/3.5"}, {174, "Canon EF 135mm f/2L"},
            {176, "Canon EF 24-85mm f/3.5-4.5 USM"}, {177, "Canon EF 300mm f/4L IS"},
            {178, "Canon EF 28-135mm f/3.5-5.6 IS"}, {180, "Canon EF 35mm f/1.4L"},
            {181, "Canon EF 100-400mm F4.5-5.6L IS + 1.4x"}, {182, "Canon EF 100-400mm f/4.5-5.6L IS + x2"},
            {183, "Canon EF 100-400mm f/4.5-5.6L IS"}, {186, "Canon EF 70-200mm f/4L"},
            {190, "Canon EF 100mm f/2.8 Macro"}, {191, "Canon EF 400mm f/4 DO IS"},
            {197, "Canon EF 75-300mm f/4-5.6 IS"}, {198, "Canon EF 50mm f/1.4"},
            {202, "Canon EF 28-80 f/3.5-5.6 USM IV"}, {213, "Canon EF 90-300mm f/4.5-5.6"},
            {229, "Canon EF 16-35mm f/2.8L"}, {230, "Canon EF 24-70mm f/2.8L"}, {231, "Canon EF 17-40mm f/4L"},
            {232, "Canon EF 70-300mm F4.5-5.6 DO IS USM"})

CANON_CODES(Canon_MacroMode, {0, "Macro EOS"}, {1, "Macro"}, {2, "Normal"})
CANON_CODES(Canon_Image_Quality, {1, "Fine"}, {3, "Fine"}, {2, "Normal"}, {4, "Raw"}, {5, "Superfine"})
CANON_CODES(Canon_FlashMode, {0, "Off"}, {1, "Auto"}, {2, "On"}, {3, "Red-eye reduction"}, {4, "Slow-synchronization"},
            {5, "Red-eye reduction (auto)"}, {6, "Red-eye reduction (on)"}, {16, "External flash"}, {32767, "Unknown"})
CANON_CODES(Canon_DriveMode, {0, "Single frame"}, {1, "Continuous"}, {2, "Self-timer"}, {3, "High-speed continuous"},
            {4, "Continuous (Low)"}, {5, "Continuous (High)"})
CANON_CODES(Canon_AFMode, {0, "One-shot AF"}, {1, "AI servo AF"}, {2, "AI focus AF"}, {3, "Manual focus"},
            {4, "Single"}, {5, "Continuous"}, {6, "Manual focus"})
CANON_CODES(Canon_ImageSize, {0, "Large"}, {1, "Medium"}, {2, "Small"}, {4, "5MPixel"}, {5, "Medium (1600x1200)"},
            {6, "Medium (1024x768)"})
CANON_CODES(Canon_EasyMode, {0, "Full auto"}, {1, "Manual"}, {2, "Landscape"}, {3, "Fast shutter"}, {4, "Slow shutter"},
            {5, "Night"}, {6, "Black & white"}, {7, "Sepia"}, {8, "Portrait"}, {9, "Sports"}, {10, "Macro"},
            {11, "Pan focus"}, {15, "Flash off"}, {17, "Macro"}, {21, "Beach"}, {23, "Underwater"}, {27, "My colors"})
CANON_CODES(Canon_DigitalZoom, {0, "Off"}, {1, "x2"}, {2, "x4"}, {3, "On"})
CANON_CODES(Canon_Contrast, {0, "Normal"}, {1, "High"}, {32767, "Unknown"}, {65534, "Low 2"}, {65535, "Low"})
CANON_CODES(Canon_ISOMode, {0, "Default"}, {1, "Up 1"}, {2, "Up 2"}, {15, "Auto"}, {16, "ISO 50"}, {17, "ISO 100"},
            {18, "ISO 200"}, {19, "ISO 400"}, {20, "ISO 800"})
CANON_CODES(Canon_MeteringMode, {0, "Center-weighted averaging"}, {1, "Spot"}, {2, "Averaging"}, {3, "Evaluative"},
            {4, "Partial"}, {5, "Center-weighted averaging"})
CANON_CODES(Canon_FocusType, {0, "Manual"}, {1, "Auto 1"}, {2, "Auto 2"}, {3, "Macro mode"}, {7, "Infinity mode"},
            {8, "Locked (pan mode)"})
CANON_CODES(Canon_ExposureMode, {0, "Easy shoot"}, {1, "Program AE"}, {2, "Shutter speed priority AE"},
            {3, "Aperture-priority AE"}, {4, "Manual"}, {5, "Depth-of-field AE"}, {6, "Depth-of-field"})
CANON_CODES(Canon_FocusContinous, {0, "Single"}, {1, "Continuous"})
CANON_CODES(Canon_WhiteBalanceMode, {0, "Auto"}, {1, "Daylight"}, {2, "Cloudy"}, {3, "Tungsten"}, {4, "Fluorescent"},
            {5, "Flash"}, {6, "Custom"}, {7, "Black & white"}, {8, "Shade"}, {9, "Manual temperature"},
            {14, "Daylight fluorescent"}, {17, "Underwater"})
CANON_CODES(Canon_0Off1On, {0, "Off"}, {1, "On"})
CANON_CODES(Canon_0On1Off, {0, "On"}, {1, "Off"})
CANON_CODES(Canon_10D_SetFunctionButton, {0, "Default (no function)"}, {1, "Change image quality"},
            {2, "Change processing parameters"}, {3, "Menu display"}, {4, "Image replay"})
CANON_CODES(Canon_ShutterReleaseWithoutCFCard, {0, "Possible without CF card"}, {1, "Not possible"})
CANON_CODES(Canon_10D_ShutterAELock, {0, "AF / AE lock"}, {1, "AE lock / AF"}, {2, "AF / AF lock, no AE lock"},
            {3, "AE / AF lock, no AE lock"})
CANON_CODES(Canon_10D_AFAssistBeam, {0, "Emits/Fires"}, {1, "Does not emit/Fire"},
            {2, "Only external flash emits/Fires"}, {3, "Emits/Does not fire"})
CANON_CODES(Canon_AFPointRegistration, {0, "Center"}, {1, "Bottom"}, {2, "Right"}, {3, "Extreme right"},
            {4, "Automatic"}, {5, "Extreme left"}, {6, "Left"}, {7, "Top"})
CANON_CODES(Canon_RawAndJpgRecording, {0, "RAW & Small normal"}, {1, "RAW & Small fine"}, {2, "RAW & Medium normal"},
            {3, "RAW & Medium fine"}, {4, "RAW & Large normal"}, {5, "RAW & Large fine"})
CANON_CODES(Canon_SuperimposedDisplay, {0, "On, display active AF points"}, {1, "Off"})
CANON_CODES(Canon_10D_MenuButtonDisplayPosition, {0, "Previous (top if powered off)"}, {1, "Previous"}, {2, "Top"})
CANON_CODES(Canon_10D_AssistButtonFunction, {0, "Normal select registered AF point"}, {1, "Select home position"},
            {2, "Select home only while button is pressed"},
            {3, "Assign exposure compensation and manual aperture setting"}, {4, "FE Lock"})
CANON_CODES(Canon_20D_FlashSyncSpeedAv, {0, "Auto"}, {1, "1/250 sec (fixed)"})
CANON_CODES(Canon_20D_ExposureLevelIncrements, {0, "1/3 stop"}, {1, "1/2 stop"})
CANON_CODES(Canon_20D_FlashFiring, {0, "Fires"}, {1, "Does not fire"})
CANON_CODES(Canon_20D_ISOExpansion, {0, "Off"}, {1, "On (enables ISO 3200)"})
CANON_CODES(Canon_20D_AFPointSelectionMethod, {0, "Normal"}, {1, "Multi-controller direct"},
            {2, "Quick Control Dial direct"})
CANON_CODES(Canon_20D_ETTLII, {0, "Evaluative"}, {1, "Average"})
CANON_CODES(Canon_20D_LensAFStopButton, {0, "AF stop"}, {1, "AF start"}, {2, "AF lock while metering"},
            {3, "AF point: MF -> Auto/Auto -> AF center"}, {4, "AF mode: one shot <-> AI servo"}, {5, "IS start"})
CANON_CODES(Canon_5D_FocusingScreen, {0, "Ee-A, Standard precision matte"}, {1, "Ee-D, Precision matte with grid"},
            {2, "Ee-S, Super precision matte"})
CANON_CODES(Canon_5D_SetFunctionButton, {0, "Default (no function)"}, {1, "Change quality"},
            {2, "Change picture style"}, {3, "Menu display"}, {4, "Image replay"})
CANON_CODES(Canon_5D_FlashSyncSpeedAv, {0, "Automatic (slow sync)"}, {1, "1/250 sec (fixed)"})
CANON_CODES(Canon_5D_AFAssistBeam, {0, "Emits"}, {1, "Does not emit"})
CANON_CODES(Canon_ISOExpansion_50_3200, {0, "Off"}, {1, "On (enables ISO 50 & 3200)"})
CANON_CODES(Canon_5D_AFPointActivationArea, {0, "Standard"}, {1, "Expanded"})
CANON_CODES(Canon_5D_LCDDisplay_ReturnToShoot, {0, "With shutter button only"}, {1, "Also with * etc."})
CANON_CODES(Canon_ShutterAELock, {0, "AF/AE lock"}, {1, "AE lock/AF"}, {2, "AF/AF lock"}, {3, "AE+release/AE+AF"})
CANON_CODES(Canon_TV_AV_ExposureLevel, {0, "1/2 stop"}, {1, "1/3 stop"})
CANON_CODES(Canon_FlashSyncSpeedAv, {0, "Auto"}, {1, "1/200 sec (fixed)"})
CANON_CODES(Canon_AEBSequence_AutoCancel, {0, "0, -, + / Auto cancellation"}, {1, "0, -, + / No cancellation"},
            {2, "-, 0, + / Auto cancellation"}, {3, "-, 0, + / No cancellation"})
CANON_CODES(Canon_ShutterCurtainSync, {0, "1st-curtain sync."}, {1, "2nd-curtain sync."})
CANON_CODES(Canon_LensAFStopButton, {0, "Stop AF while pressed"}, {1, "Actuate AF while pressed"},
            {2, "Press to start exposure timer and lock AE"})
CANON_CODES(Canon_0Enable1Disable, {0, "Enabled"}, {1, "Disabled"})
CANON_CODES(Canon_D30_AFAssistBeam, {0, "On (auto)"}, {1, "Off"})
CANON_CODES(Canon_D30_MenuButtonReturnPosition, {0, "Top"}, {1, "Previous (top if power off)"}, {2, "Previous"})
CANON_CODES(Canon_D30_SetFunctionButton, {0, "Not used"}, {1, "Change quality"}, {2, "Change ISO speed"},
            {3, "Select parameters"})
CANON_CODES(Canon_0Disable1Enable, {0, "Disable"}, {1, "Enable"})
CANON_CODES(Canon_1D_FocusingScreen, {0, "New laser-matte screen"}, {1, "Laser-matte screen"},
            {2, "Super precision matte screen"})
CANON_CODES(Canon_1D_ISOSpeedExpansion, {0, "Standard ISO"}, {1, "Expanded sensitivity"})
CANON_CODES(Canon_FinderDisplayDuringExposure, {0, "No viewfinder display"},
            {1, "Viewfinder display on during exposure"})
CANON_CODES(Canon_ManualTv_AvSetForMExp, {0, "Tv: Main Dial / Av: Quick Control Dial"},
            {1, "Tv: Quick Control Dial / Av: Main Dial"}, {2, "Tv: Main Dial / Av: Main Dial (works without lens)"},
            {3, "Tv: Quick Control Dial / Av: Main Dial (works without lens)"})
CANON_CODES(Canon_ExposureLevelIncrements, {0, "1/3-stop set, 1/3-stop compen."}, {1, "1-stop set, 1/3-stop compen."},
            {2, "1/2-stop set, 1/2-stop compen."})
CANON_CODES(Canon_1D_USMLensElectronicMF, {0, "Turns on after one-shot AF "}, {1, "Turns off after one-shot AF"},
            {2, "Always turned off"})
CANON_CODES(Canon_LCDPanels, {0, "Remaining shots / File number"}, {1, "ISO / Remaining shots"},
            {2, "ISO / File number"}, {3, "Shots in folder / Remaining shots"})
CANON_CODES(Canon_AFPointIllumination, {0, "On"}, {1, "Off"}, {2, "On without dimming"}, {3, "Brighter"})
CANON_CODES(Canon_AFPointSelection, {0, "H: AF point + Main Dial / V: AF point + Quick Dial"},
            {1, "H: Exp. compen. + Main Dial / V: Comp + Quick Dial"},
            {2, "H: Quick Dial only / V: Assist + Main Dial"}, {3, "H: FEL + Main Dial / V: FEL + Quick Dial"})
CANON_CODES(Canon_AFPointSpotMetering, {0, "45 points / Center AF point"}, {1, "11 points / Active AF point"},
            {2, "11 points / Center AF point"}, {3, "9 points / Active AF point"}, {4, "9 points / Center AF point"})
CANON_CODES(Canon_AFPointActivationArea, {0, "Single AF point "}, {1, "Expand (TTL. of 7 AF points) "},
            {2, "Automatic expand (max. 13 AF points)"})
CANON_CODES(Canon_SwitchToRegisteredAFPoint, {0, "Assist + AF point button"}, {1, "Assist button"},
            {2, "Assist button when held down"})
CANON_CODES(Canon_AIServoTrackingSensitivity, {0, "Standard "}, {1, "Slow "}, {2, "Moderately slow"},
            {3, "Moderately fast"}, {4, "Fast"})
CANON_CODES(Canon_1Ds_USMLensElectronicMF, {0, "Turns on after one-shot AF "}, {1, "Turns off after one-shot AF"},
            {2, "Disabled in AF mode"})
CANON_CODES(Canon_350D_SETButton_CrossKeysFunction, {0, "Normal"}, {1, "SET: Quality"}, {2, "SET: Parameter"},
            {3, "SET: Playback"}, {4, "Cross keys: AF frame select"})
CANON_CODES(Canon_350D_AFAssistBeam, {0, "Emits"}, {1, "Does not emit"}, {2, "Only extension flash emits"})
