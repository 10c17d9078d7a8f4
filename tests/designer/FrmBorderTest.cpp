// The effect-chain editor on the settings' own chain: the list commands and
// the drag rules, presets on disk, reset from the gallery file, the coalesced
// example and Live Tags on real pictures, and the remembered place.

#include "DesignerFixture.h"

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"
#include "designer/EffectPresets.h"
#include "designer/EffectWindowPlace.h"
#include "designer/FrmImageBorder.h"
#include "designer/FrmImageEffectMulti.h"
#include "designer/FrmImageEffectText.h"
#include "designer/FrmThumbnailBorder.h"
#include "designer/OptionWindows.h"
#include "designer/TitlePopupMenu.h"
#include "generator/GeneratorHooks.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The chain is looked up in the settings at each call, so a test finds the current one even after
// a gallery file or a preset has been loaded.
TImageEffect_Multi &Chain()
{
  return *ImageEffectChain(Settings.ThumbnailEffects);
}

// With one-letter names the result reads as the order of the chain, for example "BCAD".
QString Names(const TImageEffect_Multi &aChain)
{
  QString s;
  for (int i = 0; i < aChain.Count(); ++i)
    s += aChain.Items(i)->Name;
  return s;
}

// The saved form in memory serves as a fingerprint: two chains with the same text would be written
// to a file alike.
QString ChainText(const TImageEffect_Multi &aChain)
{
  TMemIniFile64 lIni;
  aChain.SaveToIni(lIni, QStringLiteral("Border"));
  return lIni.GetText();
}

} // namespace

class FrmBorderTest : public DesignerFixture {
protected:
  void SetUp() override
  {
    DesignerFixture::SetUp();
    InstallGeneratorImageServices();
    // Both paths end in a slash, and the presets are found in the "Borders" folder below each of
    // them.
    Settings.LayoutsPath = fTemp.File(QStringLiteral("shipped")) + QLatin1Char('/');
    Settings.UserLayoutsPath = fTemp.File(QStringLiteral("user")) + QLatin1Char('/');
    TSettingsStore lStore;
    // The window places are kept under this key. Without the removal a size stored by an earlier
    // test would decide how the next window opens.
    lStore.DeleteKey(QStringLiteral("Forms"));
    lStore.Flush();
  }
  TFormThumbnailBorder *Open()
  {
    TFormThumbnailBorder *w = OpenOptionWindow<TFormThumbnailBorder, FormThumbnailBorder>(fForm);
    // Events posted while the window opens are handled here, so the tests start from a window that
    // has settled.
    QCoreApplication::processEvents();
    return w;
  }
  // Effects named by the letters of aNames, each a grayscale (it has a frame).
  static void FillChain(TFormBorder *w, const QString &aNames)
  {
    Chain().Clear();
    for (QChar c : aNames) {
      // A new effect goes to the end of the chain, which is why the next line names the last item.
      // The name is set behind the editor's back, so SetGUI has to bring the list up to date
      // afterwards.
      w->AddNewEffect(ietGrayScale);
      Chain().Items(Chain().Count() - 1)->Name = c;
    }
    w->SetGUI();
  }
  static QString ListNames(TFormBorder *w)
  {
    QString s;
    // The names stand in column 1 of the tree. Together with Names this lets a test compare the
    // list with the chain letter by letter.
    for (int i = 0; i < w->EffectList->topLevelItemCount(); ++i)
      s += w->EffectList->topLevelItem(i)->text(1);
    return s;
  }
};

TEST_F(FrmBorderTest, DraggingMovesChainAndListAlike)
{
  // Above puts the dragged effect before the target and below puts it after. On the node it takes
  // the target's place: A dropped on D gives BCDA, D dropped on A gives DABC. Dropping B above C,
  // its present neighbour, leaves ABCD as it is.
  const struct {
    int Dragged, Target;
    TEffectDropMode Mode;
    const char *Order;
  } kCases[] = {
      {0, 3, edmAbove, "BCAD"},  {3, 0, edmBelow, "ADBC"},  {0, 3, edmOnNode, "BCDA"}, {3, 0, edmOnNode, "DABC"},
      {0, 3, edmBelow, "BCDA"},  {3, 0, edmAbove, "DABC"},  {1, 2, edmAbove, "ABCD"},  {2, 1, edmBelow, "ABCD"},
      {1, 2, edmOnNode, "ACBD"}, {2, 1, edmOnNode, "ACBD"},
  };
  TFormThumbnailBorder *w = Open();
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Order);
    FillChain(w, QStringLiteral("ABCD"));
    // The pointer is kept to show that the very object moves, not a copy, and that the focus goes
    // with it to its new index.
    const TImageEffect *lDragged = Chain().Items(c.Dragged);
    w->FocusEffect(c.Dragged);
    w->DropEffect(c.Dragged, c.Target, c.Mode);
    EXPECT_EQ(Names(Chain()), QLatin1String(c.Order));
    EXPECT_EQ(ListNames(w), QLatin1String(c.Order));
    EXPECT_EQ(Chain().Items(w->FocusedIndex()), lDragged);
  }
}

TEST_F(FrmBorderTest, DeleteFocusesNextAfterFirstElsePrevious)
{
  TFormThumbnailBorder *w = Open();
  EXPECT_FALSE(w->ButtonDelete->isEnabled()) << "nothing to delete";
  FillChain(w, QStringLiteral("ABCD"));
  w->FocusEffect(0);
  EXPECT_TRUE(w->ButtonDelete->isEnabled());
  // A is deleted at index 0, so B moves up into that place and the focus stays at 0.
  w->DeleteSelectedEffect();
  EXPECT_EQ(Names(Chain()), QStringLiteral("BCD"));
  EXPECT_EQ(w->FocusedIndex(), 0);
  w->FocusEffect(2);
  // D is the last of BCD. The focus goes to the one before it, C at index 1.
  w->DeleteSelectedEffect();
  EXPECT_EQ(ListNames(w), QStringLiteral("BC"));
  EXPECT_EQ(Chain().Items(w->FocusedIndex())->Name, QStringLiteral("C"));
  // The frame follows the focus and the effect names it while it lives.
  ASSERT_NE(w->CurrentOptionsForm(), nullptr);
  EXPECT_EQ(Chain().Items(w->FocusedIndex())->FormEdit, w->CurrentOptionsForm());
  // The chain is down to BC, so these two calls empty it. The frame must go with the last effect
  // and the button must be disabled again.
  w->DeleteSelectedEffect();
  w->DeleteSelectedEffect();
  EXPECT_EQ(Chain().Count(), 0);
  EXPECT_EQ(w->EffectList->topLevelItemCount(), 0);
  EXPECT_EQ(w->CurrentOptionsForm(), nullptr);
  EXPECT_FALSE(w->ButtonDelete->isEnabled());
}

TEST_F(FrmBorderTest, EmptyChainShowsNoFrameAndThePlainPicture)
{
  MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  GalleryFileService().SetSourceFolder(fTemp.File(QStringLiteral("pics")));
  // The example takes its picture from the loaded source folder, so the folder is set and read
  // before the window opens.
  GalleryFileService().LoadSourceFolderImages();
  TFormThumbnailBorder *w = Open();
  EXPECT_EQ(w->EffectList->topLevelItemCount(), 0);
  EXPECT_EQ(w->CurrentOptionsForm(), nullptr);
  // Both commands are called directly, with no effect to work on, and must leave the chain empty.
  w->DeleteSelectedEffect();
  w->DuplicateCurrentEffect();
  EXPECT_EQ(Chain().Count(), 0);
  w->SetExample();
  // The picture (dark cyan), not the grey placeholder.
  const QImage lShown = w->ExampleImage();
  ASSERT_FALSE(lShown.isNull());
  EXPECT_NE(lShown.pixel(lShown.width() / 2, lShown.height() / 2), 0xFF7F7F7Fu);
}

TEST_F(FrmBorderTest, DuplicateKeepsTheNameNextToTheOriginal)
{
  TFormThumbnailBorder *w = Open();
  FillChain(w, QStringLiteral("AB"));
  // A width set by hand shows that the duplicate takes over the settings of the original and does
  // not start from the defaults of its kind.
  Chain().Items(0)->Width = 7;
  w->FocusEffect(0);
  w->DuplicateCurrentEffect();
  EXPECT_EQ(ListNames(w), QStringLiteral("AAB"));
  EXPECT_EQ(w->FocusedIndex(), 1);
  EXPECT_EQ(Chain().Items(1)->Width, 7);
  // The two must be separate objects, otherwise a change to one would show in the other.
  EXPECT_NE(Chain().Items(1), Chain().Items(0));
}

TEST_F(FrmBorderTest, PresetsSaveReadBackAndAskBeforeOverwriting)
{
  const QString lShipped = fTemp.File(QStringLiteral("shipped/Borders"));
  QDir().mkpath(lShipped);
  {
    TMemIniFile64 lIni(lShipped + QStringLiteral("/Ship.kls"), teUTF8);
    // The shipped preset is an empty chain. Choosing it further down must therefore bring the
    // count to 0.
    TImageEffect_Multi().SaveToIni(lIni, QStringLiteral("Border"));
    lIni.UpdateFile();
  }
  TFormThumbnailBorder *w = Open();
  FillChain(w, QStringLiteral("AB"));
  w->AddNewEffect(ietText);
  QString lTyped = QStringLiteral("Mine");
  // This takes the place of the question for a name. It captures lTyped by reference, so a later
  // assignment to lTyped changes the answer for the next save.
  w->AskPresetName = [&](QString &aName) {
    aName = lTyped;
    return true;
  };
  w->SavePreset();
  const QString lFile = fTemp.File(QStringLiteral("user/Borders/Mine.kls"));
  const QByteArray lSaved = TTempFolder::Read(lFile);
  // The preset file starts with the UTF-8 byte order mark.
  ASSERT_TRUE(lSaved.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(w->CBPresets->currentText(), QStringLiteral("Mine"));
  EXPECT_GE(w->CBPresets->findText(QStringLiteral("Ship")), 1);

  // Read back, the preset draws the very pixels of the chain it came from.
  std::unique_ptr<TImageEffect> lRead = std::make_unique<TImageEffect_Multi>();
  LoadImageEffects(lRead, TMemIniFile64(lFile), QStringLiteral("Border"), true);
  TBitmap32 lPicture(60, 40);
  lPicture.Clear(0xFF336699);
  // Both chains are drawn on the same picture, in the same box and with the same filter, so a
  // difference in pixels can only come from what was saved or read back.
  const QSize lBox(80, 60);
  EXPECT_EQ(DrawEffectExample(lPicture, *lRead, lBox, g32rLanczos3).Image(),
            DrawEffectExample(lPicture, Chain(), lBox, g32rLanczos3).Image());

  // Cancel on the overwrite question writes nothing; OK replaces the file.
  w->AddNewEffect(ietSepia);
  // The answer must be queued before the call that asks for it. Just one question has been asked
  // by then, because the first save met no file of that name.
  fDialogs.Push(mrCancel);
  w->SavePreset();
  ASSERT_EQ(fDialogs.Asked.size(), size_t(1));
  EXPECT_EQ(fDialogs.Asked[0].Msg,
            QStringLiteral("The preset \"%1\" already exists. Overwrite existing preset?").arg(lFile));
  EXPECT_EQ(TTempFolder::Read(lFile), lSaved);
  fDialogs.Push(mrOk);
  w->SavePreset();
  // The sepia effect added above makes the new text differ from the old, so an overwrite can be
  // told from a file left alone.
  EXPECT_NE(TTempFolder::Read(lFile), lSaved);

  // A typed name never writes outside the folder.
  lTyped = QStringLiteral("../Evil");
  // Joined to the preset folder, "../Evil" would lead to user/Evil.kls, one level above Borders.
  // The save raises and nothing appears there.
  EXPECT_THROW(w->SavePreset(), EKelnoException);
  EXPECT_FALSE(QFile::exists(fTemp.File(QStringLiteral("user/Evil.kls"))));

  // Choosing a preset loads it into the settings' chain; the empty entry
  // changes nothing; a shipped preset cannot be deleted.
  const QString lBefore = ChainText(Chain());
  w->ChoosePreset(QString());
  EXPECT_EQ(ChainText(Chain()), lBefore);
  w->ChoosePreset(QStringLiteral("Ship"));
  EXPECT_EQ(Chain().Count(), 0);
  // The preset is made the current entry, so that the button and DeletePreset both refer to it.
  w->CBPresets->setCurrentIndex(w->CBPresets->findText(QStringLiteral("Ship")));
  EXPECT_FALSE(w->ButtonDeletePreset->isEnabled());
  // The call goes past the disabled button, so DeletePreset has to refuse a shipped preset by
  // itself.
  w->DeletePreset();
  EXPECT_TRUE(QFile::exists(lShipped + QStringLiteral("/Ship.kls")));
}

TEST_F(FrmBorderTest, ResetReturnsTheChainOfTheGalleryFile)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  auto lSaved = std::make_unique<TImageEffect_SolidBorder>();
  lSaved->Name = QStringLiteral("Saved");
  Chain().Add(std::move(lSaved));
  const QString lFile = MakeGalleryFile(QStringLiteral("g.kln"), lSource);
  // The chain is emptied once the gallery file exists, so the "Saved" effect found later can only
  // come from that file.
  Chain().Clear();
  TFormThumbnailBorder *w = Open();
  fForm->OpenGalleryFile(lFile);
  // The designer's refresh reaches the open editor.
  EXPECT_EQ(ListNames(w), QStringLiteral("Saved"));
  // The new effect goes behind "Saved". Deleting index 0 then leaves "Text" alone, a chain that
  // differs from the file and gives the reset something to undo.
  w->AddNewEffect(ietText);
  w->FocusEffect(0);
  w->DeleteSelectedEffect();
  EXPECT_EQ(Names(Chain()), QStringLiteral("Text"));
  w->ResetImageEffects();
  EXPECT_EQ(Names(Chain()), QStringLiteral("Saved"));
  EXPECT_EQ(ListNames(w), QStringLiteral("Saved"));
}

TEST_F(FrmBorderTest, TenQuickEditsRedrawOnceWithoutLoadingThePicture)
{
  MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  GalleryFileService().SetSourceFolder(fTemp.File(QStringLiteral("pics")));
  GalleryFileService().LoadSourceFolderImages();
  TFormThumbnailBorder *w = Open();
  uint32_t lNow = 1000;
  // The editor reads the time from this function, so the test moves the clock by hand and needs no
  // waiting.
  w->Clock = [&] { return lNow; };
  w->AddNewEffect(ietSolidBorder);
  w->SetExample();
  // The counts are taken after a first full draw, so that the picture is already loaded and later
  // changes in them belong to the edits.
  const int lDraws = w->ExampleDraws, lLoads = w->ExampleLoads;
  // The edits fall at 1000, 1030 and so on up to 1270. The timer ticks after each one, and none of
  // these ticks may redraw.
  for (int i = 0; i < 10; ++i, lNow += 30) {
    Chain().Items(0)->Width = i + 1;
    Chain().Items(0)->DoChange();
    w->TimerTick();
  }
  // The wait runs from the last edit, not the first. At exactly 1270 plus the delay nothing is
  // drawn yet; one millisecond later the redraw is due.
  lNow = 1270 + TExampleSchedule::kEditDelay;
  w->TimerTick();
  EXPECT_EQ(w->ExampleDraws, lDraws);
  lNow += 1;
  w->TimerTick();
  // The second tick at the same time must find nothing left to do, so ten edits cost one draw. The
  // load count stays as it was because the loaded picture is used again.
  w->TimerTick();
  EXPECT_EQ(w->ExampleDraws, lDraws + 1);
  EXPECT_EQ(w->ExampleLoads, lLoads);
}

TEST_F(FrmBorderTest, LiveTagsShowTheFileNameInCaptions)
{
  MakePictures(QStringLiteral("pics"), {QStringLiteral("pic.jpg")});
  GalleryFileService().SetSourceFolder(fTemp.File(QStringLiteral("pics")));
  GalleryFileService().LoadSourceFolderImages();
  Settings.ThumbMaxWidth = 200;
  Settings.ThumbMaxHeight = 150;
  // The 8 x 6 picture enlarged, as the gallery makes it, so that its caption shows.
  Settings.ThumbReduceOnly = false;
  TFormThumbnailBorder *w = Open();
  w->AddNewEffect(ietText);
  // The cast relies on the effect added just above being the text effect at index 0. The reference
  // stays usable because that effect remains in the chain to the end of the test.
  auto &lText = static_cast<TImageEffect_Text &>(*Chain().Items(0)).ImageText;
  lText.Text = QStringLiteral("<filename>");
  w->SetExample();
  const QImage lTyped = w->ExampleImage();
  // The switch redraws the example itself: the image is read right after it without a call to
  // SetExample.
  w->SetLiveTags(true);
  const QImage lLive = w->ExampleImage();
  EXPECT_NE(lLive, lTyped);
  // The same as a caption that holds the file name itself.
  w->SetLiveTags(false);
  // A changed text does not go through the switch, so SetExample is called below to draw it.
  lText.Text = QStringLiteral("pic.jpg");
  w->SetExample();
  EXPECT_EQ(w->ExampleImage(), lLive);
}

TEST_F(FrmBorderTest, StoredPlaceHasFloorsAndPanelsThatFit)
{
  // A window of 400 x 200 is raised to the floor of 500 x 300. Panels of 400 and 400 do not fit
  // into a width of 700, so both fall back to their standard widths, while 200 and 250 fit and are
  // kept. A 0 leaves the widths unset and skips their check.
  const struct {
    int Width, Height, Effects, Options;
    QSize Size;
    int ShownEffects, ShownOptions;
  } kCases[] = {
      {400, 200, 0, 0, {500, 300}, 0, 0},
      {700, 400, 400, 400, {700, 400}, TEffectWindowPlace::kEffectsWidth, TEffectWindowPlace::kOptionsWidth},
      {700, 400, 200, 250, {700, 400}, 200, 250},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Effects);
    TEffectWindowPlace p;
    p.Width = c.Width;
    p.Height = c.Height;
    if (c.Effects) {
      p.EffectsWidth = c.Effects;
      p.OptionsWidth = c.Options;
    }
    // The place is stored before Open, because the window takes its size from it while opening.
    WriteEffectWindowPlace(QStringLiteral("FormThumbnailBorder"), p);
    TFormThumbnailBorder *w = Open();
    EXPECT_EQ(w->size(), c.Size);
    const QList<int> lSizes = w->Splitter->sizes();
    if (c.ShownEffects) {
      EXPECT_EQ(lSizes[0], c.ShownEffects);
      EXPECT_EQ(lSizes[1], c.ShownOptions);
    }
    w->resize(720, 410);
    w->close();
    // Closing leaves the window to a deferred delete, which Qt carries out when control returns to
    // an event loop. The test runs none, so the delete is forced here; the global pointer must be
    // empty afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormThumbnailBorder, nullptr);
    // The width of 720 set just before closing must have reached the store by the time the window
    // is gone.
    EXPECT_EQ(ReadEffectWindowPlace(QStringLiteral("FormThumbnailBorder")).Width, 720);
    TSettingsStore lStore;
    // The key is removed after each case, so that the next one does not build on the place this
    // window stored.
    lStore.DeleteKey(QStringLiteral("Forms"));
    lStore.Flush();
  }
}

TEST_F(FrmBorderTest, ClosedEditorLeavesTheChainWithoutItsHandlers)
{
  TFormThumbnailBorder *w = Open();
  FillChain(w, QStringLiteral("A"));
  // While the editor is open it hears of changes through this handler. The chain belongs to the
  // settings and outlives the window, so the handler and the FormEdit pointers must be taken back
  // on closing, or the DoChange below would call into a deleted window.
  EXPECT_TRUE(bool(Chain().OnChanged()));
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(bool(Chain().OnChanged()));
  EXPECT_EQ(Chain().Items(0)->FormEdit, nullptr);
  Chain().Items(0)->DoChange(); // nobody to call: no crash
}

TEST_F(FrmBorderTest, OneFrameAtATimeUnderItsOwnNameWithATagMenu)
{
  TFormThumbnailBorder *w = Open();
  w->AddNewEffect(ietText);
  w->AddNewEffect(ietText);
  w->FocusEffect(0);
  // A QPointer becomes null when its widget is deleted, which lets the test see the end of the
  // first frame without touching freed memory.
  QPointer<QWidget> lFirst = w->CurrentOptionsForm();
  ASSERT_NE(lFirst, nullptr);
  EXPECT_EQ(lFirst->objectName(), QStringLiteral("FormImageEffectText"));
  auto *lText = qobject_cast<TFormImageEffectText *>(lFirst.data());
  ASSERT_NE(lText, nullptr);
  EXPECT_NE(qobject_cast<TTitlePopupMenu *>(lText->ButtonInsertTag->menu()), nullptr);
  w->FocusEffect(1);
  // No events are handled between the change of focus and this line, so the old frame must be
  // deleted at once and not by a deferred delete.
  EXPECT_TRUE(lFirst.isNull());
  EXPECT_EQ(Chain().Items(0)->FormEdit, nullptr);
  EXPECT_EQ(w->CurrentOptionsForm()->objectName(), QStringLiteral("FormImageEffectText"));
  // Both effects are of the same kind, yet the second gets a frame of its own and the first frame
  // is not left behind as a hidden child.
  EXPECT_EQ(w->findChildren<TFormImageEffectText *>().size(), qsizetype(1));
}

// Every kind has its item, the nested chain too: only from there is the
// border-type picker reached.
TEST_F(FrmBorderTest, TheAddMenuMakesEveryKindAndEachShowsItsFrame)
{
  TFormThumbnailBorder *w = Open();
  Chain().Clear();
  w->SetGUI();
  QStringList lCaptions;
  for (QAction *a : w->ButtonAdd->menu()->actions()) {
    // A separator is an action too, but it makes no effect.
    if (a->isSeparator())
      continue;
    lCaptions << a->text();
    const int lCount = Chain().Count();
    a->trigger();
    // ASSERT is needed here: if nothing was added, Items(lCount) in the next check would lie past
    // the end of the chain.
    ASSERT_EQ(Chain().Count(), lCount + 1) << a->text().toStdString();
    EXPECT_EQ(Chain().Items(lCount)->TypeName, a->text());
    EXPECT_NE(w->CurrentOptionsForm(), nullptr) << a->text().toStdString();
  }
  EXPECT_TRUE(lCaptions.contains(QStringLiteral("Multi")));
  // The frame on show belongs to the item triggered last, so this holds as long as Multi is the
  // last entry of the menu.
  auto *lMulti = qobject_cast<TFormImageEffectMulti *>(w->CurrentOptionsForm());
  ASSERT_NE(lMulti, nullptr);
  EXPECT_TRUE(lMulti->ButtonAdd->isEnabled());
}

// The example is drawn at the size the gallery makes of its picture: a
// 40 x 20 picture stays so when only reduced, and is enlarged to the
// largest size otherwise; images without resizing keep the picture's size.
TEST_F(FrmBorderTest, TheExampleHasTheSizeTheGalleryMakes)
{
  const QString lFolder = fTemp.File(QStringLiteral("small"));
  QDir().mkpath(lFolder);
  QImage lSmall(40, 20, QImage::Format_RGB32);
  lSmall.fill(Qt::darkCyan);
  ASSERT_TRUE(lSmall.save(lFolder + QStringLiteral("/small.jpg"), "JPG"));
  GalleryFileService().SetSourceFolder(lFolder);
  GalleryFileService().LoadSourceFolderImages();
  // The box is square and the picture twice as wide as high, so the width decides: 40 x 20 grows
  // to 100 x 50 here and to 200 x 100 for the images.
  Settings.ThumbMaxWidth = Settings.ThumbMaxHeight = 100;
  Settings.ThumbAspectRatioLocked = true;
  Settings.ThumbCropToFit = false;
  Settings.ImageResizeWidth = Settings.ImageResizeHeight = 200;
  Chain().Clear();
  // Both chains are emptied, since a border would add to the measured size.
  ImageEffectChain(Settings.ImageEffects)->Clear();
  const struct {
    bool Thumbnails, Resize, ReduceOnly;
    QSize Made;
  } kCases[] = {
      {true, true, true, {40, 20}},  {true, true, false, {100, 50}},   {false, false, false, {40, 20}},
      {false, true, true, {40, 20}}, {false, true, false, {200, 100}},
  };
  TFormThumbnailBorder *lThumbnails = Open();
  TFormImageBorder *lImages = OpenOptionWindow<TFormImageBorder, FormImageBorder>(fForm);
  QCoreApplication::processEvents();
  for (const auto &c : kCases) {
    // The settings change while both windows are open, so SetExample has to read them afresh each
    // time.
    Settings.ThumbReduceOnly = Settings.ImageReduceOnly = c.ReduceOnly;
    Settings.DoResizeImages = c.Resize;
    // The two window types are siblings, and the conditional operator finds no common type for
    // their pointers. Casting one to the base class lets the other convert by itself.
    TFormBorder *w = c.Thumbnails ? static_cast<TFormBorder *>(lThumbnails) : lImages;
    w->SetExample();
    EXPECT_EQ(w->ExampleImage().size(), c.Made) << c.Thumbnails << c.Resize << c.ReduceOnly;
  }
}

// With "Crop image to fit" the example is the part the gallery keeps: a
// wide picture of red, green and blue thirds gives a square thumbnail whose
// edges show the thirds the centre setting keeps.
TEST_F(FrmBorderTest, TheCroppedExampleShowsThePartTheGalleryKeeps)
{
  const QString lFolder = fTemp.File(QStringLiteral("wide"));
  QDir().mkpath(lFolder);
  // At 630 x 400 each colour is 210 pixels wide, and the square cut out is 400 pixels wide, so it
  // can never hold all three thirds in full.
  QImage lWide(630, 400, QImage::Format_RGB32);
  for (int x = 0; x < lWide.width(); ++x)
    for (int y = 0; y < lWide.height(); ++y)
      lWide.setPixel(x, y, x < 210 ? qRgb(255, 0, 0) : x < 420 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
  ASSERT_TRUE(lWide.save(lFolder + QStringLiteral("/wide.png"), "PNG"));
  GalleryFileService().SetSourceFolder(lFolder);
  GalleryFileService().LoadSourceFolderImages();
  Settings.ThumbMaxWidth = Settings.ThumbMaxHeight = 100;
  Settings.ThumbAspectRatioLocked = true;
  Settings.ThumbCropToFit = true;
  Settings.ThumbReduceOnly = true;
  Settings.ThumbCropToFitYCenter = 50;
  Chain().Clear();
  // The centre setting shares out the 230 pixels that are cut off. At 0 the part is 0 to 399, red
  // to green; at 50 it is 115 to 514, red to blue; at 100 it is 230 to 629, green to blue.
  const struct {
    int XCenter;
    QRgb Left, Right; // the colours at the example's edges
  } kCases[] = {
      {0, qRgb(255, 0, 0), qRgb(0, 255, 0)},
      {50, qRgb(255, 0, 0), qRgb(0, 0, 255)},
      {100, qRgb(0, 255, 0), qRgb(0, 0, 255)},
  };
  TFormThumbnailBorder *w = Open();
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.XCenter);
    Settings.ThumbCropToFitXCenter = c.XCenter;
    w->SetExample();
    const QImage lShown = w->ExampleImage();
    ASSERT_EQ(lShown.size(), QSize(100, 100));
    // The samples lie one pixel inside the left and right edges, at half height. The tolerance of
    // 40 leaves room for what resizing does to the colours but still tells the three apart.
    for (const auto &[lX, lColour] : {std::pair{1, c.Left}, std::pair{98, c.Right}}) {
      const QColor lAt = lShown.pixelColor(lX, 50);
      EXPECT_NEAR(lAt.red(), qRed(lColour), 40) << lX;
      EXPECT_NEAR(lAt.green(), qGreen(lColour), 40) << lX;
      EXPECT_NEAR(lAt.blue(), qBlue(lColour), 40) << lX;
    }
  }
}

// Opening the editor, looking at every effect's options and closing it
// changes nothing the gallery file holds: a bevel's colour the example
// drawing used to take, a kind this release does not know, pictures that
// are missing (a listed one stands in while the editor shows them).
TEST_F(FrmBorderTest, AnUntouchedEditorLeavesTheGalleryFileAsItWas)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  TMemIniFile64 lChainText;
  // BorderCount matches the six sections that follow. They are numbered from 1 and the chain from
  // 0, so C_3 with its missing mask is Items(2) further down.
  lChainText.SetText(QStringLiteral("[Version]\nV=1\n[C]\nType=6\nBorderCount=6\n"
                                    "[C_1]\nType=3\nColor=4278193080\nName=Bevel\n"
                                    "[C_2]\nType=42\nName=Glow from a later release\nRadius=12\n"
                                    "[C_3]\nType=7\nMaskFullFileName=/gone/Star.png\n"
                                    "[C_4]\nType=8\nBorderFullFileName=C:\\frames\\Gone.png\nStretchSize=3\n"
                                    "[C_5]\nType=10\nText=<filename>\n"
                                    "[C_6]\nType=1\nColor=4278193080\nWidth=3\n"));
  Chain().LoadFromIni(lChainText, QStringLiteral("C"));
  const QString lFile = MakeGalleryFile(QStringLiteral("g.kln"), lSource);
  const QByteArray lSaved = TTempFolder::Read(lFile);
  // The unknown kind must already be in the first saved file. Otherwise the comparison at the end
  // could pass with the effect missing from both.
  ASSERT_TRUE(lSaved.contains("Type=42")) << lSaved.toStdString();
  fDialogs.Push(mrNo); // the unnamed gallery the chain was made in
  fForm->OpenGalleryFile(lFile);
  ASSERT_EQ(Chain().Count(), 6);

  TFormThumbnailBorder *w = Open();
  for (int i = 0; i < Chain().Count(); ++i) {
    // Focusing builds the options frame and SetExample draws the effect. These are the two steps
    // in which an effect's values could be changed unasked, so each effect goes through both.
    w->FocusEffect(i);
    ASSERT_NE(w->CurrentOptionsForm(), nullptr) << i;
    w->SetExample();
  }
  EXPECT_NE(Chain().Items(2)->SavedInstead, nullptr) << "a listed mask stands in";
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The check comes before the save: looking at the effects must not mark the gallery as changed
  // either.
  EXPECT_FALSE(KelnoFileHasChanged());
  fForm->ActionSave->trigger(); // Ctrl+S
  // The whole file is compared, not just the chain, so a change anywhere in the saved settings
  // would show as well.
  EXPECT_EQ(TTempFolder::Read(lFile).toStdString(), lSaved.toStdString());
}
