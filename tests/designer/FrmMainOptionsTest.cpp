// The designer's leftovers: its toolbar kept between sessions, the publish
// window among the windows that reopen, the debug key, the tabs' help, where
// Open Style starts.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "core/twshared/TwFormToolbarCustomizer.h"
#include "designer/OptionWindows.h"
#include "platform/SettingsStore.h"
#include "publishing/twPublish/FrmPublish.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using FrmMainOptionsTest = DesignerFixture;

TEST_F(FrmMainOptionsTest, ToolbarCommandsAreKeptUnderToolbarsWeb)
{
  fForm->show();
  auto *lToolbar = fForm->findChild<QToolBar *>(QStringLiteral("General"));
  ASSERT_NE(lToolbar, nullptr);
  EXPECT_EQ(fForm->ActionPublishFiles->iconText(), QStringLiteral("Publish"));
  lToolbar->addAction(fForm->ActionPublishFiles);
  lToolbar->removeAction(fForm->ActionCreateImages);
  ASSERT_TRUE(fForm->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(TSettingsStore().KeyExists(QStringLiteral("Toolbars\\Web")));

  fForm = new TFormKelnoMain;
  fForm->show();
  lToolbar = fForm->findChild<QToolBar *>(QStringLiteral("General"));
  EXPECT_TRUE(lToolbar->actions().contains(fForm->ActionPublishFiles));
  EXPECT_FALSE(lToolbar->actions().contains(fForm->ActionCreateImages));
  EXPECT_TRUE(lToolbar->actions().contains(fForm->ActionCreateAll));
}

// The customizer lists each command of the toolbar ticked exactly when the
// toolbar shows it; switching one off and on again shows it once.
TEST_F(FrmMainOptionsTest, TheCustomizerMatchesTheToolbar)
{
  fForm->show();
  auto *lToolbar = fForm->findChild<QToolBar *>(QStringLiteral("General"));
  ASSERT_NE(lToolbar, nullptr);
  const auto lButtons = [lToolbar] {
    QCoreApplication::processEvents(); // the toolbar lays its buttons out
    QStringList l;
    for (QAction *a : lToolbar->actions())
      if (!a->isSeparator() && lToolbar->widgetForAction(a) && lToolbar->widgetForAction(a)->isVisibleTo(lToolbar))
        l << a->iconText();
    return l;
  };
  const QStringList kShown = {QStringLiteral("Browse"), QStringLiteral("All"),  QStringLiteral("Thumbnails"),
                              QStringLiteral("Images"), QStringLiteral("HTML"), QStringLiteral("Show")};
  EXPECT_EQ(lButtons(), kShown);
  TtwFormToolbarCustomizer lCustomizer({lToolbar}, fForm->ToolbarCommands(), fForm);
  QListWidget *lList = lCustomizer.CommandList();
  QStringList lTicked, lListed;
  for (int i = 0; i < lList->count(); ++i) {
    lListed << lList->item(i)->text();
    if (lList->item(i)->checkState() == Qt::Checked)
      lTicked << lList->item(i)->text();
    EXPECT_FALSE(lList->item(i)->icon().isNull()) << lList->item(i)->text().toStdString();
  }
  EXPECT_EQ(lTicked, kShown);
  const QStringList kOffered = kShown + QStringList{QStringLiteral("Multi-folder"), QStringLiteral("Publish")};
  EXPECT_EQ(lListed, kOffered);
  for (int i = 0; i < lList->count(); ++i) {
    lList->item(i)->setCheckState(Qt::Unchecked);
    lList->item(i)->setCheckState(Qt::Checked);
  }
  // Each once, in the order switched on.
  EXPECT_EQ(lButtons(), kOffered);
  for (QLabel *l : lCustomizer.findChildren<QLabel *>())
    EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString();
}

// A batch disables and enables Show Results; the button keeps its short name.
TEST_F(FrmMainOptionsTest, TheShowButtonKeepsItsName)
{
  fForm->show();
  QToolButton *lShow = nullptr;
  for (QToolButton *b : fForm->findChildren<QToolButton *>())
    if (b->defaultAction() == fForm->ActionShowResults)
      lShow = b;
  ASSERT_NE(lShow, nullptr);
  fForm->ActionShowResults->setEnabled(false);
  fForm->ActionShowResults->setEnabled(true);
  EXPECT_EQ(lShow->text(), QStringLiteral("Show"));
}

// A new user's own styles folder is empty: Open Style starts among the
// shipped styles; Save Style starts in the user's folder. The side bars
// offer both folders, named apart.
TEST_F(FrmMainOptionsTest, StyleDialogsStartWhereStylesAre)
{
  TSettingsKept lKept; // the folders are program options
  Settings.UserLayoutsPath = fTemp.File(QStringLiteral("user/Layouts")) + QLatin1Char('/');
  Settings.GalleryStylesPath = fTemp.File(QStringLiteral("shipped/Gallery")) + QLatin1Char('/');
  Settings.LastStyleFolder.clear();
  fTemp.Write(QStringLiteral("shipped/Gallery/Standard.kls"), "[Version]\r\n");
  QDir().mkpath(fTemp.File(QStringLiteral("user/Layouts/Gallery")));
  const QString lOwn = fTemp.File(QStringLiteral("user/Layouts/Gallery"));
  const QString lShipped = fTemp.File(QStringLiteral("shipped/Gallery"));
  const struct {
    QAction *Action;
    const char *OwnStyle; // written into the user's folder when set
    QString Expected;
  } kCases[] = {{fForm->ActionSaveStyle, nullptr, lOwn},
                {fForm->ActionOpenStyle, nullptr, lShipped},
                {fForm->ActionOpenStyle, "Mine.kls", lOwn}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Action->text().toStdString() + " " + (c.OwnStyle ? c.OwnStyle : "-"));
    if (c.OwnStyle)
      fTemp.Write(QStringLiteral("user/Layouts/Gallery/") + QLatin1String(c.OwnStyle), "[Version]\r\n");
    QString lStart;
    QMap<QUrl, QString> lSidebar; // folder, name
    QObject lCase;                // when no dialog came, the answer goes with this case
    QTimer::singleShot(0, &lCase, [&] {
      auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      lStart = d->directory().absolutePath();
      // Once the folders' names have been read in.
      WaitUntil([] { return false; }, 300);
      const QAbstractItemModel *lPlaces = d->findChild<QAbstractItemView *>(QStringLiteral("sidebar"))->model();
      for (int r = 0; r < lPlaces->rowCount(); ++r)
        lSidebar[lPlaces->index(r, 0).data(Qt::UserRole + 1).toUrl()] = lPlaces->index(r, 0).data().toString();
      d->reject();
    });
    c.Action->trigger();
    EXPECT_EQ(lStart, c.Expected);
    EXPECT_EQ(lSidebar.value(QUrl::fromLocalFile(lOwn)), QStringLiteral("My styles"));
    EXPECT_EQ(lSidebar.value(QUrl::fromLocalFile(lShipped)), QStringLiteral("Shipped styles"));
  }
}

TEST_F(FrmMainOptionsTest, OpenPublishWindowIsRememberedAndReopened)
{
  Settings.FormPublishVisible = false;
  fForm->show();
  fForm->ActionPublishFiles->trigger();
  ASSERT_NE(FormPublish, nullptr);
  StoreVisibleOptionWindows();
  EXPECT_TRUE(Settings.FormPublishVisible);
  FormPublish->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete FormPublish; // when it only hides on close
  ASSERT_EQ(FormPublish, nullptr);
  ReopenRememberedOptionWindows(fForm);
  ASSERT_NE(FormPublish, nullptr);
  EXPECT_TRUE(FormPublish->isVisible());
}

TEST_F(FrmMainOptionsTest, DebugKeyAndTabHelpButtons)
{
  const bool lDebug = DebugMode;
  EXPECT_EQ(fForm->ActionSwitchDebugMode->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_D));
  fForm->ActionSwitchDebugMode->trigger();
  EXPECT_EQ(bool(DebugMode), !lDebug);
  EXPECT_EQ(fForm->MenuDebug->menuAction()->isVisible(), !lDebug);
  fForm->ActionSwitchDebugMode->trigger();
  EXPECT_EQ(bool(DebugMode), lDebug);

  for (int i = 0; i < fForm->PageControl->count(); ++i) {
    QWidget *lTab = fForm->PageControl->widget(i);
    int lHelp = 0;
    for (QPushButton *b : lTab->findChildren<QPushButton *>())
      lHelp += b->text() == QStringLiteral("&Help");
    EXPECT_EQ(lHelp, 1) << fForm->PageControl->tabText(i).toStdString();
  }
  EXPECT_EQ(HelpContextOf(fForm->PageControl->widget(0)), 1100);
  EXPECT_EQ(HelpContextOf(fForm->PageControl->widget(5)), 1050);
}
