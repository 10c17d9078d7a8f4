// The batch rename window on the explorer's folder of real JPEG files: a
// picture whose new name would have nothing before its extension shows why
// in the preview and keeps its name, while the others are renamed.

#include "ExplorerWindowFixture.h"
#include "explorer/FrmRenameFiles.h"

#include <QPushButton>
#include <QTreeWidget>

TEST_F(ExplorerWindow, ARenameThatWouldLoseTheNameShowsWhyAndLeavesThatFile)
{
  const QString lFolder = fTemp.File(QStringLiteral("r"));
  QDir().mkpath(lFolder);
  for (const char *lComment : {"Sea", ""}) {
    TJpegMarkers lMarkers;
    if (*lComment)
      lMarkers.Comments << QByteArray(lComment);
    const QString lName = *lComment ? QStringLiteral("/a.jpg") : QStringLiteral("/b.jpg");
    EncodeJpeg(lFolder + lName, TBitmap32(16, 12), 85, lMarkers);
  }
  Open();
  Show(lFolder);
  ASSERT_TRUE(LoadDone());
  Settings.RenameTypeSimple = false;
  Settings.RenameSelectFiles = sfAll;
  Settings.RenameDoRenameFiles = true;
  Settings.RenameFileName = QStringLiteral("<JpegComment>.<extension>");
  TFormRenameFiles lForm(fExplorer.get(), *fExplorer);
  lForm.show();
  ASSERT_EQ(lForm.ListReport->topLevelItemCount(), 2);
  const QTreeWidgetItem &a = *lForm.ListReport->topLevelItem(0), &b = *lForm.ListReport->topLevelItem(1);
  EXPECT_EQ(a.text(1), QStringLiteral("Sea.jpg"));
  EXPECT_EQ(b.text(1), QStringLiteral("Left as it is: \".jpg\" has no name before the extension"));
  EXPECT_EQ(b.foreground(1).color(), QColor(Qt::red));
  EXPECT_TRUE(lForm.ButtonOK->isEnabled());

  fDialogs.Push(mrYes);
  EXPECT_TRUE(lForm.OKClick());
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  // The file left as it is is not counted.
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("Are you sure you want to rename 1 file?"));
  EXPECT_EQ(QDir(lFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"Sea.jpg", "b.jpg"}));
}
