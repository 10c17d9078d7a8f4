// The option windows' shared life: one instance, the remembered place,
// freed with the designer, refilled without writing back.

#include "DesignerFixture.h"

#include "core/FormOptions.h"
#include "core/Globals.h"
#include "core/KelnoFiles.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "designer/FrmCropToFitOptions.h"
#include "designer/FrmHTMLPageOptions.h"
#include "designer/FrmRunOptions.h"
#include "designer/OptionControls.h"
#include "designer/OptionWindows.h"
#include "generator/FrmMultiFolders.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

class TPlacedWindow : public TOptionWindow {
public:
  explicit TPlacedWindow(QWidget *aOpener) : TOptionWindow(aOpener, QStringLiteral("Placed"), 1)
  {
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLineEdit(this));
    l->addLayout(CreateButtonRow());
  }
  int Fills = 0;

protected:
  void FillControls() override { ++Fills; }
};

TPlacedWindow *gPlacedWindow = nullptr;

TPlacedWindow *OpenPlaced(QWidget *aOpener)
{
  const bool lNew = !gPlacedWindow;
  TPlacedWindow *w = OpenOptionWindow<TPlacedWindow, gPlacedWindow>(aOpener);
  if (lNew) {
    w->hide();
    w->SetPlace({&TFormSettings::FormFontLeft, &TFormSettings::FormFontTop, -1});
    w->show();
  }
  return w;
}

} // namespace

using OptionWindowTest = DesignerFixture;

TEST_F(OptionWindowTest, OpenedTwiceIsOneWindowAndFreedOnClose)
{
  fForm->ActionRunOptions->trigger();
  TFormRunOptions *lFirst = FormRunOptions;
  ASSERT_NE(lFirst, nullptr);
  EXPECT_TRUE(lFirst->isVisible());
  EXPECT_EQ(lFirst->parentWidget(), fForm);
  fForm->ActionRunOptions->trigger();
  EXPECT_EQ(FormRunOptions, lFirst);
  EXPECT_EQ(fForm->findChildren<TFormRunOptions *>().size(), qsizetype(1));
  lFirst->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FormRunOptions, nullptr);
  EXPECT_TRUE(fForm->findChildren<TFormRunOptions *>().isEmpty());
}

TEST_F(OptionWindowTest, ReopensWhereItWasHidden)
{
  FormSettings.FormFontLeft = 40;
  FormSettings.FormFontTop = 50;
  // The place kept is the client area's: the frame around it is the window
  // system's and may be known only once the window is shown.
  TPlacedWindow *w = OpenPlaced(fForm);
  EXPECT_EQ(w->geometry().topLeft(), QPoint(40, 50));
  EXPECT_GE(w->Fills, 1);
  w->setGeometry(QRect(QPoint(120, 90), w->size()));
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(gPlacedWindow, nullptr);
  EXPECT_EQ(FormSettings.FormFontLeft, 120);
  EXPECT_EQ(FormSettings.FormFontTop, 90);
  w = OpenPlaced(fForm);
  EXPECT_EQ(w->geometry().topLeft(), QPoint(120, 90));
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OptionWindowTest, DestroyingTheDesignerNullsEveryGlobal)
{
  fForm->ActionRunOptions->trigger();
  OpenPlaced(fForm);
  ASSERT_NE(FormRunOptions, nullptr);
  delete fForm;
  fForm = nullptr;
  EXPECT_EQ(FormRunOptions, nullptr);
  EXPECT_EQ(gPlacedWindow, nullptr);
  for (const TOptionWindowRow &r : OptionWindowRows())
    EXPECT_EQ(r.Window(), nullptr) << r.Name;
}

TEST_F(OptionWindowTest, LoadingAnotherGalleryRefillsOpenWindowsWithoutAChange)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  Settings.SaveRunOptionsInGalleryFiles = true;
  SaveNewGalleryBaseline(); // the new gallery with its run options
  const TKelnoSettings lNewGallery = Settings;
  Settings.RunBefore = QStringLiteral("echo before");
  Settings.GalleryTitle = QStringLiteral("Loaded");
  Settings.RunOptionsMinimized = true;
  const QString lFile = MakeGalleryFile(QStringLiteral("g.kln"), lSource);
  Settings = lNewGallery;
  fForm->ActionRunOptions->trigger();
  ASSERT_NE(FormRunOptions, nullptr);
  fForm->OpenGalleryFile(lFile);
  EXPECT_EQ(FormRunOptions->EditRunBefore->text(), QStringLiteral("echo before"));
  EXPECT_TRUE(FormRunOptions->CBRunMinimized->isChecked());
  EXPECT_EQ(Settings.RunBefore, QStringLiteral("echo before"));
  EXPECT_EQ(fForm->MemoGalleryTitle->toPlainText(), QStringLiteral("Loaded"));
  EXPECT_FALSE(KelnoFileHasChanged());
}

TEST_F(OptionWindowTest, RememberedWindowsFollowTheirRows)
{
  // Every remembered window has its row, the multi-folder window among them.
  EXPECT_EQ(RememberedWindowFlags().size(), 16u);
  for (bool TKelnoSettings::*f : RememberedWindowFlags()) {
    const auto lRows = OptionWindowRows();
    EXPECT_TRUE(std::any_of(lRows.begin(), lRows.end(), [f](const TOptionWindowRow &r) { return r.Visible == f; }));
    Settings.*f = true;
  }
  // Each flag is stored from its window: none is open.
  StoreVisibleOptionWindows();
  for (bool TKelnoSettings::*f : RememberedWindowFlags())
    EXPECT_FALSE(Settings.*f);

  // The multi-folder window open at the close reopens with the designer.
  fForm->ActionMultiFolderProcessing->trigger();
  ASSERT_NE(FormMultiFoldersWindow(), nullptr);
  StoreVisibleOptionWindows();
  EXPECT_TRUE(Settings.FormMultiFoldersVisible);
  EXPECT_FALSE(Settings.FormFontVisible);
  FormMultiFoldersWindow()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(FormMultiFoldersWindow(), nullptr);
  ReopenRememberedOptionWindows(fForm);
  ASSERT_NE(FormMultiFoldersWindow(), nullptr);
  EXPECT_TRUE(FormMultiFoldersWindow()->isVisible());
  EXPECT_EQ(FormMultiFoldersWindow()->parentWidget(), fForm);
}

// ---- shared controls

namespace {

class TColorWindow : public QWidget {
public:
  bool SettingGUI = false;
  int Changes = 0;
  TColorEditPair Pair{this, &TKelnoSettings::IndexBGColor, SettingGUI, [this] { ++Changes; }};
};

} // namespace

TEST(OptionControlsTest, ColourEditAndButtonFollowEachOtherOnce)
{
  TColorWindow w;
  Settings.IndexBGColor = QStringLiteral("#00FF00");
  {
    TFlagGuard lGuard(w.SettingGUI);
    w.Pair.SetGUI();
  }
  EXPECT_EQ(w.Pair.Button->HTMLColor(), QStringLiteral("#00FF00"));
  EXPECT_EQ(w.Changes, 0);

  w.Pair.Button->SetColor(0x0000FF); // a pick: red in Windows order
  EXPECT_EQ(w.Pair.Edit->text(), QStringLiteral("#FF0000"));
  EXPECT_EQ(Settings.IndexBGColor, QStringLiteral("#FF0000"));
  EXPECT_EQ(w.Changes, 1);

  w.Pair.Edit->setText(QStringLiteral("#0000FF"));
  EXPECT_EQ(w.Pair.Button->HTMLColor(), QStringLiteral("#0000FF"));
  EXPECT_EQ(Settings.IndexBGColor, QStringLiteral("#0000FF"));
  EXPECT_EQ(w.Changes, 2);

  w.Pair.Edit->setText(QString());
  EXPECT_EQ(Settings.IndexBGColor, QString());
  EXPECT_EQ(w.Pair.Button->HTMLColor(), QString());
}

TEST(OptionControlsTest, ComboRowsMapRowsToValues)
{
  const TComboRows lRows = {{2, "Two"}, {0, "Zero"}, {5, "Five"}};
  QComboBox c;
  FillComboRows(&c, lRows);
  ASSERT_EQ(c.count(), 3);
  SetComboRowValue(&c, lRows, 0);
  EXPECT_EQ(c.currentIndex(), 1);
  EXPECT_EQ(ComboRowValue(&c, lRows, -1), 0);
  SetComboRowValue(&c, lRows, 9);
  EXPECT_EQ(c.currentIndex(), -1);
  EXPECT_EQ(ComboRowValue(&c, lRows, -1), -1);
}

TEST(OptionControlsTest, DialogFilterBecomesQtFilter)
{
  EXPECT_EQ(DialogFilterToQt(QStringLiteral("Internet images (*.gif, *.png)|*.gif;*.png|All|*")),
            QStringLiteral("Internet images (*.gif, *.png) (*.gif *.png);;All (*)"));
}

using ColourEditTest = DesignerFixture;

TEST_F(ColourEditTest, TypedNamesTurnUpperCaseAndPartialOnesAreReported)
{
  TColorWindow w;
  for (const QChar c : QStringLiteral("navy")) {
    fDialogs.Push(mrOk);
    QKeyEvent lKey(QEvent::KeyPress, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c));
    QApplication::sendEvent(w.Pair.Edit, &lKey);
  }
  EXPECT_EQ(w.Pair.Edit->text(), QStringLiteral("NAVY"));
  EXPECT_EQ(Settings.IndexBGColor, QStringLiteral("NAVY"));
  EXPECT_EQ(w.Pair.Button->HTMLColor(), QStringLiteral("#000080"));
  EXPECT_EQ(fDialogs.Asked.size(), 3u); // "N", "NA", "NAV"
}

// Placed for the size its layout gives it: a new window's default size does
// not fit a small screen (or one at twice the scale) and sent it to the corner.
TEST_F(OptionWindowTest, AWindowWithoutAPlaceOpensCentredOnTheDesigner)
{
  TSettingsStore lStore;
  lStore.DeleteKey(QStringLiteral("Forms"));
  lStore.Flush();
  LoadFormOptions();
  fForm->show();
  fForm->setGeometry(40, 40, 700, 460);
  QCoreApplication::processEvents();
  TFormCropToFitOptions *w = OpenOptionWindow<TFormCropToFitOptions, FormCropToFitOptions>(fForm);
  ASSERT_NE(w, nullptr);
  QCoreApplication::processEvents();
  const QPoint lOff = w->geometry().center() - fForm->frameGeometry().center();
  EXPECT_LE(lOff.manhattanLength(), 2) << lOff.x() << "," << lOff.y();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closed and opened again and again, the HTML Design window comes back where
// it was left, even a few pixels from the designer's edge: its own placing
// never snaps, a move the window system reports does. A place above the
// screen opens with the title bar on it.
TEST_F(OptionWindowTest, HTMLDesignReopensWhereItWasLeft)
{
  fForm->show();
  // Narrow, so the window beside it fits a small screen.
  fForm->setGeometry(20, 40, 200, 400);
  QCoreApplication::processEvents();
  const int lDesignerRight = fForm->frameGeometry().right() + 1;
  const int lWorkTop = fForm->screen()->availableGeometry().top();
  const auto Open = [this] {
    TFormHTMLPageOptions *w = OpenOptionWindow<TFormHTMLPageOptions, FormHTMLPageOptions>(fForm);
    QCoreApplication::processEvents();
    return w;
  };
  const auto Close = [](TFormHTMLPageOptions *w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  FormSettings.FormHTMLPageOptionsLeft = lDesignerRight + 6;
  FormSettings.FormHTMLPageOptionsTop = 150;
  QPoint lFirst;
  for (int i = 0; i < 3; ++i) {
    TFormHTMLPageOptions *w = Open();
    ASSERT_NE(w, nullptr);
    if (i == 0)
      lFirst = w->geometry().topLeft();
    EXPECT_EQ(w->geometry().topLeft(), lFirst) << "opening " << i + 1;
    Close(w);
  }
  TFormHTMLPageOptions *w = Open();
  // Once it has settled on the screen.
  WaitUntil([] { return false; }, 600);
  w->windowHandle()->setFramePosition({lDesignerRight + 8, 150});
  EXPECT_TRUE(WaitUntil([&] { return w->frameGeometry().left() == lDesignerRight; }, 5000))
      << "moved on the screen, it snaps: " << w->frameGeometry().left();
  Close(w);

  FormSettings.FormHTMLPageOptionsTop = lWorkTop - 300;
  w = Open();
  EXPECT_GE(w->frameGeometry().top(), lWorkTop);
  Close(w);
}
