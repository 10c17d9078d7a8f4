// What the explorer keeps for a picture this account may not write: a turn
// (Ctrl+R) and a title that would go into the file stay in the image
// database, stand over the file's own orientation and caption after F5 and
// after coming back to the folder, and the IPTC and comment windows show the
// file's data read-only and say why in the window. Run as the account nobody
// (the tests run as root, whom no permission stops), on the user's own
// read-only file and another account's.

#include "MetadataTestFiles.h"

#include "common/AnotherAccount.h"
#include "common/AsNobody.h"
#include "explorer/FrmIPTC.h"
#include "explorer/FrmJpegComment.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardPaths>

namespace {

constexpr char kChildFolder[] = "KELNO_TEST_KEPT_EDITS";

class KeptEdits : public ExplorerWindow {
protected:
  int IndexOf(const QString &aName) const
  {
    const TThumbItems &lItems = fExplorer->ThumbView->Items();
    for (int i = 0; i < lItems.Count(); ++i)
      if (lItems[i]->Caption() == aName)
        return i;
    return -1;
  }
  // The picture's record in the folder model, as the last load made it.
  TMemImageInfo Record(const QString &aName)
  {
    const int i = IndexOf(aName);
    EXPECT_GE(i, 0) << aName.toStdString();
    if (i < 0 || !fModel->LoadMemImageInfo(fExplorer->ThumbView->Items()[i]->ID, true))
      return TMemImageInfo();
    return fModel->MemImageInfo;
  }
  void SelectName(const QString &aName)
  {
    Select({IndexOf(aName)});
    fExplorer->UpdatePanelsAndWindows();
  }
  // The user's part, as nobody.
  void EditAsNobody(const QString &aFolder);
};

// The caption's place among the IPTC window's fields.
int CaptionField()
{
  for (int i = 0; i < IPTCFields().size(); ++i)
    if (IPTCFields()[i].DataSet == 120)
      return i;
  return -1;
}

const char *const kKeptNames[] = {"0-own.jpg", "1-theirs.jpg"}; // by TNotWritable

void KeptEdits::EditAsNobody(const QString &aFolder)
{
  Settings.EXIFAutoRotate = true;
  Settings.EXIFSaveOrientationOnRotate = true;
  Settings.Title1Storage = tsIPTCCaption;
  Open();
  Show(aFolder);
  ASSERT_TRUE(LoadDone());
  for (const TNotWritable k : kNotWritableKinds) {
    SCOPED_TRACE(NotWritableName(k));
    const QString lName = QLatin1String(kKeptNames[k]);
    const QString lFile = aFolder + QLatin1Char('/') + lName;
    const QString lReason = NotWritableReason(k);
    fDialogs.Asked.clear();
    SelectName(lName);
    fDialogs.Push(mrOk);
    fExplorer->ActionRotateRight->trigger();
    TImagePanel lTitles;
    lTitles.Title1 = QStringLiteral("Kept title");
    fDialogs.Push(mrOk);
    fModel->SaveTitles({Record(lName).ID}, lTitles);
    EXPECT_EQ(fDialogs.Messages(),
              QStringList({QStringLiteral("Unable to save the EXIF orientation of \"%1\". %2.\nThe rotation is kept in "
                                          "the image database.")
                               .arg(lFile, lReason),
                           QStringLiteral("Unable to save title for \"%1\". %2.\nThe title is kept in the image "
                                          "database.")
                               .arg(lFile, lReason)}));

    // The windows show what the file holds, and take no edit.
    fExplorer->EditIPTCInfo();
    ASSERT_TRUE(FormIPTC);
    EXPECT_EQ(FormIPTC->FieldValue(CaptionField()), QStringLiteral("Harbour"));
    EXPECT_TRUE(static_cast<QPlainTextEdit *>(FormIPTC->FieldControls[CaptionField()])->isReadOnly());
    EXPECT_EQ(FormIPTC->LabelDescription->text(), QStringLiteral("Shown read-only: %1.").arg(lReason));
    EXPECT_TRUE(FormIPTC->close());
    fExplorer->EditJpegComment();
    ASSERT_TRUE(FormJpegComment);
    EXPECT_EQ(FormJpegComment->cxMemoComment->toPlainText(), QStringLiteral("Old comment"));
    EXPECT_TRUE(FormJpegComment->cxMemoComment->isEnabled());
    EXPECT_TRUE(FormJpegComment->cxMemoComment->isReadOnly());
    // Said in the window, where no window manager cuts it.
    EXPECT_TRUE(FormJpegComment->LabelReadOnly->isVisibleTo(FormJpegComment));
    EXPECT_EQ(FormJpegComment->LabelReadOnly->text(), QStringLiteral("Shown read-only: %1.").arg(lReason));
    EXPECT_TRUE(FormJpegComment->close());
  }
  fDialogs.Asked.clear();
  const QString lElsewhere = fTemp.File(QStringLiteral("elsewhere"));
  ASSERT_TRUE(QDir().mkpath(lElsewhere));
  const struct {
    const char *Name;
    std::function<void()> Reload;
  } kReloads[] = {
      {"F5", [&] { fExplorer->RefreshView(); }},
      {"leaving the folder and coming back",
       [&] {
         fExplorer->ChangeImageFolder(lElsewhere, false);
         fExplorer->ChangeImageFolder(aFolder, false);
       }},
  };
  for (const auto &r : kReloads) {
    SCOPED_TRACE(r.Name);
    r.Reload();
    ASSERT_TRUE(LoadDone());
    for (const char *n : kKeptNames) {
      const TMemImageInfo lRecord = Record(QLatin1String(n));
      EXPECT_EQ(lRecord.Rotation, 9000) << n;
      EXPECT_EQ(lRecord.Title1, QStringLiteral("Kept title")) << n;
      EXPECT_EQ(fExplorer->ThumbView->Items()[IndexOf(QLatin1String(n))]->Rotation(), 9000) << n;
    }
  }
  EXPECT_EQ(fDialogs.Asked.size(), 0u);
}

} // namespace

TEST_F(KeptEdits, ATurnAndATitleOfAFileThisAccountMayNotWriteSurviveAReload)
{
  if (qEnvironmentVariableIsSet(kChildFolder)) {
    EditAsNobody(qEnvironmentVariable(kChildFolder));
    return;
  }
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty());
  if (const QString lWhyNot = CannotRunThisTestAsNobody(); !lWhyNot.isEmpty())
    GTEST_SKIP() << lWhyNot.toStdString();
  const QString lFolder = fTemp.File(QStringLiteral("pictures"));
  for (const char *n : kKeptNames) {
    const QString lFile = JpegWithIPTC(lFolder, QLatin1String(n), {{120, QStringLiteral("Harbour")}});
    SaveJpegComment(lFile, QStringLiteral("Old comment"));
    ASSERT_EQ(ToolOutput(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                                      QStringLiteral("-Orientation#=1"), lFile}),
              QByteArray());
  }
  ASSERT_TRUE(GiveToNobody(lFolder, true));
  std::vector<TFileState> lBefore;
  for (const TNotWritable k : kNotWritableKinds) {
    MakeNotWritable(lFolder + QLatin1Char('/') + QLatin1String(kKeptNames[k]), k);
    lBefore.push_back(FileState(lFolder + QLatin1Char('/') + QLatin1String(kKeptNames[k])));
  }
  const TChildRun r = RunThisTestAsNobody(lFolder, {{QLatin1String(kChildFolder), lFolder}});
  EXPECT_EQ(r.ExitCode, 0) << r.Output.toStdString();
  for (const TNotWritable k : kNotWritableKinds)
    EXPECT_EQ(FileState(lFolder + QLatin1Char('/') + QLatin1String(kKeptNames[k])), lBefore[size_t(k)])
        << NotWritableName(k);
}
