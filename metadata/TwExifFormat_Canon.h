/*
 * Turns the entries of a Canon maker note into named tags with readable text, driven by constant
 * tables that map numbers to names and formatters. In a full parse ParseCanonTag takes one entry
 * at a time and either hands it to the row's parse function, which adds a tag per element, or
 * formats it whole. FindCanonTag searches the same tables for a single name and keeps a state of
 * its own. Both settle the camera model first, because the same custom-function number has
 * different meanings on different models. TCanonState carries that model and the last decoded
 * array to the formatters.
 */
#pragma once
// The Canon maker-note decoder: the camera-settings, shot-information and
// custom-function arrays become tags of their own.

#include "metadata/TExifParse.h"

// clang-format off
enum TCanonCameraModel : int32_t {
  // Zero is a real model, can1D, so a zeroed value does not mean unknown; canUnknown has to be set
  // explicitly.
  can1D = 0, can1DM2 = 1, can1DM2N = 2, can1DS = 3, can1DsM2 = 4, can10D = 5, can20D = 6, can5D = 7,
  can350D = 8, canA10 = 9, canA20 = 10, canA30 = 11, canA40 = 12, canA200 = 13, canD30 = 14, canD60 = 15,
  canD1s = 16, canPro90 = 17, canS30 = 18, canS40 = 19, canS45 = 20, canS300 = 21, canS330 = 22, canS1IS = 23,
  canG1 = 24, canG2 = 25, canUnknown = 26
};
// clang-format on

// Fills aTag's ValueString from its value; aSubIndex is the element's
// position or custom-function number, -1 for a whole entry.
using TCanonFormatFunction = void (*)(TTIFFTag &aTag, TCanonState &aState, int aSubIndex);
// Appends the tags an entry holds.
using TCanonParseFunction = void (*)(TTIFFTag &aTag, TExifParse &aParse);

// Several rows may lead to one model, as the two names of can350D do.
struct TCanonModelRow {
  const char *Name;
  TCanonCameraModel Model;
};

// ParseCanonTag prefers ParseFunction and then ignores FormatFunction. FindCanonTag recognises
// array entries by tag number instead, so a new array entry needs a branch there as well as a row.
struct TCanonTableTag {
  uint32_t TagNo;
  // Becomes the tag's name and is what FindCanonTag compares for entries that are not arrays.
  const char *Desc;
  // Null keeps the text of the generic formatting.
  TCanonFormatFunction FormatFunction;
  // When set, it must add its tags itself, as ParseCanonTag returns right after the call.
  TCanonParseFunction ParseFunction;
};

struct TCanonTableTagElement {
  // A position counted from 0 in the settings and shot arrays, but the function number, 0 to 255,
  // in a custom-function table.
  int32_t Index;
  const char *Name;
  // Null shows the value as a plain decimal number.
  TCanonFormatFunction FormatFunction;
};

// A view that does not own its rows, so they must outlive it. Null Rows with a Count of 0 is
// valid, since loops test Count first.
struct TCanonElementTable {
  const TCanonTableTagElement *Rows;
  int Count;
};

// The arrays are declared without a bound, so users must take the length from the matching count.
extern const TCanonModelRow TableCanonModels[];
extern const int TableCanonModelsCount;
extern const TCanonTableTag Canon_Tags[];
extern const int Canon_TagsCount;
extern const TCanonElementTable Canon_CameraSettingsTable, Canon_ShotInfoTable;

TCanonCameraModel IndentifyCanonCameraModel(const QString &aCameraModel);
// The custom-function table of a model; an empty one when it has none.
TCanonElementTable CanonCustomTable(TCanonCameraModel aModel);
// Returns a row position, not a tag number, or -1 when there is no row.
int LookupCanonTableIndex(uint32_t aTagNo);
int LookupCanonTagIndex(const TCanonElementTable &aTable, int32_t aIndex);

void ParseCanonTag(TTIFFTag &aTag, TExifParse &aParse);
void Parse_Canon_CameraSettings(TTIFFTag &aTag, TExifParse &aParse);
void Parse_Canon_ShotInfo(TTIFFTag &aTag, TExifParse &aParse);
// Picks its table from aParse.Canon.CameraModel, which must be set before the call; ParseCanonTag
// does that.
void Parse_Canon_CustomFunctions(TTIFFTag &aTag, TExifParse &aParse);

// The tag named aTagName (exactly) of the Canon note aMakerNote of the TIFF
// data aTiff; installed as the single-tag readers' Canon finder.
bool FindCanonTag(TByteView aTiff, const TTIFFTag &aMakerNote, const QString &aModel, const QString &aTagName,
                  TEXIFTag &aTag);

// The value formatters of the tables.
// clang-format off
#define KELNO_CANON_FORMATTERS(X)                                                                                  \
  X(Canon_FileNumber) X(Canon_SelfTimer) X(Canon_Focal) X(Canon_FocalUnits) X(Canon_Aperture) X(Canon_ISO)         \
  X(Canon_ExposureTime) X(Canon_Compensation) X(Canon_Distance) X(Canon_SequenceNumber)                            \
  X(Canon_AutoExposureBracketing) X(Canon_FlashDetails) X(Canon_AFPointMode) X(Canon_AFPoint) X(Canon_AutoRotate)  \
  X(Canon_LensType) X(Canon_MacroMode) X(Canon_Image_Quality) X(Canon_FlashMode) X(Canon_DriveMode)                \
  X(Canon_AFMode) X(Canon_ImageSize) X(Canon_EasyMode) X(Canon_DigitalZoom) X(Canon_Contrast) X(Canon_ISOMode)     \
  X(Canon_MeteringMode) X(Canon_FocusType) X(Canon_ExposureMode) X(Canon_FocusContinous)                           \
  X(Canon_WhiteBalanceMode) X(Canon_0Off1On) X(Canon_0On1Off) X(Canon_10D_SetFunctionButton)                       \
  X(Canon_ShutterReleaseWithoutCFCard) X(Canon_10D_ShutterAELock) X(Canon_10D_AFAssistBeam)                        \
  X(Canon_AFPointRegistration) X(Canon_RawAndJpgRecording) X(Canon_SuperimposedDisplay)                            \
  X(Canon_10D_MenuButtonDisplayPosition) X(Canon_10D_AssistButtonFunction) X(Canon_20D_FlashSyncSpeedAv)           \
  X(Canon_20D_ExposureLevelIncrements) X(Canon_20D_FlashFiring) X(Canon_20D_ISOExpansion)                          \
  X(Canon_20D_AFPointSelectionMethod) X(Canon_20D_ETTLII) X(Canon_20D_LensAFStopButton)                            \
  X(Canon_5D_FocusingScreen) X(Canon_5D_SetFunctionButton) X(Canon_5D_FlashSyncSpeedAv) X(Canon_5D_AFAssistBeam)   \
  X(Canon_ISOExpansion_50_3200) X(Canon_5D_AFPointActivationArea) X(Canon_5D_LCDDisplay_ReturnToShoot)             \
  X(Canon_ShutterAELock) X(Canon_TV_AV_ExposureLevel) X(Canon_FlashSyncSpeedAv) X(Canon_AEBSequence_AutoCancel)    \
  X(Canon_ShutterCurtainSync) X(Canon_LensAFStopButton) X(Canon_0Enable1Disable) X(Canon_D30_AFAssistBeam)         \
  X(Canon_D30_MenuButtonReturnPosition) X(Canon_D30_SetFunctionButton) X(Canon_0Disable1Enable)                    \
  X(Canon_1D_FocusingScreen) X(Canon_1D_ISOSpeedExpansion) X(Canon_FinderDisplayDuringExposure)                    \
  X(Canon_ManualTv_AvSetForMExp) X(Canon_ExposureLevelIncrements) X(Canon_1D_USMLensElectronicMF)                  \
  X(Canon_LCDPanels) X(Canon_AFPointIllumination) X(Canon_AFPointSelection) X(Canon_AFPointSpotMetering)           \
  X(Canon_AFPointActivationArea) X(Canon_SwitchToRegisteredAFPoint) X(Canon_AIServoTrackingSensitivity)            \
  X(Canon_1Ds_USMLensElectronicMF) X(Canon_350D_SETButton_CrossKeysFunction) X(Canon_350D_AFAssistBeam)
// clang-format on

#define KELNO_CANON_DECLARE(aName) void aName(TTIFFTag &aTag, TCanonState &aState, int aSubIndex);
// Declares one function per name in the list, so a new formatter must be listed there before a
// table can refer to it. The list macro itself stays defined for files that include this header.
KELNO_CANON_FORMATTERS(KELNO_CANON_DECLARE)
#undef KELNO_CANON_DECLARE
