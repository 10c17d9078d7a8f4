// The EXIF, IPTC, JPEG comment and IPTC templates windows over the explorer
// offscreen, on real JPEG files read back with exiv2 and rdjpgcom.

#include "MetadataTestFiles.h"

#include "explorer/FrmIPTC.h"
#include "explorer/FrmIPTCTemplates.h"
#include "explorer/FrmImageExif.h"
#include "explorer/FrmJpegComment.h"
#include "explorer/IPTCTemplates.h"
#include "metadata/IPTCSegment.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// IPTC record-2 dataset numbers. They serve as the map keys of OpenPictures and TIPTCData and,
// through FieldIndex, to find a field of the window.
constexpr int kCaption = 120, kCity = 90, kUrgency = 10;

// Turns a dataset number into its position in IPTCFields(). The window's FieldControls,
// FieldBoxes, FieldValue and SetFieldValue take that same position. The tests use the result as an
// index without checking it, so pass only numbers the table lists; an unlisted one gives -1.
int FieldIndex(int aDataSet)
{
  for (int i = 0; i < IPTCFields().size(); ++i)
    if (IPTCFields()[i].DataSet == aDataSet)
      return i;
  return -1;
}

// Ties one index to three things: entry i of the list given to OpenPictures, the file Pic(i), and
// item i in Select. The numbers are padded to three digits so that name order and index order
// agree.
class MetadataWindows : public ExplorerWindow {
protected:
  // Pictures p000.jpg ... of a folder, each with its datasets, and the explorer on it.
  TFormImageExplorer &OpenPictures(const QList<std::map<int, QString>> &aPictures,
                                   const std::function<void()> &aOptions = {})
  {
    fFolder = fTemp.File(QStringLiteral("pictures"));
    for (int i = 0; i < aPictures.size(); ++i)
      JpegWithIPTC(fFolder, QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')), aPictures[i]);
    TFormImageExplorer &e = Open();
    // The options run after Open() and before Show(), so the settings a test needs are in place
    // when the folder's pictures appear.
    if (aOptions)
      aOptions();
    Show(fFolder);
    return e;
  }
  // Hides the base Select and then updates the panels and windows directly, so that a metadata
  // window already open has followed the selection when this returns. Several tests use it to
  // leave an edit, which is when the window saves or asks.
  void Select(std::initializer_list<int> aIndexes)
  {
    ExplorerWindow::Select(aIndexes);
    fExplorer->UpdatePanelsAndWindows();
  }
  // Must build the same name as OpenPictures: Pic(1) is p001.jpg in fFolder, which is empty until
  // OpenPictures has run.
  QString Pic(int i) const { return QStringLiteral("%1/p%2.jpg").arg(fFolder).arg(i, 3, 10, QLatin1Char('0')); }
  QString fFolder;
};

// The tick box that says whether a field is written in an edit of several pictures. With one
// picture selected it is hidden.
QCheckBox *Box(TFormIPTC &w, int aDataSet)
{
  return w.FieldBoxes[FieldIndex(aDataSet)];
}

} // namespace

// ---- IPTC

TEST_F(MetadataWindows, OpeningAPictureAndClosingTheWindowAsksNothing)
{
  // The values are ones the window shows differently from how they are stored: urgency "8" reads
  // "8 Low" and dataset 75's "a" reads "Morning". With confirmation on, taking that difference for
  // an edit would raise a question at close and land in fDialogs.Asked.
  TFormImageExplorer &e = OpenPictures({{{kCity, "Oslo"}, {kUrgency, "8"}, {75, "a"}, {55, "20200506"}}},
                                       [] { Settings.IPTCConfirmSaving = true; });
  Select({0});
  e.EditIPTCInfo();
  ASSERT_TRUE(FormIPTC);
  TFormIPTC &w = *FormIPTC;
  EXPECT_EQ(w.FieldValue(FieldIndex(kCity)), "Oslo");
  EXPECT_EQ(static_cast<QComboBox *>(w.FieldControls[FieldIndex(kUrgency)])->currentText(), "8 Low");
  EXPECT_EQ(static_cast<QComboBox *>(w.FieldControls[FieldIndex(75)])->currentText(), "Morning");
  EXPECT_TRUE(Box(w, kCity)->isHidden());
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(fDialogs.Asked.empty());
}

// Read, then written: a typed headline through the IPTC window, then the
// comment window opened and closed without an edit.
TEST_F(MetadataWindows, ATypedHeadlineLeavesEveryOtherDatasetAsStoredAndTheDigestCurrent)
{
  // A text control hands its lines back with a bare LF, so this value survives only if an
  // untouched field is written from its stored bytes and not from the control.
  const QByteArray lCrLf("line one\r\nline two");
  // The length is given because the value starts with a NUL; without it QByteArray would stop
  // there and be empty.
  const QByteArray lVersion("\0\x04", 2);
  // Not valid UTF-8, so a pass through QString would change it. It also contains 0x1C, the byte
  // lDataset puts before a dataset, so a reader has to go by the lengths and not search for that
  // byte.
  const QByteArray lPreview("\x00\x01\xFF\xFE\x80\x81\x1C\x02\x05\x00", 10);
  // Each row is a picture's state before the edit. After it the same datasets must be there byte
  // for byte, plus the headline. No row may hold a 2:105 of its own, since the check adds exactly
  // one.
  const struct {
    const char *Name;
    QList<TIIMDataset> Stored;
    QByteArray Comment; // the COM segment's text, none when empty
  } kCases[] = {
      {"declared UTF-8, an urgency the list lacks, a date without a time, a CR LF comment",
       {{1, 90, "\x1B%G"},
        {2, 0, lVersion},
        {2, 10, "9"},
        {2, 55, "20200102"},
        {2, 40, "Keep"},
        {2, 25, "alt"},
        {2, 120, lCrLf}},
       lCrLf},
      {"undeclared UTF-8, a time without a zone, a Latin-1 comment on two lines",
       {{2, 0, lVersion},
        {2, 80, "J\xC3\xBCrgen M\xC3\xBCller"},
        {2, 55, "20200102"},
        {2, 60, "154444"},
        {2, 120, lCrLf},
        {2, 65, "Camera \xC2\xA9"}},
       "Caf\xE9\r\nBar"},
      {"a Latin-1 city in a block declared UTF-8",
       {{1, 90, "\x1B%G"}, {2, 0, lVersion}, {2, 90, "K\xF6ln"}, {2, 25, "eins"}},
       QByteArray()},
      {"preview bytes and an empty object name, undeclared",
       {{2, 0, lVersion}, {2, 202, lPreview}, {2, 5, ""}, {2, 90, "Oslo"}},
       "a comment\rwith a lone CR"},
      {"preview bytes and an empty object name, declared UTF-8",
       {{1, 90, "\x1B%G"}, {2, 0, lVersion}, {2, 5, ""}, {2, 202, lPreview}},
       QByteArray()},
  };
  constexpr int kCount = int(std::size(kCases));
  // Builds a dataset by hand, so the input does not depend on the writer under test: marker,
  // record, number, two-byte length with the high byte first, value. City "Oslo" becomes 1C 02 5A
  // 00 04 and the four letters.
  const auto lDataset = [](const TIIMDataset &d) {
    return QByteArray(1, '\x1C') + char(d.Record) + char(d.Number) + char(d.Value.size() >> 8)
           + char(d.Value.size() & 0xFF) + d.Value;
  };
  // An image resource: signature, id, an empty name padded to two bytes, a four-byte length, the
  // data. Sixteen bytes of data give hex "10", padded to "00000010", so 00 00 00 10. Odd data gets
  // a zero byte after it that the length does not count.
  const auto lResource = [](uint16_t aId, const QByteArray &aData) {
    return QByteArray("8BIM") + char(aId >> 8) + char(aId & 0xFF) + QByteArray(2, '\0')
           + QByteArray::fromHex(QByteArray::number(qulonglong(aData.size()), 16).rightJustified(8, '0')) + aData
           + QByteArray(aData.size() % 2, '\0');
  };
  // A JPEG segment's length includes its own two bytes, hence the + 2: the 18 bytes of lCrLf are
  // written with length 20, as 00 14.
  const auto lSegment = [](uchar aMarker, const QByteArray &aPayload) {
    return QByteArray(1, '\xFF') + char(aMarker) + char((aPayload.size() + 2) >> 8) + char((aPayload.size() + 2) & 0xFF)
           + aPayload;
  };
  const auto lRead = [](const QString &aFile) {
    QFile lFile(aFile);
    return lFile.open(QIODevice::ReadOnly) ? lFile.readAll() : QByteArray();
  };
  // The pictures start without IPTC data; the loop below adds it. Confirmation is off for
  // comments, so an edit detected by mistake would be written at once and show up in the byte
  // comparison at the end.
  TFormImageExplorer &e =
      OpenPictures(QList<std::map<int, QString>>(kCount), [] { Settings.JPEGCommentConfirmSaving = false; });
  for (int i = 0; i < kCount; ++i) {
    QByteArray lBlock;
    for (const TIIMDataset &d : kCases[i].Stored)
      lBlock += lDataset(d);
    // The 14 takes in the NUL that ends the 13-character signature. The filler digest cannot match
    // the block, so the later digest check passes only if saving computed a new one.
    const QByteArray lPayload = QByteArray("Photoshop 3.0", 14) + lResource(0x0404, lBlock)
                                + lResource(0x0425, QByteArray(16, 'x')); // a stale digest
    // Read before the file is opened for writing, which empties it.
    const QByteArray lJpeg = lRead(Pic(i));
    const QByteArray lComment = kCases[i].Comment.isEmpty() ? QByteArray() : lSegment(0xFE, kCases[i].Comment);
    QFile lFile(Pic(i));
    ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
    // The first two bytes are the start-of-image marker, which has to stay in front; the new
    // segments go between it and the rest of the picture.
    lFile.write(lJpeg.left(2) + lSegment(0xED, lPayload) + lComment + lJpeg.mid(2));
  }
  // The user types a headline into each picture in turn and closes the window.
  for (int i = 0; i < kCount; ++i) {
    // Selecting the next picture is what saves the headline typed for the one before. The last
    // picture has no successor, so closing the window after the loop saves it.
    Select({i});
    e.EditIPTCInfo();
    ASSERT_TRUE(FormIPTC);
    FormIPTC->SetFieldValue(FieldIndex(105), "Harbour");
  }
  EXPECT_TRUE(FormIPTC->close());

  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(kCases[i].Name);
    const QByteArray lResources = JpegPhotoshopResources(lRead(Pic(i)));
    const QByteArray lBlock = FindIPTCResourceData(lResources);
    // The character set and the record version are the writer's own.
    const auto lData = [](const QList<TIIMDataset> &aList) {
      // Writes each dataset as text such as "2:90=Oslo", so a failure shows which one differs.
      QList<QByteArray> lOut;
      for (const TIIMDataset &d : aList)
        if (!(d.Record == 1 && d.Number == 90) && !(d.Record == 2 && d.Number == 0))
          lOut.append(QByteArray::number(d.Record) + ":" + QByteArray::number(d.Number) + "=" + d.Value);
      return lOut;
    };
    QList<QByteArray> lExpected = lData(kCases[i].Stored);
    lExpected.append("2:105=Harbour");
    QList<QByteArray> lWritten = lData(ReadIIMDatasets(TByteView(lBlock), true));
    // Both lists are sorted because the order in the block is not part of the promise. They stay
    // lists, so a dataset lost or written twice still fails.
    std::sort(lExpected.begin(), lExpected.end());
    std::sort(lWritten.begin(), lWritten.end());
    EXPECT_EQ(lWritten, lExpected);
    const QByteArray lDigest = QCryptographicHash::hash(lBlock, QCryptographicHash::Md5);
    // The digest is taken over the block exactly as it stands in the file. Comparing the end of
    // the resources with a complete resource checks its id, length and hash together, and that it
    // comes last.
    EXPECT_TRUE(lResources.endsWith(lResource(0x0425, lDigest)));
    const QStringList lTool =
        QString::fromUtf8(ToolOutput(QStringLiteral("exiftool"),
                                     {"-s3", "-IPTCDigest", "-CurrentIPTCDigest", "-Warning", "-Headline", Pic(i)}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // ToolOutput is empty when exiftool cannot run, and the check is then skipped. Otherwise three
    // lines are expected: stored digest, computed digest, headline. A warning would add a fourth
    // and fail.
    if (!lTool.isEmpty()) {
      EXPECT_EQ(lTool, QStringList({QString::fromLatin1(lDigest.toHex()), QString::fromLatin1(lDigest.toHex()),
                                    QStringLiteral("Harbour")}));
    }

    // The comment window shows the comment and, unedited, writes nothing.
    const QByteArray lBefore = lRead(Pic(i));
    Select({i});
    e.EditJpegComment();
    ASSERT_TRUE(FormJpegComment);
    // Only whether there is text is compared, because the memo does not keep CR or CR LF line
    // ends. The bytes are covered by the file comparison below.
    EXPECT_EQ(FormJpegComment->cxMemoComment->toPlainText().isEmpty(), kCases[i].Comment.isEmpty());
    EXPECT_TRUE(FormJpegComment->close());
    EXPECT_EQ(lRead(Pic(i)), lBefore);
  }
  EXPECT_TRUE(fDialogs.Asked.empty());
}

// A value all selected pictures share is shown, and one that differs is left empty. Typing ticks
// the field's box, and only ticked fields are written, so the shared city shown in the window
// stays unticked and the captions "one" and "two" both become "Harbour".
TEST_F(MetadataWindows, SeveralPicturesShowWhatTheyShareAndATypedCaptionIsWrittenToAll)
{
  TFormImageExplorer &e = OpenPictures({{{kCity, "Oslo"}, {kCaption, "one"}}, {{kCity, "Oslo"}, {kCaption, "two"}}},
                                       [] { Settings.IPTCConfirmSaving = true; });
  Select({0, 1});
  e.EditIPTCInfo();
  TFormIPTC &w = *FormIPTC;
  EXPECT_TRUE(w.MultiFileEdit());
  EXPECT_EQ(w.windowTitle(), "Multi Image IPTC Information - 2 images");
  EXPECT_EQ(w.FieldValue(FieldIndex(kCity)), "Oslo");
  EXPECT_EQ(w.FieldValue(FieldIndex(kCaption)), "");
  EXPECT_FALSE(Box(w, kCity)->isHidden());
  w.SetFieldValue(FieldIndex(kCaption), "Harbour");
  for (int i = 0; i < w.FieldBoxes.size(); ++i)
    EXPECT_EQ(w.FieldBoxes[i]->isChecked(), i == FieldIndex(kCaption)) << IPTCFields()[i].ControlName;
  // Answers are queued before the call that asks, since the question comes up and is answered
  // inside SaveIPTC.
  fDialogs.Push(mrYes);
  EXPECT_TRUE(w.SaveIPTC(true));
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, "Save IPTC changes to selected 2 images?");
  for (int i : {0, 1}) {
    EXPECT_EQ(Exiv2Value(Pic(i), "Iptc.Application2.Caption"), "Harbour");
    EXPECT_EQ(Exiv2Value(Pic(i), "Iptc.Application2.City"), "Oslo");
  }
}

// Typing ticks both boxes and the caption's is then cleared by hand. The typed caption is dropped
// and each picture keeps its own, while the city is written.
TEST_F(MetadataWindows, AnUntickedFieldIsLeftAloneInEveryPicture)
{
  TFormImageExplorer &e = OpenPictures({{{kCity, "Oslo"}, {kCaption, "one"}}, {{kCity, "Oslo"}, {kCaption, "two"}}});
  Select({0, 1});
  e.EditIPTCInfo();
  TFormIPTC &w = *FormIPTC;
  w.SetFieldValue(FieldIndex(kCaption), "Harbour");
  w.SetFieldValue(FieldIndex(kCity), "Bergen");
  Box(w, kCaption)->setChecked(false);
  EXPECT_TRUE(w.SaveIPTC(true));
  EXPECT_TRUE(fDialogs.Asked.empty()) << "the question is off by default";
  EXPECT_EQ(Exiv2Value(Pic(0), "Iptc.Application2.Caption"), "one");
  EXPECT_EQ(Exiv2Value(Pic(1), "Iptc.Application2.Caption"), "two");
  EXPECT_EQ(Exiv2Value(Pic(1), "Iptc.Application2.City"), "Bergen");
}

TEST_F(MetadataWindows, APngAmongThePicturesIsLeftOutAndNamedInTheCaption)
{
  TFormImageExplorer &e = OpenPictures({{}, {}});
  QImage lImage(16, 16, QImage::Format_RGB32);
  lImage.fill(Qt::green);
  ASSERT_TRUE(lImage.save(fFolder + "/p002.png"));
  e.RefreshView();
  // The refreshed list is waited for, because index 2, the PNG, can be selected only once it has
  // three items.
  ASSERT_TRUE(WaitFor([&] { return e.ThumbView->Items().Count() == 3; }));
  Select({0, 1, 2});
  e.EditIPTCInfo();
  EXPECT_EQ(FormIPTC->windowTitle(), "Multi Image IPTC Information - 3 images, 2 images support IPTC");
}

// close() returns false on Cancel and the form lives on, so w stays valid for the second attempt.
// The answer to that one is Yes, which writes the urgency and leaves the caption that was not
// edited.
TEST_F(MetadataWindows, CancelInTheCloseQuestionKeepsTheWindowAndTheEdit)
{
  TFormImageExplorer &e = OpenPictures({{{kCaption, "one"}}}, [] { Settings.IPTCConfirmSaving = true; });
  Select({0});
  e.EditIPTCInfo();
  TFormIPTC &w = *FormIPTC;
  w.SetFieldValue(FieldIndex(kUrgency), "1");
  fDialogs.Push(mrCancel);
  EXPECT_FALSE(w.close());
  ASSERT_TRUE(FormIPTC);
  EXPECT_EQ(w.FieldValue(FieldIndex(kUrgency)), "1");
  EXPECT_EQ(fDialogs.Asked.back().Msg, QStringLiteral("Save IPTC changes to \"%1\"?").arg(Pic(0)));
  fDialogs.Push(mrYes);
  EXPECT_TRUE(w.close());
  EXPECT_EQ(Exiv2Value(Pic(0), "Iptc.Application2.Urgency"), "1");
  EXPECT_EQ(Exiv2Value(Pic(0), "Iptc.Application2.Caption"), "one");
}

TEST_F(MetadataWindows, ATemplateLoadedWithClearTicksEveryFieldOfAMultiFileEdit)
{
  TFormImageExplorer &e = OpenPictures({{{kCaption, "one"}}, {{kCaption, "two"}}});
  // Set before IPTCTemplatesPath() is first called, as the templates' folder lies below this path.
  Settings.UserLayoutsPath = fTemp.File("Layouts/");
  TIPTCData t;
  t.SetString(kCity, "Rome");
  QDir().mkpath(IPTCTemplatesPath());
  // The clear option is stored in the template itself; the templates window shows it as its ticked
  // box when the template is selected.
  SaveIPTCTemplate(IPTCTemplateFileName(IPTCTemplatesPath(), "Rome"), t, IPTCLoadOptions({IloClearCurrent}));
  Select({0, 1});
  e.EditIPTCInfo();
  FormIPTC->ButtonTemplates->click();
  ASSERT_TRUE(FormIPTCTemplates);
  TFormIPTCTemplates &lTemplates = *FormIPTCTemplates;
  ASSERT_EQ(lTemplates.ListBoxTemplates->count(), 1);
  EXPECT_TRUE(lTemplates.CBClearCurrentIPTCInfo->isChecked());
  lTemplates.LoadCurrentTemplate();
  // Clearing makes every field part of the edit, including those the template has no value for.
  // That is why saving removes the captions "one" and "two" and does not just set the city.
  for (QCheckBox *b : FormIPTC->FieldBoxes)
    EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(FormIPTC->FieldValue(FieldIndex(kCity)), "Rome");
  EXPECT_TRUE(FormIPTC->SaveIPTC(true));
  for (int i : {0, 1}) {
    EXPECT_EQ(Exiv2Value(Pic(i), "Iptc.Application2.City"), "Rome");
    EXPECT_EQ(Exiv2Value(Pic(i), "Iptc.Application2.Caption"), "") << "cleared in every picture";
  }
}

// A template made elsewhere: what the window cannot show or a picture cannot
// hold is named, and what the window then shows is what the file gets.
TEST_F(MetadataWindows, ATemplateValueThatCannotBeStoredIsNamedAndTheFileGetsWhatTheWindowShows)
{
  TFormImageExplorer &e = OpenPictures({{{kCaption, "one"}, {kUrgency, "3"}}});
  Settings.UserLayoutsPath = fTemp.File("Layouts/");
  QDir().mkpath(IPTCTemplatesPath());
  // Past 32767, the largest length a dataset's plain two-byte length can give. Each letter is one
  // byte in UTF-8, so the cut falls at the same place in characters and in bytes.
  const QString lLong(70000, QLatin1Char('w'));
  fTemp.Write(QStringLiteral("Layouts/IPTC/Odd.xml"),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><IPTC_data>"
                             "<tag><name>Urgency</name><data>not-a-digit</data><id>10</id></tag>"
                             "<tag><name>Caption</name><data>%1</data><id>120</id></tag>"
                             "<tag><name>City</name><data>Oslo</data><id>90</id></tag></IPTC_data>")
                  .arg(lLong)
                  .toUtf8());
  Select({0});
  e.EditIPTCInfo();
  FormIPTC->ButtonTemplates->click();
  ASSERT_TRUE(FormIPTCTemplates);
  // The message comes up inside LoadCurrentTemplate, so its answer has to be waiting. One message
  // names both values.
  fDialogs.Push(mrOk);
  FormIPTCTemplates->LoadCurrentTemplate();
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  const QString lSaid = fDialogs.Asked[0].Msg;
  EXPECT_TRUE(
      lSaid.startsWith(QStringLiteral("The IPTC template \"Odd\" holds what a picture's IPTC data cannot take")))
      << lSaid.toStdString();
  EXPECT_TRUE(
      lSaid.contains(QStringLiteral("Urgency: \"not-a-digit\" is not a value the IPTC window offers; left out.")))
      << lSaid.toStdString();
  EXPECT_TRUE(lSaid.contains(QStringLiteral("Caption: 70000 characters, more than an IPTC field holds; cut to the "
                                            "first 32767.")))
      << lSaid.toStdString();
  EXPECT_EQ(FormIPTC->FieldValue(FieldIndex(kUrgency)), "3") << "the picture's own urgency stays";
  EXPECT_EQ(FormIPTC->FieldValue(FieldIndex(kCaption)), lLong.left(32767));
  EXPECT_TRUE(FormIPTC->SaveIPTC(true));
  EXPECT_EQ(Exiv2Value(Pic(0), "Iptc.Application2.Urgency"), "3");
  EXPECT_EQ(Exiv2Value(Pic(0), "Iptc.Application2.City"), "Oslo");
  // Reads the caption back from the file and compares it with the window, so the cut has to have
  // happened in what is shown and not only on writing.
  TIPTCData lStored;
  lStored.LoadFromGraphic(Pic(0));
  EXPECT_EQ(lStored.GetString(kCaption), FormIPTC->FieldValue(FieldIndex(kCaption)));
}

TEST_F(MetadataWindows, SavingUnderAListedNameSelectsItOutsideTheFolderWarnsAndDeletingAGoneFileDropsTheEntry)
{
  TFormImageExplorer &e = OpenPictures({{{kCity, "Oslo"}}});
  Settings.UserLayoutsPath = fTemp.File("Layouts/");
  QDir().mkpath(IPTCTemplatesPath());
  // Both templates are saved empty, so finding "Oslo" in Coast.xml later proves that it was
  // overwritten with the window's data. They are listed as rows 0 and 1.
  for (const char *n : {"Coast", "Mountains"})
    SaveIPTCTemplate(IPTCTemplateFileName(IPTCTemplatesPath(), n), TIPTCData(), 0);
  Select({0});
  e.EditIPTCInfo();
  FormIPTC->ButtonTemplates->click();
  TFormIPTCTemplates &t = *FormIPTCTemplates;
  ASSERT_EQ(t.ListBoxTemplates->count(), 2);
  // Takes the place of the file dialog: it is handed the templates' folder and returns the chosen
  // path.
  t.AskSaveFileName = [](const QString &aFolder) { return aFolder + "Coast.xml"; };
  t.SaveTemplate();
  EXPECT_EQ(t.ListBoxTemplates->count(), 2);
  EXPECT_EQ(t.ListBoxTemplates->currentRow(), 0);
  EXPECT_TRUE(ReadIPTCTemplateText(IPTCTemplatesPath() + "Coast.xml").contains("Oslo"));
  // Saved elsewhere: a warning first, and the list stays as it is.
  t.AskSaveFileName = [&](const QString &) { return fTemp.File("elsewhere.xml"); };
  fDialogs.Push(mrNo);
  t.SaveTemplate();
  EXPECT_TRUE(fDialogs.Asked.back().Msg.startsWith("You have to save the IPTC template in the IPTC folder"));
  EXPECT_FALSE(QFileInfo::exists(fTemp.File("elsewhere.xml")));

  // The file goes while its entry is still listed. Deleting still asks, then drops the entry, and
  // leaves nothing selected so that no other template takes its place unnoticed.
  ASSERT_TRUE(QFile::remove(IPTCTemplateFileName(IPTCTemplatesPath(), "Mountains")));
  t.ListBoxTemplates->setCurrentRow(1);
  fDialogs.Push(mrYes);
  t.DeleteTemplate();
  EXPECT_EQ(fDialogs.Asked.back().Msg, "Are you sure you want to delete the \"Mountains\" preset?");
  EXPECT_EQ(t.ListBoxTemplates->count(), 1);
  EXPECT_TRUE(t.ListBoxTemplates->selectedItems().isEmpty());
}

// ---- JPEG comments

TEST_F(MetadataWindows, ACommentTypedForThreePicturesIsWrittenIntoAllAfterYes)
{
  // The memo starts empty with its box unticked, and setting text ticks it. The window stays open
  // after saving, so the later selections show how it reads the stored comments again.
  TFormImageExplorer &e = OpenPictures({{}, {}, {}}, [] { Settings.JPEGCommentConfirmSaving = true; });
  Select({0, 1, 2});
  e.EditJpegComment();
  ASSERT_TRUE(FormJpegComment);
  TFormJpegComment &w = *FormJpegComment;
  EXPECT_EQ(w.cxMemoComment->toPlainText(), "");
  EXPECT_TRUE(w.PanelMulti->isVisibleTo(&w));
  EXPECT_FALSE(w.CBJpegComment->isChecked());
  w.cxMemoComment->setPlainText("Holiday");
  EXPECT_TRUE(w.CBJpegComment->isChecked());
  fDialogs.Push(mrYes);
  EXPECT_TRUE(w.SaveChanges(true));
  EXPECT_EQ(fDialogs.Asked.back().Msg, "Save Jpeg comment changes to 3 images?");
  for (int i : {0, 1, 2})
    EXPECT_EQ(Rdjpgcom(Pic(i)), "Holiday");
  // Shared by all three now; two of three after one changes.
  Select({0, 1, 2});
  EXPECT_EQ(w.cxMemoComment->toPlainText(), "Holiday");
  // Written past the window, straight into one file. Selecting again has to read it, and as the
  // three comments now differ the memo is empty.
  SaveJpegComment(Pic(1), "Work");
  Select({0, 1, 2});
  EXPECT_EQ(w.cxMemoComment->toPlainText(), "");
}

// An edit is what changes the stored comment: blanks and line breaks at its
// ends are never stored, other spaces are.
TEST_F(MetadataWindows, WhatTheCommentStoresIsTheEditAndAPngHasNoComment)
{
  TFormImageExplorer &e = OpenPictures({{}}, [] { Settings.JPEGCommentConfirmSaving = true; });
  QImage lImage(16, 16, QImage::Format_RGB32);
  lImage.fill(Qt::green);
  ASSERT_TRUE(lImage.save(fFolder + "/p001.png"));
  e.RefreshView();
  ASSERT_TRUE(WaitFor([&] { return e.ThumbView->Items().Count() == 2; }));
  // The memo keeps an ideographic space; the writer trims only blanks and
  // control characters.
  const QString lWide = QStringLiteral("Holiday") + QChar(0x3000);
  // The rows run in order on one file, each starting from the comment the row before it stored.
  // The last depends on the third having stored the ideographic space, or taking it away would be
  // no edit.
  const struct {
    const char *Name;
    QString Typed;
    bool Asked;
    QString Stored;
  } kCases[] = {
      {"untouched", QStringLiteral("Holiday"), false, QStringLiteral("Holiday")},
      {"blanks and a line break added at the ends", QStringLiteral("  Holiday \n"), false, QStringLiteral("Holiday")},
      {"an ideographic space added at the end", lWide, true, lWide},
      {"the ideographic space taken away", QStringLiteral("Holiday"), true, QStringLiteral("Holiday")},
  };
  SaveJpegComment(Pic(0), "Holiday");
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    // Cleared before going back to the JPEG, so the count also covers that move: the notice the
    // memo showed for the PNG must not count as an edit either.
    fDialogs.Asked.clear();
    Select({0});
    e.EditJpegComment();
    TFormJpegComment &w = *FormJpegComment;
    // The memo is set only when the text differs, so the "untouched" row really leaves it alone.
    if (c.Typed != w.cxMemoComment->toPlainText())
      w.cxMemoComment->setPlainText(c.Typed);
    if (c.Asked)
      fDialogs.Push(mrYes);
    // Moving to the PNG leaves the edit, and this is where the question comes up and the comment
    // is stored.
    Select({1});
    EXPECT_EQ(fDialogs.Asked.size(), size_t(c.Asked));
    EXPECT_EQ(LoadJpegComment(Pic(0)), c.Stored);
    EXPECT_FALSE(w.cxMemoComment->isEnabled());
    EXPECT_EQ(w.cxMemoComment->toPlainText(), "Jpeg comment not available. File is not a Jpeg File.");
  }
}

TEST_F(MetadataWindows, TheCommentWindowOpensOnlyForASelection)
{
  TFormImageExplorer &e = OpenPictures({{}});
  e.ThumbView->UnSelectAll();
  e.EditJpegComment();
  // Either state will do: the window was not created, or it exists but is not shown.
  EXPECT_TRUE(!FormJpegComment || FormJpegComment->isHidden());
  e.EditIPTCInfo();
  ASSERT_TRUE(FormIPTC);
  EXPECT_TRUE(FormIPTC->isVisible()) << "shown as it is";
}

// Each window is a tool window of the explorer, which the window manager
// keeps above it while it is open (the keyboard they take when a command opens
// them is the window manager's to give: checked under openbox).
TEST_F(MetadataWindows, EachCommandOpensAToolWindowOfTheExplorer)
{
  TFormImageExplorer &e = OpenPictures({{}});
  Select({0});
  // Functions and not pointers, because a window may not exist until its action is triggered; each
  // is looked up after that.
  const std::pair<QAction *, std::function<QWidget *()>> kCommands[] = {
      {e.ActionEXIFInfo, [] { return FormImageExif.data(); }},
      {e.ActionIPTCInfo, [] { return FormIPTC.data(); }},
      {e.ActionJpegComment, [] { return FormJpegComment.data(); }}};
  for (const auto &[lAction, lWindow] : kCommands) {
    SCOPED_TRACE(lAction->text().toStdString());
    lAction->trigger();
    QWidget *w = lWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowType(), Qt::Tool);
    EXPECT_EQ(w->parentWidget(), &e);
  }
}

// ---- EXIF

TEST_F(MetadataWindows, ExifWindowForgetsADeletedFileAndKeepsTheSelectedRowAcrossPictures)
{
  TFormImageExplorer &e = OpenPictures({{}, {}});
  Select({0});
  e.ShowEXIFInfo();
  ASSERT_TRUE(FormImageExif);
  TFormImageExif &w = *FormImageExif;
  const QStringList lSavedFields = EXIFSummaryFieldNames;
  // The field names are shared by the whole program. The guard puts them back even when an ASSERT
  // leaves the test early.
  const auto lRestore = qScopeGuard([&] { EXIFSummaryFieldNames = lSavedFields; });
  EXIFSummaryFieldNames = {"Make", "Model", "ISO"};
  w.TabControl1->setCurrentIndex(1);
  // Three named fields and one more row ahead of "Model", which puts "Model" at index 2.
  ASSERT_EQ(w.ListView->topLevelItemCount(), 4);
  w.ListView->setCurrentItem(w.ListView->topLevelItem(2));
  w.ShowEXIFInfo(Pic(1));
  ASSERT_TRUE(w.ListView->currentItem());
  EXPECT_EQ(w.ListView->currentItem()->text(0), "Model");
  EXPECT_TRUE(w.windowTitle().endsWith(" - p001.jpg"));
  QFile::remove(Pic(1));
  // The same path again, now without a file: the old rows and the file name in the title must both
  // go.
  w.ShowEXIFInfo(Pic(1));
  ASSERT_EQ(w.ListView->topLevelItemCount(), 1);
  EXPECT_EQ(w.ListView->topLevelItem(0)->text(0), "No EXIF info available");
  EXPECT_EQ(w.windowTitle(), "Image Exif Information");
}

TEST_F(MetadataWindows, OpenWindowsAreRememberedAtCloseAndReopenedAtStart)
{
  TFormImageExplorer &e = OpenPictures({{}});
  Select({0});
  e.ShowEXIFInfo();
  e.EditJpegComment();
  EXPECT_TRUE(e.close());
  EXPECT_TRUE(Settings.ImageExifVisible);
  EXPECT_FALSE(Settings.ImageIPTCVisible);
  EXPECT_TRUE(Settings.ImageJpegCommentVisible);
  Close();
  // Without this the wait below could be met by the window from before the restart.
  ASSERT_FALSE(FormImageExif);
  Open();
  // Set by hand after Open(), so the second half does not depend on what the first one stored.
  // Show() then has to bring back the two windows marked visible and leave out the third.
  Settings.ImageExifVisible = true;
  Settings.ImageJpegCommentVisible = true;
  Settings.ImageIPTCVisible = false;
  Show(fFolder);
  ASSERT_TRUE(WaitFor([] { return FormImageExif && FormJpegComment; }));
  EXPECT_FALSE(FormIPTC);
}
