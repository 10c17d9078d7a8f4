// The Canon decoder's tables: camera models, the note's entries, the
// elements of its arrays and the custom functions of each model.

#include "metadata/TwExifFormat_Canon.h"

#include <iterator>

namespace {

// Builds a view whose Count follows from the array's own bound, so adding a row needs no second
// edit: the 17 rows of kCustom10D give a Count of 17. It takes the array by reference because a
// plain pointer would have lost the bound. The view keeps the address, so the array must have
// static storage.
template <size_t N> constexpr TCanonElementTable Table(const TCanonTableTagElement (&aRows)[N])
{
  return {aRows, int(N)};
}

// Index is the position in the array, and gaps such as 6, 8 and 9 are positions that get no tag.
// An array of five values covers positions 0 to 4 and so yields MacroMode to FlashMode, four tags.
// Elements are formatted in array order, so 23 and 24 come before the focal units at 25; a
// formatter that needs a later position has to take it from the state's TagValues, which is filled
// before the first element is formatted.
const TCanonTableTagElement kCameraSettings[] = {
    {1, "MacroMode", Canon_MacroMode},
    {2, "Self-timer", Canon_SelfTimer},
    {3, "ImageQuality", Canon_Image_Quality},
    {4, "FlashMode", Canon_FlashMode},
    {5, "DriveMode", Canon_DriveMode},
    {7, "AFMode", Canon_AFMode},
    {10, "ImageSize", Canon_ImageSize},
    {11, "EasyMode", Canon_EasyMode},
    {12, "DigitalZoom", Canon_DigitalZoom},
    {13, "Contrast", Canon_Contrast},
    {14, "Saturation", Canon_Contrast},
    {15, "Sharpness", Canon_Contrast},
    {16, "ISOMode", Canon_ISOMode},
    {17, "MeteringMode", Canon_MeteringMode},
    {18, "FocusType", Canon_FocusType},
    {19, "AFPointMode", Canon_AFPointMode},
    {20, "ExposureMode", Canon_ExposureMode},
    {22, "LensType", Canon_LensType},
    {23, "LongFocal", Canon_Focal},
    {24, "ShortFocal", Canon_Focal},
    {25, "FocalUnitsPermm", Canon_FocalUnits},
    {26, "MaxAperture", Canon_Aperture},
    {28, "FlashActivity", nullptr},
    {29, "FlashDetails", Canon_FlashDetails},
    {32, "FocusContinous", Canon_FocusContinous},
    {36, "ZoomedResolution", nullptr},
    {37, "ZoomedResolutionBase", nullptr},
    {42, "ColorTone", nullptr},
};

// Works by position like the settings table. Formatters are shared across rows and tables:
// Canon_Aperture serves 4 and 21 here and 26 in the camera settings, and Canon_Compensation serves
// 6, 15 and 17. The Index they receive is what tells such rows apart. Names should stay distinct
// from those in kCameraSettings, because FindCanonTag stops at the first entry that holds a
// matching name.
const TCanonTableTagElement kShotInfo[] = {
    {2, "ISOSpeedRatings", Canon_ISO},
    {4, "TargetAperture", Canon_Aperture},
    {5, "TargetExposureTime", Canon_ExposureTime},
    {6, "ExposureCompensation", Canon_Compensation},
    {7, "WhiteBalanceMode", Canon_WhiteBalanceMode},
    {9, "SequenceNumber", Canon_SequenceNumber},
    {11, "OpticalZoomStep", nullptr},
    {14, "AFPoint", Canon_AFPoint},
    {15, "FlashBias", Canon_Compensation},
    {16, "AutoExposureBracketing", Canon_AutoExposureBracketing},
    {17, "AEBBracket", Canon_Compensation},
    {19, "FocusDistanceUpper", Canon_Distance},
    {20, "FocusDistanceLower", Canon_Distance},
    {21, "ApertureValue", Canon_Aperture},
    {22, "ExposureTime", Canon_ExposureTime},
    {24, "BulbDuration", nullptr},
    {27, "AutoRotate", Canon_AutoRotate},
};

// Index is the function number from the high byte of an element, not a position, so functions may
// come in any order in the data. Here the numbers start at 1 and agree with the names: 0x0301 is
// F3FlashSyncSpeedAv with setting 1.
const TCanonTableTagElement kCustom10D[] = {
    {1, "F1SetFunctionButton", Canon_10D_SetFunctionButton},
    {2, "F2ShutterReleaseWithoutCFCard", Canon_ShutterReleaseWithoutCFCard},
    {3, "F3FlashSyncSpeedAv", Canon_FlashSyncSpeedAv},
    {4, "F4ShutterButton-AELockButton", Canon_10D_ShutterAELock},
    {5, "F5AFAssistBeam", Canon_10D_AFAssistBeam},
    {6, "F6ExposureLevelIncrements", Canon_TV_AV_ExposureLevel},
    {7, "F7AFPointRegistration", Canon_AFPointRegistration},
    {8, "F8RawAndJpgRecording", Canon_RawAndJpgRecording},
    {9, "F9AEBSequence/AutoCancel", Canon_AEBSequence_AutoCancel},
    {10, "F10SuperimposedDisplay", Canon_SuperimposedDisplay},
    {11, "F11MenuButtonDisplayPosition", Canon_10D_MenuButtonDisplayPosition},
    {12, "F12MirrorLockup", Canon_0Disable1Enable},
    {13, "F13AssistButtonFunction", Canon_10D_AssistButtonFunction},
    {14, "F14FillFlashAutoReduction", Canon_0Enable1Disable},
    {15, "F15ShutterCurtainSync", Canon_ShutterCurtainSync},
    {16, "F16SafetyShiftInAvOrTv", Canon_0Disable1Enable},
    {17, "F17LensAFStopButton", Canon_LensAFStopButton},
};

// The numbers start at 0 while the names start at F1, so each name is one ahead of its Index. The
// value 0x0301 therefore means F4ShutterButton-AELockButton here, not F3 as in the 10D table.
// Aligning the two would attach every setting to the wrong function.
const TCanonTableTagElement kCustom20D[] = {
    {0, "F1SetFunctionButton", Canon_10D_SetFunctionButton},
    {1, "F2LongExposureNoiseReduction", Canon_0Off1On},
    {2, "F3FlashSyncSpeedAv", Canon_20D_FlashSyncSpeedAv},
    {3, "F4ShutterButton-AELockButton", Canon_10D_ShutterAELock},
    {4, "F5AFAssistBeam", Canon_10D_AFAssistBeam},
    {5, "F6ExposureLevelIncrements", Canon_20D_ExposureLevelIncrements},
    {6, "F7FlashFiring", Canon_20D_FlashFiring},
    {7, "F8ISOExpansion", Canon_20D_ISOExpansion},
    {8, "F9AEBSequence/AutoCancellation", Canon_AEBSequence_AutoCancel},
    {9, "F10SuperimposedDisplay", Canon_SuperimposedDisplay},
    {10, "F11MenuButtonDisplayPosition", Canon_10D_MenuButtonDisplayPosition},
    {11, "F12MirrorLockup", Canon_0Disable1Enable},
    {12, "F13AFPointSelectionMethod", Canon_20D_AFPointSelectionMethod},
    {13, "F14E-TTLII", Canon_20D_ETTLII},
    {14, "F15ShutterCurtainSync", Canon_ShutterCurtainSync},
    {15, "F16SafetyShiftInAVorTV", Canon_0Disable1Enable},
    {16, "F17LensAFStopButton", Canon_20D_LensAFStopButton},
    {17, "F18AddOriginalDecisionData", Canon_0Off1On},
};

// Numbers and names agree again, both starting at 0. The last row is a placeholder: its "[Unused]"
// name makes the full parse drop function 21. Without the row the function would count as unknown
// and show up under a numbered name.
const TCanonTableTagElement kCustom5D[] = {
    {0, "F0FocusingScreen", Canon_5D_FocusingScreen},
    {1, "F1SetFunctionButton", Canon_5D_SetFunctionButton},
    {2, "F2LongExposureNoiseReduction", Canon_0Off1On},
    {3, "F3FlashSyncSpeedAv", Canon_5D_FlashSyncSpeedAv},
    {4, "F4ShutterButton-AELockButton", Canon_10D_ShutterAELock},
    {5, "F5AFAssistBeam", Canon_5D_AFAssistBeam},
    {6, "F6ExposureLevelIncrements", Canon_20D_ExposureLevelIncrements},
    {7, "F7FlashFiring", Canon_20D_FlashFiring},
    {8, "F8ISOExpansion", Canon_ISOExpansion_50_3200},
    {9, "F9AEBSequence/AutoCancellation", Canon_AEBSequence_AutoCancel},
    {10, "F10SuperimposedDisplay", Canon_SuperimposedDisplay},
    {11, "F11MenuButtonDisplayPosition", Canon_10D_MenuButtonDisplayPosition},
    {12, "F12MirrorLockup", Canon_0Disable1Enable},
    {13, "F13AFPointSelectionMethod", Canon_20D_AFPointSelectionMethod},
    {14, "F14E-TTLII", Canon_20D_ETTLII},
    {15, "F15ShutterCurtainSync", Canon_ShutterCurtainSync},
    {16, "F16SafetyShiftInAVorTV", Canon_0Disable1Enable},
    {17, "F17AFPointActivationArea", Canon_5D_AFPointActivationArea},
    {18, "F18LCDDisplay-ReturnToShoot", Canon_5D_LCDDisplay_ReturnToShoot},
    {19, "F19LensAFStopButton", Canon_20D_LensAFStopButton},
    {20, "F20AddOriginalDecisionData", Canon_0Off1On},
    {21, "F21[Unused]", nullptr},
};

// The D30 and D60 tables share their rows from 3 on but for one name.
#define KELNO_CANON_D30_D60_ROWS(aExposureLevelName)                                                                   \
  {3, "F3MirrorLockup", Canon_0Disable1Enable}, {4, aExposureLevelName, Canon_TV_AV_ExposureLevel},                    \
      {6, "F6FlashSyncSpeedAv", Canon_FlashSyncSpeedAv},                                                               \
      {7, "F7AEBSequence/AutoCancellation", Canon_AEBSequence_AutoCancel},                                             \
      {8, "F8ShutterCurtainSync", Canon_ShutterCurtainSync}, {9, "F9LensAFStopButton", Canon_LensAFStopButton},        \
      {10, "F10FillFlashAutoReduction", Canon_0On1Off},                                                                \
      {11, "F11MenuButtonReturnPosition", Canon_D30_MenuButtonReturnPosition},                                         \
      {12, "F12SETFunctionButtonWhenShooting", Canon_D30_SetFunctionButton}, {13, "F13SensorCleaning", Canon_0Off1On}, \
      {14, "F14SuperimposedDisplay", Canon_SuperimposedDisplay},                                                       \
  {                                                                                                                    \
    15, "F15ShutterReleaseWithoutCFCard", Canon_ShutterReleaseWithoutCFCard                                            \
  }

// Only functions 1, 2 and 5 are written out; the macro adds 3, 4 and 6 to 15. That puts 5 ahead of
// 3, which is harmless because lookups scan the whole table, but rules out a binary search. No
// Index may appear twice, as only the first such row would be found.
const TCanonTableTagElement kCustomD30[] = {
    {1, "F1LongExposureNoiseReduction", Canon_0Disable1Enable},
    {2, "F2ShutterButton/AELockButton", Canon_ShutterAELock},
    {5, "F5AFAssistBeam", Canon_D30_AFAssistBeam},
    KELNO_CANON_D30_D60_ROWS("F4TVAVAndExosureLevel"),
};

// Functions 0 and 1 are placeholders that the full parse leaves out, whereas function 1 is a real
// one on the D30. Function 5 also has its own name and formatter here, which is why it stays
// outside the shared rows.
const TCanonTableTagElement kCustomD60[] = {
    {0, "F0[Unused]", nullptr},
    {1, "F1[Unused]", nullptr},
    {2, "F2ShutterButton/AELockButton", Canon_ShutterAELock},
    {5, "F5AFAssistBeam/FlashFiring", Canon_10D_AFAssistBeam},
    KELNO_CANON_D30_D60_ROWS("F4TVAVAndExposureLevel"),
};
#undef KELNO_CANON_D30_D60_ROWS

// The 1D family's tables differ in a few rows only.
#define KELNO_CANON_1D_ROWS(aRow3, aUSMLens, aRow13, aRow14)                                                           \
  {0, "F0FocusingScreen", Canon_1D_FocusingScreen},                                                                    \
      {1, "F1FinderDisplayDuringExposure", Canon_FinderDisplayDuringExposure},                                         \
      {2, "F2ShutterReleaseWithoutCFCard", Canon_ShutterReleaseWithoutCFCard}, aRow3,                                  \
      {4, "F4ShutterButton/AELockButton", Canon_10D_ShutterAELock},                                                    \
      {5, "F5ManualTv/AvSetForMExp", Canon_ManualTv_AvSetForMExp},                                                     \
      {6, "F6ExposureLevelIncrements", Canon_ExposureLevelIncrements}, {7, "F7USMLensElectronicMF", aUSMLens},         \
      {8, "F8TopLCDPanel/BackLCDPanel", Canon_LCDPanels},                                                              \
      {9, "F9AEBSequence/AutoCancellation", Canon_AEBSequence_AutoCancel},                                             \
      {10, "F10AFPointIllumination", Canon_AFPointIllumination}, {11, "F11AFPointSelection", Canon_AFPointSelection},  \
      {12, "F12MirrorLockup", Canon_0Disable1Enable}, {13, aRow13, Canon_AFPointSpotMetering}, aRow14,                 \
      {15, "F15ShutterCurtainSync", Canon_ShutterCurtainSync}, {16, "F16SafetyShiftInAvOrTv", Canon_0Disable1Enable},  \
      {17, "F17AFPointActivationArea", Canon_AFPointActivationArea},                                                   \
      {18, "F18SwitchToRegisteredAFPoint", Canon_SwitchToRegisteredAFPoint},                                           \
      {19, "F19LensAFStopButton", Canon_20D_LensAFStopButton},                                                         \
  {                                                                                                                    \
    20, "F20AIServoTrackingSensitivity", Canon_AIServoTrackingSensitivity                                              \
  }

// Lets a whole row travel as one macro argument. The preprocessor splits arguments at commas
// inside braces but not inside parentheses, so a bare braced row would arrive as three arguments.
#define KELNO_CANON_ROW(...)                                                                                           \
  TCanonTableTagElement                                                                                                \
  {                                                                                                                    \
    __VA_ARGS__                                                                                                        \
  }
// Covers functions 0 to 20, with numbers and names in step. The arguments fill the places where
// the family differs: row 3, the formatter of function 7, the name of function 13 and row 14.
const TCanonTableTagElement kCustom1D[] = {KELNO_CANON_1D_ROWS(
    KELNO_CANON_ROW(3, "F3ISOSpeedExpansion", Canon_1D_ISOSpeedExpansion), Canon_1D_USMLensElectronicMF,
    "F13AFPointSpotMetering", KELNO_CANON_ROW(14, "F14FillFlashAutoReduction", Canon_0Enable1Disable))};
// Matches the 1D table except for function 7, whose settings go to a different formatter.
const TCanonTableTagElement kCustom1Ds[] = {KELNO_CANON_1D_ROWS(
    KELNO_CANON_ROW(3, "F3ISOSpeedExpansion", Canon_1D_ISOSpeedExpansion), Canon_1Ds_USMLensElectronicMF,
    "F13AFPointSpotMetering", KELNO_CANON_ROW(14, "F14FillFlashAutoReduction", Canon_0Enable1Disable))};
// Function 3 is a placeholder here and function 14 is the E-TTLII setting instead of the
// fill-flash one. Function 21 comes after the shared rows, making 22 in all. CanonCustomTable
// gives this table to both can1DM2 and can1DM2N, so a change affects both models.
const TCanonTableTagElement kCustom1DMarkII[] = {
    KELNO_CANON_1D_ROWS(KELNO_CANON_ROW(3, "F3[Unused]", nullptr), Canon_1Ds_USMLensElectronicMF,
                        "F13AFPointSpotMetering", KELNO_CANON_ROW(14, "F14E-TTLII", Canon_20D_ETTLII)),
    {21, "F21DriveSpeedPriorityAIServo", Canon_0Disable1Enable}};
// Differs from the Mark II table above at function 21, which is only a placeholder here; the full
// parse therefore adds no tag for it.
const TCanonTableTagElement kCustom1DsMarkII[] = {
    KELNO_CANON_1D_ROWS(KELNO_CANON_ROW(3, "F3[Unused]", nullptr), Canon_1Ds_USMLensElectronicMF,
                        "F13FPointSpotMetering", KELNO_CANON_ROW(14, "F14E-TTLII", Canon_20D_ETTLII)),
    {21, "F21[Unused]", nullptr}};
#undef KELNO_CANON_ROW
#undef KELNO_CANON_1D_ROWS

// Names run one ahead of the numbers, as in the 20D table: function 0 is F1 and function 8 is F9.
// Rows cannot be copied across by name, though. F2LongExposureNoiseReduction has the same name and
// number in both tables but a different formatter in each.
const TCanonTableTagElement kCustom350D[] = {
    {0, "F1SETButton/CrossKeysFunction", Canon_350D_SETButton_CrossKeysFunction},
    {1, "F2LongExposureNoiseReduction", Canon_0On1Off},
    {2, "F3FlashSyncSpeedInAvMode", Canon_FlashSyncSpeedAv},
    {3, "F4ShutterButton/AELockButton", Canon_10D_ShutterAELock},
    {4, "F5AFAssistBeam", Canon_350D_AFAssistBeam},
    {5, "F6ExposureLevelIncrements", Canon_20D_ExposureLevelIncrements},
    {6, "F7MirrorLockup", Canon_0Disable1Enable},
    {7, "F8E-TTLII", Canon_20D_ETTLII},
    {8, "F9ShutterCurtainSync", Canon_ShutterCurtainSync},
};

} // namespace

// The whole text must match, including case and spaces, so the order of rows does not matter and
// "Canon EOS-1D" cannot catch a Mark II. A camera sold under two names has two rows with one
// model, as with can350D and canS330. A camera that is not listed becomes canUnknown; its settings
// and shot arrays are still split by the same tables, but its custom functions get numbered names.
const TCanonModelRow TableCanonModels[] = {
    {"Canon EOS-1D", can1D},
    {"Canon EOS-1D Mark II", can1DM2},
    {"Canon EOS-1D Mark II N", can1DM2N},
    {"Canon EOS-1DS", can1DS},
    {"Canon EOS-1Ds Mark II", can1DsM2},
    {"Canon EOS 10D", can10D},
    {"Canon EOS 20D", can20D},
    {"Canon EOS 350D DIGITAL", can350D},
    {"Canon EOS DIGITAL REBEL XT", can350D},
    {"Canon EOS 5D", can5D},
    {"Canon EOS D30", canD30},
    {"Canon EOS D60", canD60},
    {"Canon PowerShot A200", canA200},
    {"Canon PowerShot A30", canA30},
    {"Canon PowerShot A40", canA40},
    {"Canon PowerShot S1 IS", canS1IS},
    {"Canon PowerShot PRO90 IS", canPro90},
    {"Canon DIGITAL IXUS 330", canS330},
    {"Canon PowerShot S30", canS30},
    {"Canon PowerShot S40", canS40},
    {"Canon PowerShot S300", canS300},
    {"Canon PowerShot S330", canS330},
    {"Canon PowerShot G1", canG1},
    {"Canon PowerShot G2", canG2},
};
// Computed beside the array because the bound is known only here; the header's declaration leaves
// it open.
const int TableCanonModelsCount = int(std::size(TableCanonModels));

// Rows with a parser are the arrays 1, 4, 15 and 144, the same numbers FindCanonTag tests for, and
// the two must be kept in step. The other rows are formatted whole; only FileNumber adds a
// formatter of its own, called with -1. A number without a row, such as 3, is ignored. For rows
// without a parser the name is also the lookup key, so renaming one changes what callers of
// FindCanonTag have to ask for.
const TCanonTableTag Canon_Tags[] = {
    {1, "CameraSettings", nullptr, Parse_Canon_CameraSettings},
    {2, "FocalLength", nullptr, nullptr},
    {4, "ShotInfo", nullptr, Parse_Canon_ShotInfo},
    {5, "Panorama", nullptr, nullptr},
    {6, "ImageType", nullptr, nullptr},
    {7, "FirmwareVersion", nullptr, nullptr},
    {8, "FileNumber", Canon_FileNumber, nullptr},
    {9, "OwnerName", nullptr, nullptr},
    {10, "ColorInfoD30", nullptr, nullptr},
    {12, "CameraSerialNumber", nullptr, nullptr},
    {13, "LensInfo1D", nullptr, nullptr},
    {14, "FileLength", nullptr, nullptr},
    {15, "CustomFunctions", nullptr, Parse_Canon_CustomFunctions},
    {18, "PictureInfo", nullptr, nullptr},
    {144, "CustomFunctions1D", nullptr, Parse_Canon_CustomFunctions},
    {147, "FileInfo", nullptr, nullptr},
    {149, "LensType2", nullptr, nullptr},
    {160, "ColorInfo", nullptr, nullptr},
    {169, "BalanceTable", nullptr, nullptr},
    {174, "ColorTemperature", nullptr, nullptr},
    {182, "PreviewImageInfo", nullptr, nullptr},
};
const int Canon_TagsCount = int(std::size(Canon_Tags));

// These views are visible to other files because the header declares them extern; a const at
// namespace scope would otherwise be private to this file. The row arrays themselves stay private
// and are reached only through the views.
const TCanonElementTable Canon_CameraSettingsTable = Table(kCameraSettings), Canon_ShotInfoTable = Table(kShotInfo);

// Returns a small view by value. The rows behind it are static, so a caller may keep the result as
// long as it likes.
TCanonElementTable CanonCustomTable(TCanonCameraModel aModel)
{
  switch (aModel) {
  case can10D: return Table(kCustom10D);
  case can20D: return Table(kCustom20D);
  case can5D: return Table(kCustom5D);
  case canD30: return Table(kCustomD30);
  case canD60: return Table(kCustomD60);
  case can1D: return Table(kCustom1D);
  case can1DS: return Table(kCustom1Ds);
  // Two models share one table, so this label runs on into the next on purpose.
  case can1DM2:
  case can1DM2N: return Table(kCustom1DMarkII);
  case can1DsM2: return Table(kCustom1DsMarkII);
  case can350D: return Table(kCustom350D);
  // Takes in canUnknown and the models without custom-function rows, such as the PowerShot ones.
  // With a Count of 0 every lookup fails before Rows is read. The full parse then reports each
  // function under a numbered name, while FindCanonTag passes over entries 15 and 144.
  default: return {nullptr, 0};
  }
}
