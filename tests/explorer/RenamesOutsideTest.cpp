// Files another program renames in the folder the explorer shows, on real
// JPEG files and a real image database: every picture keeps what is kept
// for it (titles, check mark, turn, place in a custom order) through plain
// renames, renames right after Kelno wrote the file itself, fast swaps and
// renames onto a taken name, also with the viewer open, before and after
// F5; what was kept for a file that is gone passes to no other picture.

#include "MetadataTestFiles.h"
#include "core/twshared/TwServedLoop.h"
#include "database/DataModuleHooks.h"
#include "database/SQLiteQt.h"
#include "explorer/FrmFullScreen.h"
#include "explorer/FrmIPTC.h"
#include "explorer/FrmJpegComment.h"
#include "explorer/FrmRenameFiles.h"
#include "imaging/twImageViewer/twImage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <ostream>
#include <sys/stat.h>

namespace {

quint64 Inode(const QString &aFile)
{
  struct stat s;
  return ::stat(QFile::encodeName(aFile).constData(), &s) == 0 ? quint64(s.st_ino) : 0;
}

// What the explorer keeps for a picture.
struct TKept {
  QString Title1, Title2;
  bool Checked = true;
  int32_t Rotation = 0;
  bool operator==(const TKept &) const = default;
};

void PrintTo(const TKept &k, std::ostream *aOut)
{
  *aOut << "{" << k.Title1.toStdString() << " | " << k.Title2.toStdString() << " | "
        << (k.Checked ? "checked" : "unchecked") << " | " << k.Rotation << "}";
}

// Picture k of a folder is (40 + 8k) x 30 pixels: its size tells it apart.
QSize PictureSize(int k)
{
  return {40 + 8 * k, 30};
}

struct TRenameCase {
  const char *What;
  QStringList Names;
  std::vector<std::pair<QString, QString>> Moves; // done one right after the other
  QString Written;                                // Kelno writes its IPTC title just before
  QString Viewed;                                 // the viewer shows it
};

class RenamesOutside : public ExplorerWindow {
protected:
  ~RenamesOutside() override
  {
    if (fViewer)
      delete fViewer.data();
  }
  void ShowPictures(const QString &aFolder, const QStringList &aNames)
  {
    QDir().mkpath(aFolder);
    for (int k = 0; k < aNames.size(); ++k) {
      const QSize s = PictureSize(k);
      TBitmap32 b(s.width(), s.height());
      for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
          b.ScanLine(y)[x] = Color32(uint8_t(x * 5 + k * 40), uint8_t(y * 7), uint8_t(k * 60));
      EncodeJpeg(aFolder + QLatin1Char('/') + aNames[k], b, 85, TJpegMarkers());
    }
    WaitPastBirthOf(aFolder + QLatin1Char('/') + aNames.last());
    fExplorer->ChangeImageFolder(aFolder, false);
    ASSERT_TRUE(LoadDone());
  }
  QList<int32_t> ShownIDs() const
  {
    QList<int32_t> r;
    for (int i = 0; i < fExplorer->ThumbView->Items().Count(); ++i)
      r << fExplorer->ThumbView->Items()[i]->ID;
    return r;
  }
  TKept Kept(int32_t aID)
  {
    TKept k;
    if (!fModel->LoadMemImageInfo(aID, true))
      return k;
    const TMemImageInfo &m = fModel->MemImageInfo;
    return {m.Title1, m.Title2, m.Selected, m.Rotation};
  }
  QString NameOf(int32_t aID) const
  {
    const TThumbItem *t = fExplorer->ThumbView->FindByID(aID);
    return t ? t->FullFileName() : QString();
  }
  // The image database's titles of the pictures in aFolder, by name.
  QMap<QString, QString> StoredTitles(const QString &aFolder)
  {
    QMap<QString, QString> r;
    TSQLiteDatabase &db = *fDatabase->SQLiteDatabase;
    for (TSQLiteQuery q = db.Query("SELECT FullFilename, Title1 FROM Files;"); !q.Eof(); q.Next())
      if (QFileInfo(FieldText(q, 0)).path() == aFolder)
        r.insert(FieldText(q, 0), FieldText(q, 1));
    return r;
  }
  void OpenViewer(int32_t aID)
  {
    fExplorer->SelectGridItemByID(aID);
    fViewer = new TFormFullScreen(fExplorer.get());
    fViewer->show();
    fViewer->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return fViewer->isActiveWindow(); }));
    fViewer->LoadSelectedFullImage(aID);
    ASSERT_TRUE(ViewerSettled());
  }
  bool ViewerSettled()
  {
    return WaitFor([&] {
      return fViewer && !fViewer->Core().Waiting() && fViewer->Core().Cache().Idle() && !fViewer->twImage->Animating();
    });
  }

  QPointer<TFormFullScreen> fViewer;
};

} // namespace

TEST_F(RenamesOutside, EveryPictureKeepsItsRecordsThroughRenamesMadeElsewhere)
{
  Open(); // with the default options
  Settings.Title1Storage = tsKelnoDatabase;
  Settings.Title2Storage = tsIPTCCaption;
  Settings.EXIFSaveOrientationOnRotate = false;
  Show(Folder(QStringLiteral("start"), 1));
  const TRenameCase kCases[] = {
      {"a plain rename", {"a.jpg", "b.jpg", "c.jpg"}, {{"a.jpg", "d.jpg"}}, {}, {}},
      {"a rename right after Kelno wrote the file", {"a.jpg", "b.jpg"}, {{"a.jpg", "e.jpg"}}, "a.jpg", {}},
      {"a fast swap", {"a.jpg", "b.jpg", "c.jpg"}, {{"a.jpg", "t"}, {"b.jpg", "a.jpg"}, {"t", "b.jpg"}}, {}, {}},
      {"a fast swap right after Kelno wrote one of them",
       {"a.jpg", "b.jpg"},
       {{"a.jpg", "t"}, {"b.jpg", "a.jpg"}, {"t", "b.jpg"}},
       "b.jpg",
       {}},
      {"three names turned round",
       {"a.jpg", "b.jpg", "c.jpg"},
       {{"c.jpg", "t"}, {"b.jpg", "c.jpg"}, {"a.jpg", "b.jpg"}, {"t", "a.jpg"}},
       {},
       {}},
      {"a rename onto a taken name", {"Kite.jpg", "Path.jpg", "c.jpg"}, {{"Kite.jpg", "Path.jpg"}}, {}, {}},
      {"a fast swap with the viewer open",
       {"a.jpg", "b.jpg", "c.jpg"},
       {{"a.jpg", "t"}, {"b.jpg", "a.jpg"}, {"t", "b.jpg"}},
       {},
       "a.jpg"},
      {"a rename onto the name the viewer shows", {"Kite.jpg", "Path.jpg"}, {{"Kite.jpg", "Path.jpg"}}, {}, "Path.jpg"},
  };
  int lRun = 0;
  for (const TRenameCase &c : kCases) {
    SCOPED_TRACE(c.What);
    const QString lFolder = fTemp.File(QStringLiteral("case%1").arg(++lRun));
    ShowPictures(lFolder, c.Names);
    fExplorer->SortImages(istCustom, QString());
    const QList<int32_t> lIDs = ShownIDs();
    ASSERT_EQ(lIDs.size(), c.Names.size());
    // A custom order other than the names', and records unlike each other.
    QList<int32_t> lOrder(lIDs.crbegin(), lIDs.crend());
    fModel->SaveFilesSortOrder(lOrder);
    for (int k = 0; k < lIDs.size(); ++k) {
      TImagePanel p;
      p.Title1 = QStringLiteral("Title of ") + c.Names[k];
      fModel->SaveTitles({lIDs[k]}, p);
      if (k % 2)
        fModel->SaveImageSelected(lIDs[k], false);
      if (k > 0)
        fExplorer->RotateImage(lIDs[k], 9000 * k, false);
    }
    if (!c.Viewed.isEmpty())
      OpenViewer(lIDs[int(c.Names.indexOf(c.Viewed))]);
    // Kelno's own write gives the file a new inode; another program renames
    // it before the explorer has heard of the write.
    if (!c.Written.isEmpty()) {
      TImagePanel p;
      p.Title2 = QStringLiteral("Written into ") + c.Written;
      p.Title1 = QStringLiteral("Title of ") + c.Written;
      fModel->SaveTitles({lIDs[int(c.Names.indexOf(c.Written))]}, p);
    }
    QHash<int32_t, quint64> lFileOf;
    QHash<quint64, TKept> lExpected;
    QList<quint64> lOrderOf;
    for (const int32_t lID : lIDs) {
      lFileOf.insert(lID, Inode(NameOf(lID)));
      lExpected.insert(lFileOf[lID], Kept(lID));
    }
    for (const int32_t lID : lOrder)
      lOrderOf << lFileOf[lID];
    ASSERT_TRUE(fDialogs.Asked.empty());

    for (const auto &[lFrom, lTo] : c.Moves)
      ASSERT_EQ(::rename(QFile::encodeName(lFolder + QLatin1Char('/') + lFrom).constData(),
                         QFile::encodeName(lFolder + QLatin1Char('/') + lTo).constData()),
                0);
    QSet<quint64> lOnDisk;
    for (const QFileInfo &f : QDir(lFolder).entryInfoList(QDir::Files))
      lOnDisk.insert(Inode(f.filePath()));
    // Followed: each item names its own file, and a picture whose file is gone has left.
    const auto lFollowed = [&] {
      const QList<int32_t> lShown = ShownIDs();
      for (const int32_t lID : lShown)
        if (Inode(NameOf(lID)) != lFileOf.value(lID))
          return false;
      return lShown.size() == lOnDisk.size();
    };
    ASSERT_TRUE(WaitFor(lFollowed)) << "not followed";
    for (const int32_t lID : ShownIDs())
      EXPECT_EQ(Kept(lID), lExpected.value(lFileOf[lID])) << NameOf(lID).toStdString();

    if (fViewer) {
      // It names a picture of the folder under its name now (the one whose
      // file took the name of the gone one it showed).
      ASSERT_TRUE(WaitFor([&] {
        const QString lName = NameOf(fViewer->Core().ImageInfo.IDFiles);
        return !lName.isEmpty() && fViewer->Core().ImageInfo.FullFileName == lName;
      }));
      ASSERT_TRUE(ViewerSettled());
      const int32_t lViewed = fViewer->Core().ImageInfo.IDFiles;
      const QString lName = fViewer->Core().ImageInfo.FullFileName;
      EXPECT_EQ(fViewer->LabelFileName->text(), QFileInfo(lName).fileName());
      // The picture shown is the file of that name.
      const int k = int(lIDs.indexOf(lViewed));
      const QSize s = PictureSize(k);
      const bool lTurned = lExpected.value(lFileOf[lViewed]).Rotation % 18000 != 0;
      EXPECT_EQ(QSize(fViewer->twImage->Bitmap().Width(), fViewer->twImage->Bitmap().Height()),
                lTurned ? s.transposed() : s)
          << lName.toStdString();
      delete fViewer.data();
    }

    // Read anew: from the image database and the files.
    fExplorer->RefreshView();
    ASSERT_TRUE(LoadDone());
    QList<quint64> lShownOrder;
    QMap<QString, QString> lTitles;
    for (const int32_t lID : ShownIDs()) {
      const quint64 lFile = Inode(NameOf(lID));
      lShownOrder << lFile;
      EXPECT_EQ(Kept(lID), lExpected.value(lFile)) << "after F5: " << NameOf(lID).toStdString();
      lTitles.insert(NameOf(lID), lExpected.value(lFile).Title1);
    }
    lOrderOf.removeIf([&](quint64 i) { return !lOnDisk.contains(i); });
    EXPECT_EQ(lShownOrder, lOrderOf) << "the custom order";
    EXPECT_EQ(StoredTitles(lFolder), lTitles) << "no title stays with a gone file, none passes to another";
    EXPECT_TRUE(fDialogs.Asked.empty());
  }
}

// The user types a title for a picture that another program renames
// meanwhile: the text stays, the caret stays where it was, and the title
// goes to the picture under its new name.
TEST_F(RenamesOutside, WhatIsTypedForAPictureRenamedMeanwhileStaysAndFollowsIt)
{
  Open();
  Settings.Title1Storage = tsKelnoDatabase;
  Show(Folder(QStringLiteral("start"), 1));
  const QString lFolder = fTemp.File(QStringLiteral("typed"));
  ShowPictures(lFolder, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
  Select({0});
  fExplorer->UpdatePanelsAndWindows();
  WaitFor([] { return false; }, 300); // the update the selection asked for
  QTest::keyClicks(fExplorer->MemoTitle1, QStringLiteral("Typing"));
  ASSERT_TRUE(fExplorer->ImageInfo->TitleModified);
  ASSERT_TRUE(QFile::rename(lFolder + QStringLiteral("/a.jpg"), lFolder + QStringLiteral("/c.jpg")));
  ASSERT_TRUE(WaitFor([&] { return NameOf(ShownIDs().value(0)) == lFolder + QStringLiteral("/c.jpg"); }));
  WaitFor([] { return false; }, 300); // the panels' own updates, had they come
  QTest::keyClicks(fExplorer->MemoTitle1, QStringLiteral("More"));
  EXPECT_EQ(fExplorer->MemoTitle1->toPlainText(), QStringLiteral("TypingMore"));
  EXPECT_EQ(fExplorer->LabelImageInfo->text(), QStringLiteral("Image Info - c.jpg"));
  Select({1});
  fExplorer->UpdatePanelsAndWindows();
  EXPECT_EQ(StoredTitles(lFolder), (QMap<QString, QString>{{lFolder + QStringLiteral("/c.jpg"), "TypingMore"}}));
}

// Kelno's own renames, in its rename window: the explorer hears of them as
// of any other, while they run (a long run shows its progress and serves
// its window meanwhile), and must not take them for another program's: the
// records the renames moved along stay with the files.
TEST_F(RenamesOutside, KelnosOwnRenamesKeepTheRecordsTheyMovedAlong)
{
  Open();
  Settings.Title1Storage = tsKelnoDatabase;
  Show(Folder(QStringLiteral("start"), 1));
  const QString lFolder = fTemp.File(QStringLiteral("batch"));
  const QStringList lNames{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
  ShowPictures(lFolder, lNames);
  QMap<QString, QString> lTitles;
  for (int k = 0; k < lNames.size(); ++k) {
    TImagePanel p;
    p.Title1 = QStringLiteral("Title of ") + lNames[k];
    fModel->SaveTitles({ShownIDs()[k]}, p);
    lTitles.insert(lFolder + QStringLiteral("/new ") + lNames[k], p.Title1);
  }
  struct TLongRun : TDBProgress {
    void SetPosition(int) override
    {
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 300)
        ProcessEventsServing(nullptr, 20);
    }
  };
  const TDataModuleHooks lSavedHooks = DataModuleHooks();
  DataModuleHooks().Progress = [](const TDBProgressRequest &) { return std::make_unique<TLongRun>(); };
  Settings.RenameTypeSimple = false;
  Settings.RenameSelectFiles = sfAll;
  Settings.RenameDoRenameFiles = true;
  Settings.RenameFileName = QStringLiteral("new <filename>.<extension>");
  fDialogs.Push(mrYes);
  QTimer::singleShot(0, [] {
    if (auto *w = qobject_cast<TFormRenameFiles *>(QApplication::activeModalWidget()))
      w->ButtonOK->click();
  });
  ShowRenameFilesWindow(*fExplorer);
  DataModuleHooks() = lSavedHooks;
  ASSERT_EQ(QDir(lFolder).entryList(QDir::Files), QStringList(lTitles.keys()).replaceInStrings(lFolder + '/', ""));
  WaitFor([] { return false; }, 300); // what the explorer heard meanwhile
  EXPECT_EQ(StoredTitles(lFolder), lTitles);
  ASSERT_TRUE(LoadDone());
  for (const int32_t lID : ShownIDs())
    EXPECT_EQ(Kept(lID).Title1, lTitles.value(NameOf(lID))) << NameOf(lID).toStdString();
}

// The IPTC and comment windows, open on a picture that another program
// swaps with the next one: what is typed there goes into the picture it
// was typed for, under its new name, and into no other.
TEST_F(RenamesOutside, AnEditInAMetadataWindowGoesToItsPictureUnderItsNewName)
{
  Open();
  Settings.IPTCConfirmSaving = false;
  Settings.JPEGCommentConfirmSaving = false;
  Show(Folder(QStringLiteral("start"), 1));
  const QString lFolder = fTemp.File(QStringLiteral("meta"));
  ShowPictures(lFolder, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
  const QString a = lFolder + QStringLiteral("/a.jpg"), b = lFolder + QStringLiteral("/b.jpg");
  const int32_t lA = ShownIDs().value(0);
  Select({0});
  fExplorer->UpdatePanelsAndWindows();
  fExplorer->EditIPTCInfo();
  fExplorer->EditJpegComment();
  ASSERT_TRUE(FormIPTC && FormJpegComment);
  // The focus moves as they open; what that saves and reads again is over.
  WaitFor([] { return false; }, 300);
  int lCaption = -1;
  for (int i = 0; i < IPTCFields().size(); ++i)
    if (IPTCFields()[i].DataSet == 120)
      lCaption = i;
  FormIPTC->SetFieldValue(lCaption, QStringLiteral("Harbour"));
  FormJpegComment->cxMemoComment->setPlainText(QStringLiteral("Old pier"));

  ASSERT_TRUE(QFile::rename(a, lFolder + QStringLiteral("/t")));
  ASSERT_TRUE(QFile::rename(b, a));
  ASSERT_TRUE(QFile::rename(lFolder + QStringLiteral("/t"), b));
  ASSERT_TRUE(WaitFor([&] { return NameOf(lA) == b; }));
  EXPECT_TRUE(FormIPTC->windowTitle().endsWith(QStringLiteral(" - b.jpg"))) << FormIPTC->windowTitle().toStdString();
  EXPECT_TRUE(FormIPTC->SaveIPTC(false));
  EXPECT_TRUE(FormJpegComment->SaveChanges(false));
  EXPECT_EQ(Exiv2Value(b, QStringLiteral("Iptc.Application2.Caption")), QStringLiteral("Harbour"));
  EXPECT_EQ(Exiv2Value(a, QStringLiteral("Iptc.Application2.Caption")), QString());
  EXPECT_EQ(Rdjpgcom(b), QStringLiteral("Old pier"));
  EXPECT_EQ(Rdjpgcom(a), QString());
  EXPECT_TRUE(fDialogs.Asked.empty());
  EXPECT_TRUE(FormIPTC->close());
  EXPECT_TRUE(FormJpegComment->close());
}
