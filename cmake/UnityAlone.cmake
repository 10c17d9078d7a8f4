# Files compiled on their own in a unity build (KELNO_UNITY): each defines a
# file-local name (in an unnamed namespace, or static) that another file of its
# target defines too, so the two cannot share a batch. Paths are from the top
# of the source tree.
set(KELNO_UNITY_ALONE
  core/ProgramOptions.cpp
  core/twshared/TwColorSpeedButton.cpp
  database/DBTableColumns.cpp
  designer/FrmEffectsSubcategoryThumbnails.cpp
  designer/FrmFileLocations.cpp
  designer/FrmIndexPageAdv.cpp
  designer/FrmThumbnailOptions.cpp
  designer/NavigationRules.cpp
  designer/ScrollingTextSteps.cpp
  generator/HTMLGenerate.cpp
  generator/HTMLImagePage.cpp
  generator/HTMLImageScripts.cpp
  generator/HTMLIndex.cpp
  generator/HTMLIndexTable.cpp
  generator/HTMLPageHelpers.cpp
  generator/Templates.cpp
  generator/pictures/ThumbNailRun.cpp
  imaging/twImageViewer/twThumbViewPaint.cpp
  imaging/twImageborders/ImageTextDraw.cpp
  metadata/TwExifMakerData.cpp
  platform/HttpDownload.cpp
  tests/designer/FrmImageEffectTextTest.cpp
  tests/explorer/MetadataWindowsTest.cpp
  tests/generator/pictures/SharedSourceTest.cpp
  tests/generator/pictures/ThumbNailBuildTest.cpp
  tests/generator/pictures/ThumbNailTestUtil.cpp
  tests/imaging/ImagingTestUtil.cpp
)
