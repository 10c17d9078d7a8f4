// The reading rules for keys missing from a file, files of early releases,
// and values that are read differently from the way they are stored.

#include "KelnoFilesFixture.h"

#include "core/KelnoFiles.h"

#include <functional>

namespace {

// One row of the reading rules. The test body writes Text to a file, opens it as a gallery or a
// style, and then calls Check, which takes no argument because the reader puts its results in the
// global Settings.
struct TReadCase {
  const char *Name;
  // Decides both the extension of the file, .kls or .kln, and the style flag handed to
  // OpenKelnoFile, so the two cannot disagree.
  bool IsStyle;
  const char *Text; // the file after the "Version" section
  // Holds the expectations of the row. It must run after OpenKelnoFile, since it looks only at
  // what the reader left behind.
  std::function<void()> Check;
};

// Each Name has to stay unique after its blanks and signs have become underscores, because the
// names of the tests are made from it and GoogleTest refuses duplicates. Each Text opens with a
// section line of its own, otherwise its first keys would land in "Version".
const TReadCase kCases[] = {
    {"target kind from early TargetIsSource 0", false, "[General]\nTargetIsSource=0\n",
     [] { EXPECT_EQ(Settings.TargetFolderType, tftOther); }},
    {"target kind from early TargetIsSource 1", false, "[General]\nTargetIsSource=1\n",
     [] { EXPECT_EQ(Settings.TargetFolderType, tftSourceFolder); }},
    {"target kind stays the default without either key", false, "[General]\nTargetFolder=/t\n",
     [] { EXPECT_EQ(Settings.TargetFolderType, tftSubFolder); }},
    // No subfolder name would make the picture folder the target: the
    // default stands in, for the gallery and for a batch.
    {"missing subfolder names", false, "[General]\nTargetFolderType=1\n",
     [] {
       EXPECT_EQ(Settings.TargetSubFolder, QStringLiteral("kelno_gallery"));
       EXPECT_EQ(Settings.MFTargetSubFolder, QStringLiteral("kelno_gallery"));
     }},
    {"empty subfolder names", false, "[General]\nTargetSubFolder=\n[HTML]\nMFTargetSubFolder=\n",
     [] {
       // A key that is present with nothing after the equals sign counts the same as a missing
       // one.
       EXPECT_EQ(Settings.TargetSubFolder, QStringLiteral("kelno_gallery"));
       EXPECT_EQ(Settings.MFTargetSubFolder, QStringLiteral("kelno_gallery"));
     }},
    {"blank subfolder names", false, "[General]\nTargetSubFolder= \t \n[HTML]\nMFTargetSubFolder=   \n",
     [] {
       // Blanks and tabs alone are no name either, so " \t " ends as the default and not as a
       // folder called by blanks.
       EXPECT_EQ(Settings.TargetSubFolder, QStringLiteral("kelno_gallery"));
       EXPECT_EQ(Settings.MFTargetSubFolder, QStringLiteral("kelno_gallery"));
     }},
    {"subfolder names given", false, "[General]\nTargetSubFolder=web\n[HTML]\nMFTargetSubFolder=site\n",
     [] {
       // The counterpart to the three rows above: a real name passes through untouched, so the
       // default does not simply replace everything.
       EXPECT_EQ(Settings.TargetSubFolder, QStringLiteral("web"));
       EXPECT_EQ(Settings.MFTargetSubFolder, QStringLiteral("site"));
     }},
    {"early popup link kinds", false, "[HTML]\nLinkType=6\n", [] { EXPECT_EQ(Settings.S_TN.LinkType, tltImages); }},
    {"early popup image pages", false, "[HTML]\nLinkType=5\n",
     [] { EXPECT_EQ(Settings.S_TN.LinkType, tltImagePages); }},
    {"link kind 7 stays", false, "[HTML]\nLinkType=7\n",
     [] { EXPECT_EQ(Settings.S_TN.LinkType, tltImagePagesOriginal); }},
    {"per-cent sizes", false,
     "[HTML]\nIndexPageTableWidth=50%\nIndexPageTableWidthUnit=px\nIndexPageCellWidth=80\n"
     "IndexPageCellWidthUnit=px\nIndexPageCellHeight=\nIndexPageCellHeightUnit=em\nImageHeight=75%\n",
     [] {
       // A per-cent size takes its unit away: "50%" with "px" leaves the unit empty, while the
       // plain 80 below keeps its "px".
       EXPECT_EQ(Settings.IndexPageTableWidthUnit, QString());
       EXPECT_EQ(Settings.IndexPageCellWidthUnit, QStringLiteral("px"));
       EXPECT_EQ(Settings.IndexPageCellHeightUnit, QStringLiteral("em")) << "no size: the unit stays";
       // For the height of the image the per-cent value itself is dropped, so "75%" reads as no
       // height at all.
       EXPECT_EQ(Settings.ImageHeight, QString());
     }},
    {"Default colours in a gallery", false, "[HTML]\nIndexBGColor=Default\nImageBGColor=default\n",
     [] {
       // "Default" for the index page turns into an empty colour, but the lower-case "default" of
       // the image page comes through as ordinary text.
       EXPECT_EQ(Settings.IndexBGColor, QString());
       EXPECT_EQ(Settings.ImageBGColor, QStringLiteral("default"));
     }},
    {"Default colours in a style", true, "[HTML]\nIndexBGColor=Default\nTableBGColor2=Default\n",
     [] {
       EXPECT_EQ(Settings.IndexBGColor, QString());
       EXPECT_EQ(Settings.TableBGColor2, QString());
     }},
    {"invalid background colours", false,
     "[ThumbNail]\nThumbnailBackgroundColor=#GG0000\n[Images]\nImageBackgroundColor=navy\n",
     [] {
       // "#GG0000" is no hexadecimal colour and is dropped, while the colour name "navy" is kept.
       // The key ImageBackgroundColor fills the field ImageBackgroundHTMLColor, so the two names
       // have to be matched by hand when either changes.
       EXPECT_EQ(Settings.ThumbnailBackgroundColor, QString());
       EXPECT_EQ(Settings.ImageBackgroundHTMLColor, QStringLiteral("navy"));
     }},
    {"empty title and lines lose their blanks", false, "[GalleryTitle]\n0= \n[ImageTitle]\n0=  a \n1= b  \n",
     [] {
       // A title whose only line is a blank is an empty title. In the image title each line is
       // trimmed by itself before the lines are joined: "  a " and "b  " give "a", CR LF, "b",
       // with no break after the last line.
       EXPECT_EQ(Settings.GalleryTitle, QString());
       EXPECT_EQ(Settings.ImageTitle, QStringLiteral("a\r\nb"));
     }},
    {"early sharpening filter in a gallery", false,
     "[ThumbNail]\nThumbGraphicFilter=5\n[Images]\nImageGraphicFilter=4\n",
     [] {
       // An early filter number becomes a sharpening value, and the filter itself is cleared: 5
       // gives 8 for thumbnails, 4 gives 7 for images. Without the clearing, the old number would
       // remain as a filter next to the new value.
       EXPECT_EQ(Settings.ThumbnailSharpenValue, 8);
       EXPECT_EQ(Settings.ThumbGraphicFilter, gfNone);
       EXPECT_EQ(Settings.ImageSharpenValue, 7);
       EXPECT_EQ(Settings.ImageGraphicFilter, gfNone);
     }},
    {"early sharpening filter in a style keeps the value", true,
     "[ThumbNail]\nThumbGraphicFilter=4\nThumbnailSharpenValue=3\n",
     [] {
       // Here the file has a sharpening value of its own. The stored 3 stays, although filter 4
       // gave 7 in the gallery row above, and the filter is still cleared.
       EXPECT_EQ(Settings.ThumbnailSharpenValue, 3);
       EXPECT_EQ(Settings.ThumbGraphicFilter, gfNone);
     }},
    {"blank index prefix", false, "[HTML]\nIndexFileNamePrefix=   \nIndexFrameThumbnailLinkTarget=\n",
     [] {
       // Blanks are not accepted as a prefix, and an empty link target does not stay empty: each
       // falls back to a fixed text.
       EXPECT_EQ(Settings.IndexFileNamePrefix, QStringLiteral("index"));
       EXPECT_EQ(Settings.IndexFrameThumbnailLinkTarget, QStringLiteral("_top"));
     }},
    {"early gallery style 3", false, "[HTML]\nGalleryStyle=3\n",
     [] {
       // Without a FramePosition key the number 3 is read in the early numbering, which means
       // frames, and the position is filled in as top.
       EXPECT_EQ(Settings.GalleryStyle, gsFrames);
       EXPECT_EQ(Settings.FramePosition, fpTop);
     }},
    {"early gallery style 0", false, "[HTML]\nGalleryStyle=0\n", [] { EXPECT_EQ(Settings.GalleryStyle, gsStandard); }},
    {"current gallery style", false, "[HTML]\nGalleryStyle=3\nFramePosition=1\n",
     [] {
       // The same number 3 as two rows above, yet a different style. The texts differ only in the
       // FramePosition line, so that line decides which numbering applies; a change to how it is
       // read also changes the gallery style.
       EXPECT_EQ(Settings.GalleryStyle, gsLightbox);
       EXPECT_EQ(Settings.FramePosition, fpRight);
     }},
    {"early fonts", false,
     "[HTML]\nPageTitleFontFace=Verdana\nPageTitleFontSize=+2\nPageTitleFontBold=1\n"
     "NavFontFace=Default\nNavFontSize=0\nNavFontItalic=1\n",
     [] {
       // Early font keys are translated into style fields: the relative size "+2" becomes "18" and
       // the switch Bold=1 becomes the word "bold".
       EXPECT_EQ(Settings.GalleryTitle_style.font_family, QStringLiteral("Verdana"));
       EXPECT_EQ(Settings.GalleryTitle_style.font_size, QStringLiteral("18"));
       EXPECT_EQ(Settings.GalleryTitle_style.font_weight, QStringLiteral("bold"));
       // "Default" as a font face stands for the whole Arial list, and size 0 means no size, so
       // the field is empty and not "0".
       EXPECT_EQ(Settings.NavigationText_style.font_family, QStringLiteral("Arial, Helvetica, sans-serif"));
       EXPECT_EQ(Settings.NavigationText_style.font_size, QString());
       EXPECT_EQ(Settings.NavigationText_style.font_style, QStringLiteral("italic"));
     }},
    {"early titles", false,
     "[HTML]\nIndexTitle=Old title\nIndexPageCaption=x\nPageCaptionIsGalleryTitle=1\n"
     "[Images]\nThumbTitleFormat=<Title>\nImagePageHTMLTitleFormat=<Caption>\nImagesSubfolder=pics\n"
     "[Thumbnails]\nThumbAltTitleFormat=<Alt>\n",
     [] {
       // Early files kept these texts under other keys, some even in other sections: the thumbnail
       // title comes from "Images", its tooltip from "Thumbnails".
       EXPECT_EQ(Settings.GalleryTitle, QStringLiteral("Old title"));
       // The switch PageCaptionIsGalleryTitle=1 beats the caption "x" in the same file and puts
       // the placeholder in its place.
       EXPECT_EQ(Settings.IndexPageCaption, QStringLiteral("<GalleryTitle>"));
       EXPECT_EQ(Settings.ThumbnailTitle, QStringLiteral("<Title>"));
       EXPECT_EQ(Settings.ThumbnailTooltip, QStringLiteral("<Alt>"));
       EXPECT_EQ(Settings.ImagePageCaption, QStringLiteral("<Caption>"));
       EXPECT_EQ(Settings.ImagesLocation, QStringLiteral("pics"));
     }},
    {"current titles win over early ones", false,
     "[HTML]\nIndexTitle=Old\nImagePageCaption=new\n[GalleryTitle]\n0=New\n[Images]\nImagePageHTMLTitleFormat=old\n",
     [] {
       // The place in the file does not matter. The early IndexTitle stands before the current
       // title and the early ImagePageHTMLTitleFormat after the current caption, and the current
       // value wins both times.
       EXPECT_EQ(Settings.GalleryTitle, QStringLiteral("New"));
       EXPECT_EQ(Settings.ImagePageCaption, QStringLiteral("new"));
     }},
    {"early title places and preloading", false, "[HTML]\nThumbTitleTop=1\nTitleBottom=1\nSlideShowPreloadImages=0\n",
     [] {
       // The test body has set this place to tlRight before reading, so tlTop can only come from
       // the early switch.
       EXPECT_EQ(Settings.ThumbnailTitleLocation, tlTop);
       EXPECT_EQ(Settings.ImageTitleLocation, tlBottom);
       EXPECT_FALSE(Settings.PreloadImages);
     }},
    {"template kind from early switches", false, "[HTML]\nUseImageTemplate=1\n",
     [] { EXPECT_EQ(Settings.KelnoTemplatesType, attSimple); }},
    {"template kind unchanged by a style", true, "[HTML]\nUseImageTemplate=1\n",
     [] { EXPECT_EQ(Settings.KelnoTemplatesType, attAdvanced); }},
    {"early effects in a gallery", false, "[Image]\nAddImageText=1\nAddImageLogo=0\n",
     [] {
       // One early "Image" section reaches the chains differently: the thumbnails get a single
       // entry, the images three in this order, and the movie thumbnails none.
       EXPECT_EQ(MarkChain(Settings.ThumbnailEffects).Early, QStringList{QStringLiteral("0")});
       EXPECT_EQ(MarkChain(Settings.ImageEffects).Early, (QStringList{"1", "2", "3"}));
       EXPECT_TRUE(MarkChain(Settings.ThumbnailEffectsMovies).Early.isEmpty());
     }},
    {"no early borders in a current file", false, "[ThumbnailBorder]\nType=6\n[ImageBorder]\nType=6\n",
     [] {
       // The test body puts version 8 in front of the text, so border sections found here must not
       // be carried over as early effects.
       EXPECT_TRUE(MarkChain(Settings.ThumbnailEffects).Early.isEmpty());
       EXPECT_TRUE(MarkChain(Settings.ImageEffects).Early.isEmpty());
     }},
    {"no early borders in a style", true, "[HTML]\nNavTop=0\n",
     [] { EXPECT_TRUE(MarkChain(Settings.ImageEffects).Early.isEmpty()); }},
    // A centre outside the picture would crop beside it.
    {"crop centres outside the picture in a gallery", false,
     "[ThumbNail]\nThumbCropToFitXCenter=250\nThumbCropToFitYCenter=-80\n",
     [] {
       // The centre is limited to 0 to 100 and not reset to a default: 250 becomes 100, and -80
       // becomes 0.
       EXPECT_EQ(Settings.ThumbCropToFitXCenter, 100);
       EXPECT_EQ(Settings.ThumbCropToFitYCenter, 0);
     }},
    {"crop centres outside the picture in a style", true,
     "[ThumbNail]\nThumbCropToFitXCenter=-1\nThumbCropToFitYCenter=101\n",
     [] {
       // The nearest values outside the range, -1 and 101, show that the limits apply from the
       // first step beyond them, and for a style as well.
       EXPECT_EQ(Settings.ThumbCropToFitXCenter, 0);
       EXPECT_EQ(Settings.ThumbCropToFitYCenter, 100);
     }},
    {"crop centres inside the picture", false, "[ThumbNail]\nThumbCropToFitXCenter=0\nThumbCropToFitYCenter=37\n",
     [] {
       // The limit 0 itself is a valid centre and stays, as does 37 within the range.
       EXPECT_EQ(Settings.ThumbCropToFitXCenter, 0);
       EXPECT_EQ(Settings.ThumbCropToFitYCenter, 37);
     }},
};

// A class of its own for the cases with a parameter, so that the plain TEST_F cases below can go
// on using KelnoFilesTest, which has none.
class KelnoFilesReadRules : public KelnoFilesTest, public ::testing::WithParamInterface<TReadCase> {};

} // namespace

TEST_P(KelnoFilesReadRules, Case)
{
  const TReadCase &c = GetParam();
  // Both settings get a value before the file is read, so a row can tell "changed by the file"
  // from "left alone". The template kind must turn to attSimple for a gallery and stay attAdvanced
  // for a style.
  Settings.KelnoTemplatesType = attAdvanced;
  Settings.ThumbnailTitleLocation = tlRight;
  // The version section goes first, so every row is read as a file of major version 8, even where
  // its keys are early ones.
  QString lText = QString::fromLatin1("[Version]\nKelnoVersionMajor=8\n") + QLatin1String(c.Text);
  const QString lFile = fFolder.Write(QLatin1String(c.IsStyle ? "case.kls" : "case.kln"), lText.toUtf8());
  OpenKelnoFile(lFile, c.IsStyle, false);
  c.Check();
}

// ValuesIn runs the test once for each row, so a new row in the table needs no other change.
INSTANTIATE_TEST_SUITE_P(Quirks, KelnoFilesReadRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TReadCase> &aInfo) {
                           // GoogleTest takes only letters, digits and underscores in a test name,
                           // so "per-cent sizes" becomes "per_cent_sizes".
                           std::string lName;
                           // The cast to unsigned char matters because std::isalnum is undefined
                           // for negative values, which a plain char can have.
                           for (const char *p = aInfo.param.Name; *p; ++p)
                             lName += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return lName;
                         });

TEST_F(KelnoFilesTest, IndexPrefixOfBlanksIsNotWritten)
{
  // Reading would replace such a prefix by "index" anyway; this test covers the writing side,
  // where the key is left out altogether.
  Settings.IndexFileNamePrefix = QStringLiteral("  ");
  const QString lFile = fFolder.File(QStringLiteral("p.kln"));
  SaveKelnoFile(lFile, false, true);
  EXPECT_FALSE(TMemIniFile64(lFile).ValueExists(QStringLiteral("HTML"), QStringLiteral("IndexFileNamePrefix")));
  // The neighbouring key proves that the section was written, so the missing prefix is not just
  // the result of an empty file.
  EXPECT_TRUE(TMemIniFile64(lFile).ValueExists(QStringLiteral("HTML"), QStringLiteral("IndexFileNameExtension")));
}

TEST_F(KelnoFilesTest, TargetIsSourceWrittenOnlyForOtherKinds)
{
  const QString lFile = fFolder.File(QStringLiteral("t.kln"));
  for (TTargetFolderType lKind : {tftSourceFolder, tftSubFolder, tftOther}) {
    Settings.TargetFolderType = lKind;
    SaveKelnoFile(lFile, false, true);
    const TMemIniFile64 lIni(lFile);
    // The key is missing for the source folder and present for the other two kinds.
    EXPECT_EQ(lIni.ValueExists(QStringLiteral("General"), QStringLiteral("TargetIsSource")), lKind != tftSourceFolder);
    // The fallback equals the expected text, so the check holds for a missing key too, and where
    // the key exists it must say 0.
    EXPECT_EQ(lIni.ReadString(QStringLiteral("General"), QStringLiteral("TargetIsSource"), QStringLiteral("0")),
              QStringLiteral("0"));
  }
}
