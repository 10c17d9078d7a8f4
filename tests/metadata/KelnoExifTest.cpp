// The page tables, field-name lists, comment wrappers and the rotation
// question.

#include "metadata/KelnoExif.h"
#include "MetaTestUtil.h"
#include "WriterTestUtil.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"

#include <gtest/gtest.h>

namespace {

// The maker flag decides which section of the HTML table the tag lands in.
TEXIFTag Tag(const char *aName, const char *aValue, bool aMaker = false)
{
  TEXIFTag t;
  t.Name = aName;
  t.ValueString = aValue;
  t.IsMakerTag = aMaker;
  return t;
}

const QString kRow = "<tr valign=\"top\"><td>%1</td><td>%2</td></tr>\r\n";

QString Row(const QString &a, const QString &b)
{
  // Passing both texts to one arg call fills the places in a single step, so a "%2" inside the
  // first text would not be replaced.
  return kRow.arg(a, b);
}

// GetEXIFHTML fills all three texts at once; aWhich picks one: 0 for EXIF, 1 for the summary, any
// other value for IPTC.
QString Tables(const TExifInfo &aInfo, bool aHTML, const QString &aStyle, int aWhich)
{
  QString exif, summary, iptc;
  GetEXIFHTML(&aInfo, exif, summary, iptc, aHTML, aStyle);
  return aWhich == 0 ? exif : aWhich == 1 ? summary : iptc;
}

} // namespace

TEST(KelnoExifTables, RowsInBothStyles)
{
  TExifInfo general;
  // The first name has blanks to be trimmed, its value has characters to be escaped in HTML, and
  // the last value is blank. HTML shows a blank value as &nbsp;, while plain text leaves the whole
  // line out.
  general.Tags = {Tag(" Make ", "Canon & <Co> \"x\""), Tag("Model", "S40"), Tag("Empty", " ")};
  TExifInfo both;
  both.Tags = {Tag("Make", "Canon"), Tag("MacroMode", "Normal", true)};
  // Headings and the empty row before the vendor section appear in HTML only; plain text runs
  // general and maker tags together. A style name wraps the content of every cell, even the blank
  // ones, in a span of that class.
  const struct {
    const char *Name;
    const TExifInfo *Info;
    bool HTML;
    QString Style;
    QString Expected;
  } cases[] = {
      {"general, HTML", &general, true, "",
       "<table>" + Row("General Information:", "&nbsp;") + Row("Make:", "Canon &amp; &lt;Co&gt; &quot;x&quot;")
           + Row("Model:", "S40") + Row("Empty:", "&nbsp;") + "</table>"},
      {"general, plain", &general, false, "", "Make: Canon & <Co> \"x\"\r\nModel: S40"},
      {"maker rows, HTML", &both, true, "",
       "<table>" + Row("General Information:", "&nbsp;") + Row("Make:", "Canon") + Row("&nbsp;", "&nbsp;")
           + Row("Vendor Information:", "&nbsp;") + Row("MacroMode:", "Normal") + "</table>"},
      {"maker rows, plain", &both, false, "", "Make: Canon\r\nMacroMode: Normal"},
      {"title style", &both, true, "exif",
       "<table>" + Row("<span class=\"exif\">General Information:</span>", "<span class=\"exif\">&nbsp;</span>")
           + Row("<span class=\"exif\">Make:</span>", "<span class=\"exif\">Canon</span>")
           + Row("<span class=\"exif\">&nbsp;</span>", "<span class=\"exif\">&nbsp;</span>")
           + Row("<span class=\"exif\">Vendor Information:</span>", "<span class=\"exif\">&nbsp;</span>")
           + Row("<span class=\"exif\">MacroMode:</span>", "<span class=\"exif\">Normal</span>") + "</table>"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Tables(*c.Info, c.HTML, c.Style, 0).toStdString(), c.Expected.toStdString()) << c.Name;
  TExifInfo empty;
  // Without tags there is no table at all, not an empty one.
  EXPECT_EQ(Tables(empty, true, "", 0), "");
  EXPECT_THROW(CreateHTMLEXIFTable(nullptr, true), std::logic_error);
}

TEST(KelnoExifTables, SummaryAndIPTC)
{
  TExifInfo info;
  info.Tags = {Tag("Make", "Canon"), Tag("Model", "S40")};
  // The summary follows this global list. The file has no FNumber, so HTML shows a blank row for
  // it and plain text skips it.
  EXIFSummaryFieldNames = {"Make", "FNumber"};
  EXPECT_EQ(Tables(info, true, "", 1).toStdString(),
            ("<table>" + Row("Make:", "Canon") + Row("FNumber:", "&nbsp;") + "</table>").toStdString());
  EXPECT_EQ(Tables(info, false, "", 1), "Make: Canon");

  // Repeated fields are scattered through the block and out of order, and have to end up sorted in
  // one row each: c, a, b becomes "a, b, c". Field 199 has no name and gets no row, nor does 2:0.
  const QByteArray block = Dataset(2, 0, QByteArray("\0\x02", 2)) + Dataset(2, 25, "c") + Dataset(2, 120, "A <b>")
                           + Dataset(2, 25, "a") + Dataset(2, 20, "s2") + Dataset(2, 25, "b") + Dataset(2, 20, "s1")
                           + Dataset(2, 199, "unnamed");
  info.IPTC->Parse_IPTC_Segment(TByteView(block));
  EXPECT_EQ(Tables(info, true, "", 2).toStdString(),
            ("<table>" + Row("Caption:", "A &lt;b&gt;") + Row("Keywords:", "a, b, c")
             + Row("SupplementalCategory:", "s1, s2") + "</table>")
                .toStdString());
  EXPECT_EQ(Tables(info, false, "", 2), "Caption: A <b>\r\nKeywords: a, b, c\r\nSupplementalCategory: s1, s2");
  TExifInfo none;
  EXPECT_EQ(Tables(none, true, "", 2), "");
}

TEST(KelnoExifLists, FieldNames)
{
  // The old entry shows that the function replaces the list instead of appending to it.
  QStringList names{"stale"};
  GetEXIFGeneralFieldNames(names);
  ASSERT_EQ(names.size(), 38);
  EXPECT_EQ(names.first(), "ImageDescription");
  EXPECT_EQ(names[12], "ShutterspeedValue");
  EXPECT_EQ(names.last(), "Sharpness");
  GetIPTCFieldNames(names);
  ASSERT_EQ(names.size(), 58);
  EXPECT_EQ(names.first(), "ModelVersion");
  EXPECT_EQ(names[35], "Custom1");
  const QList<TKelnoIPTCTableTag> &table = KelnoIPTCTagTable();
  ASSERT_EQ(table.size(), IPTCTagTableCount);
  // Both tables have to agree entry by entry, order included, so a field added to one must be
  // added at the same place in the other.
  for (int i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].TagNo, IPTCTagTable[i].TagNo);
    EXPECT_EQ(table[i].Order, IPTCTagTable[i].Order);
    EXPECT_EQ(table[i].Description, IPTCTagTable[i].Description);
    EXPECT_EQ(table[i].Size, IPTCTagTable[i].Size);
  }

  TTempFolder folder;
  TTiffBuilder b;
  b.AddAscii(0, 271, "Canon");
  b.AddShort(0, 274, 1);
  const QString file = folder.Write("f.jpg", RealJpeg(ExifSegment(b.Build())));
  GetEXIFFieldNamesFromFile(file, names);
  EXPECT_EQ(names, (QStringList{"Make", "Orientation"}));
  // The list still holds two names from the call before, so this also shows that a file that
  // cannot be read empties it.
  GetEXIFFieldNamesFromFile(folder.File("missing.jpg"), names);
  EXPECT_TRUE(names.isEmpty());
}

TEST(KelnoExifComments, LoadWrappers)
{
  TTempFolder folder;
  const QString file = folder.Write("c.jpg", RealJpeg(Segment(0xFE, " hello ")));
  // The comment is stored with blanks around it and returned trimmed.
  EXPECT_EQ(LoadJpegComment(file), "hello");
  EXPECT_EQ(LoadJpegCommentSafe(file, jcsReturnError), "hello");
  // A missing file gives an empty comment, not an exception.
  EXPECT_EQ(LoadJpegComment(folder.File("missing.jpg")), "");
  Settings.JpegCommentUpdateFileModifiedTime = false;
  const QDateTime old = OldTime();
  SetModified(file, old);
  SaveJpegComment(file, "changed");
  EXPECT_EQ(LoadJpegComment(file), "changed");
  EXPECT_EQ(Modified(file), old);
}

TEST(KelnoExifRotation, TheQuestion)
{
  TTempFolder folder;
  TTiffBuilder b;
  b.AddShort(0, 274, 1);
  const QString tagged = folder.Write("t.jpg", RealJpeg(ExifSegment(b.Build())));
  const QString plain = folder.Write("p.jpg", RealJpeg(QByteArray()));
  // One call of ConfirmRotateEXIF, with the answer queued for it and what it should return. The
  // steps of a case run in order and build on each other.
  struct TStep {
    QString File;
    int Confirm; // EXIFRotationConfirmSave before the call; -1 leaves it
    int Answer;  // mrNone: no question expected
    bool Box;
    bool Result, Cancelled;
  };
  // An answer given without the box is remembered for later calls, but the settings stay. With the
  // box, EXIFRotationConfirmSave goes off and the answer becomes EXIFSaveOrientationOnRotate.
  // Cancel is not remembered, so the next call asks again. With confirmation off or no orientation
  // tag, the saved setting (true here) is returned without a question, and nothing is remembered.
  const struct {
    const char *Name;
    QList<TStep> Steps;
    bool ConfirmAfter, SaveAfter;
  } cases[] = {
      {"off: not asked, not remembered",
       {{tagged, 0, mrNone, false, true, false}, {tagged, 1, mrYes, false, true, false}},
       true,
       true},
      {"no tag: not asked, not remembered",
       {{plain, 1, mrNone, false, true, false},
        {tagged, -1, mrNo, false, false, false},
        {tagged, -1, mrNone, false, false, false}},
       true,
       true},
      {"no with the box",
       {{tagged, 1, mrNo, true, false, false}, {tagged, -1, mrNone, false, false, false}},
       false,
       false},
      {"cancel asks again",
       {{tagged, 1, mrCancel, false, false, true},
        {tagged, -1, mrYes, true, true, false},
        {tagged, -1, mrNone, false, true, false}},
       false,
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    // The remembered answer outlives a call, so without the reset one case would decide the next.
    ResetConfirmRotateEXIF();
    Settings.EXIFSaveOrientationOnRotate = true;
    TScriptedDialogService dialogs;
    TScopedDialogService scope(&dialogs);
    size_t asked = 0;
    for (const TStep &s : c.Steps) {
      if (s.Answer != mrNone) {
        dialogs.Push(s.Answer, s.Box);
        ++asked;
      }
      if (s.Confirm >= 0)
        Settings.EXIFRotationConfirmSave = s.Confirm == 1;
      // Starts as the opposite of what is expected, so the check passes only if the function
      // really sets it.
      bool cancelled = !s.Cancelled;
      EXPECT_EQ(ConfirmRotateEXIF(s.File, cancelled), s.Result);
      EXPECT_EQ(cancelled, s.Cancelled);
      // Counted after each step, so a question too many or too few is caught at the step that
      // caused it.
      EXPECT_EQ(dialogs.Asked.size(), asked);
    }
    EXPECT_EQ(Settings.EXIFRotationConfirmSave, c.ConfirmAfter);
    EXPECT_EQ(Settings.EXIFSaveOrientationOnRotate, c.SaveAfter);
  }
}
