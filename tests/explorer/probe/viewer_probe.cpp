// The explorer and its viewer on the display it is given (started by the
// viewer tests under Xvfb and a window manager, which press the keys), on
// the folder of its first argument: pictures named pNNN.jpg of one flat
// colour each (ProbeColour). With "--confirm-metadata" after it, the IPTC
// and JPEG comment windows ask before they save. Every question it asks is
// said on its standard output as "asked <text>" as it comes up. It takes
// commands on its standard input, one a line, and answers on its standard
// output:
//   arm      once every thumbnail is shown, holds the next picture decode at
//            its first step until its worker is told to stop; answers
//            "armed", later "held" once one is
//   settle   answers "settled" once the viewer has the picture it names, its
//            loader has nothing left to do and its transition has ended
//   where <name>  answers "at <x> <y>": the screen point at the middle of the
//            visible control of that object name in any of its windows, for
//            a click there
//   item <index>  answers "at <x> <y>": the middle of that thumbnail
//   node <path>   answers "at <x> <y>": the middle of that folder's node in
//            the folder tree, scrolled into view, the folder panel widened
//            to show it (-1 -1 while it is not shown)
//   under    answers "under <path>": the folder tree's node under the mouse,
//            where no other window covers it
//   report   facts, one a line, then "end":
//            viewer <0|1>            the viewer exists
//            named <index> <label>   the picture the viewer names, its title label
//            index <label>           the viewer's index label ("3 / 12")
//            box <0|1>               the viewer's gallery check box
//            shown <index>           the picture in the view, by its colour (-1: none)
//            view <width> <height>   the size of the picture in the view
//            stopped <saw> <steps>   the held decode saw its stop; rows decoded after it
//            cache <good> <bad>      read-ahead entries holding their file's picture, or another
//            focus <name> <count>    the explorer's focused file, and how many items are selected
//            marked <index>...       the pictures shown with a gallery check mark
//            unmarked <index>...     and those without
//            panel <caption>         the image panel's caption
//            title1 <text>           the image panel's Title 1
//            modal <0|1>             a question or other modal window is open
//            active <name>           the object name of the active window ("none")
//            activetitle <title>     and its title
//            iptc <0|1> <caption>    the IPTC window is shown; its caption field
//            questions <count>       the questions asked so far
//            folder <path>           the folder shown
//            tree <path>             the folder tree's current node
//            reads <count>           the times the thumbnails were cleared for a read
//            cancellable <count>     those of them that offered Cancel
// A report is made once the events already waiting are handled.
// It ends with exit code 0 when the explorer closes (Ctrl+Q).

#include "ViewerProbeColours.h"
#include "common/DecodeGate.h"
#include "core/Globals.h"
#include "core/twshared/TwWindowHooks.h"
#include "core/twshared/TwWindowHooksUI.h"
#include "core/twshared/twdialogs.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "explorer/FrmFullScreen.h"
#include "explorer/FrmIPTC.h"
#include "explorer/FrmImageExplorer.h"
#include "imaging/twImageViewer/twImage.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>
#include <memory>
#include <unistd.h>

namespace {

QTextStream &Out()
{
  static QTextStream sOut(stdout);
  return sOut;
}

void Say(const QString &aLine)
{
  Out() << aLine << '\n';
  Out().flush();
}

// The picture of the file's name: pNNN.jpg is picture NNN.
int IndexOfFile(const QString &aFileName)
{
  bool lOk = false;
  const int i = QFileInfo(aFileName).completeBaseName().mid(1).toInt(&lOk);
  return lOk ? i : -1;
}

// The picture a bitmap shows, by the colour at its centre; -1 for none.
int IndexOfBitmap(const TBitmap32 &aBitmap)
{
  if (aBitmap.Empty())
    return -1;
  return ProbeColourIndex(aBitmap.Pixel(aBitmap.Width() / 2, aBitmap.Height() / 2));
}

// The program's own question boxes, each said as it comes up.
class TSayingDialogs : public TDialogService {
public:
  int Show(TDialogRequest &aRequest) override
  {
    ++Count;
    Cancellable += HasButton(aRequest.Buttons, mbCancel) ? 1 : 0;
    Say(QStringLiteral("asked ") + aRequest.Msg.simplified());
    return TwWindowHooks().MessageBox->Show(aRequest);
  }
  int Count = 0;
  int Cancellable = 0;
};

class TProbe : public QObject {
public:
  TProbe(const QString &aFolder, bool aConfirmMetadata)
  {
    SetDialogService(&fDialogs);
    Settings.IPTCConfirmSaving = Settings.IPTCConfirmSaving || aConfirmMetadata;
    Settings.JPEGCommentConfirmSaving = Settings.JPEGCommentConfirmSaving || aConfirmMetadata;
    Settings.LastImageExplorerFolder = aFolder;
    fExplorer->show();
    connect(&fStdin, &QSocketNotifier::activated, this, [this] { ReadCommands(); });
    connect(&fTick, &QTimer::timeout, this, [this] { Tick(); });
    fTick.start(5);
  }
  ~TProbe() override { SetDialogService(nullptr); }

private:
  void ReadCommands()
  {
    char lBuffer[256];
    const ssize_t n = ::read(STDIN_FILENO, lBuffer, sizeof lBuffer);
    if (n <= 0) {
      fStdin.setEnabled(false);
      return;
    }
    fPending += QString::fromUtf8(lBuffer, int(n));
    for (int i; (i = fPending.indexOf(QLatin1Char('\n'))) >= 0;) {
      const QString lCommand = fPending.left(i).trimmed();
      fPending.remove(0, i + 1);
      Command(lCommand);
    }
  }

  void Command(const QString &aCommand)
  {
    if (aCommand == QLatin1String("arm")) {
      fArming = true;
    } else if (aCommand == QLatin1String("settle")) {
      fSettling = true;
    } else if (aCommand == QLatin1String("report")) {
      QMetaObject::invokeMethod(
          this, [this] { Report(); }, Qt::QueuedConnection);
    } else if (aCommand.startsWith(QLatin1String("where "))) {
      const QWidget *w = nullptr;
      for (const QWidget *c : QApplication::allWidgets())
        if (c->objectName() == aCommand.mid(6) && c->isVisible())
          w = c;
      SayAt(w ? w->mapToGlobal(w->rect().center()) : QPoint(-1, -1));
    } else if (aCommand.startsWith(QLatin1String("node "))) {
      // As a user widens the panel to reach a deep folder.
      if (fExplorer->DockFolders->width() < 400)
        fExplorer->resizeDocks({fExplorer->DockFolders}, {400}, Qt::Horizontal);
      QTreeView *t = fExplorer->FolderTree;
      const QModelIndex i = fExplorer->FolderTreeModel->index(aCommand.mid(5));
      if (i.isValid())
        t->scrollTo(i);
      // The part of the node in sight: a deep node may reach past a narrow panel.
      const QRect r = i.isValid() ? t->visualRect(i).intersected(t->viewport()->rect()) : QRect();
      SayAt(!r.isEmpty() && t->indexAt(r.center()) == i ? t->viewport()->mapToGlobal(r.center()) : QPoint(-1, -1));
    } else if (aCommand == QLatin1String("under")) {
      QTreeView *t = fExplorer->FolderTree;
      // Not where another window covers the node.
      const QModelIndex i = QApplication::widgetAt(QCursor::pos()) == t->viewport()
                                ? t->indexAt(t->viewport()->mapFromGlobal(QCursor::pos()))
                                : QModelIndex();
      Say(QStringLiteral("under ") + (i.isValid() ? fExplorer->FolderTreeModel->filePath(i) : QString()));
    } else if (aCommand.startsWith(QLatin1String("item "))) {
      const QRect r = fExplorer->ThumbView->ItemRect(aCommand.mid(5).toInt());
      SayAt(r.isValid() ? fExplorer->ThumbView->mapToGlobal(r.center()) : QPoint(-1, -1));
    }
  }

  static void SayAt(const QPoint &aPoint) { Say(QStringLiteral("at %1 %2").arg(aPoint.x()).arg(aPoint.y())); }

  bool Settled() const
  {
    return FormFullScreen && !FormFullScreen->Core().Waiting() && FormFullScreen->Core().Cache().Idle()
           && !FormFullScreen->twImage->Animating();
  }

  // The explorer's own decodes are over: the next is the viewer's.
  bool ThumbnailsShown() const
  {
    const TThumbItems &lItems = fExplorer->ThumbView->Items();
    for (int i = 0; i < lItems.Count(); ++i)
      if (!lItems[i]->HasThumbnail())
        return false;
    return lItems.Count() > 0;
  }

  void Tick()
  {
    if (fArming && ThumbnailsShown()) {
      fArming = false;
      fGate = std::make_unique<TDecodeGate>();
      fHeldSaid = false;
      Say(QStringLiteral("armed"));
    }
    if (fGate && !fHeldSaid && fGate->Held()) {
      fHeldSaid = true;
      Say(QStringLiteral("held"));
    }
    if (fSettling && Settled()) {
      fSettling = false;
      Say(QStringLiteral("settled"));
    }
    if (fShown && !fExplorer->isVisible())
      QCoreApplication::exit(0);
    fShown = fShown || fExplorer->isVisible();
  }

  void Report()
  {
    TFormFullScreen *v = FormFullScreen.data();
    Say(QStringLiteral("viewer %1").arg(v ? 1 : 0));
    if (v) {
      Say(QStringLiteral("named %1 %2")
              .arg(IndexOfFile(v->Core().ImageInfo.FullFileName))
              .arg(v->LabelFileName->text()));
      Say(QStringLiteral("index ") + v->LabelIndex->text());
      Say(QStringLiteral("box %1").arg(v->CBSelected->isChecked() ? 1 : 0));
      Say(QStringLiteral("shown %1").arg(IndexOfBitmap(v->twImage->Bitmap())));
      Say(QStringLiteral("view %1 %2").arg(v->twImage->Bitmap().Width()).arg(v->twImage->Bitmap().Height()));
      int lGood = 0, lBad = 0;
      const TCacheItems &lItems = v->Core().Cache().CacheItems();
      for (int i = 0; i < lItems.Count(); ++i)
        if (lItems.Items(i).Status == csInCache)
          ++(IndexOfBitmap(lItems.Items(i).Bitmap) == IndexOfFile(lItems.Items(i).FileName) ? lGood : lBad);
      Say(QStringLiteral("cache %1 %2").arg(lGood).arg(lBad));
    }
    Say(QStringLiteral("focus %1 %2")
            .arg(QFileInfo(fExplorer->GetFocusedFileName()).fileName())
            .arg(fExplorer->GetSelectedCount()));
    QStringList lMarked, lShown;
    fExplorer->GetCheckedFileList(lMarked, false);
    fExplorer->GetFileList(lShown, false, false, false);
    QString lMarks = QStringLiteral("marked"), lUnmarks = QStringLiteral("unmarked");
    for (const QString &f : lShown)
      (lMarked.contains(f) ? lMarks : lUnmarks) += QLatin1Char(' ') + QString::number(IndexOfFile(f));
    Say(lMarks);
    Say(lUnmarks);
    if (fGate)
      Say(QStringLiteral("stopped %1 %2").arg(fGate->SawStop() ? 1 : 0).arg(fGate->StepsAfterStop()));
    Say(QStringLiteral("panel ") + fExplorer->LabelImageInfo->text());
    Say(QStringLiteral("title1 ") + fExplorer->MemoTitle1->toPlainText());
    Say(QStringLiteral("modal %1").arg(QApplication::activeModalWidget() ? 1 : 0));
    const QWidget *lActive = QApplication::activeWindow();
    Say(QStringLiteral("active ") + (lActive ? lActive->objectName() : QStringLiteral("none")));
    Say(QStringLiteral("activetitle ") + (lActive ? lActive->windowTitle() : QString()));
    const auto *lCaption = FormIPTC ? FormIPTC->findChild<QPlainTextEdit *>(QStringLiteral("MemoCaption")) : nullptr;
    Say(QStringLiteral("iptc %1 %2")
            .arg(FormIPTC && FormIPTC->isVisible() ? 1 : 0)
            .arg(lCaption ? lCaption->toPlainText() : QString()));
    Say(QStringLiteral("questions %1").arg(fDialogs.Count));
    Say(QStringLiteral("cancellable %1").arg(fDialogs.Cancellable));
    Say(QStringLiteral("folder ") + fExplorer->CurrentFolder().FullName);
    Say(QStringLiteral("tree ") + fExplorer->FolderTreeModel->filePath(fExplorer->FolderTree->currentIndex()));
    Say(QStringLiteral("reads %1").arg(fExplorer->ThumbView->ClearCount()));
    Say(QStringLiteral("end"));
  }

  TSayingDialogs fDialogs;
  std::unique_ptr<TFormImageExplorer> fExplorer = std::make_unique<TFormImageExplorer>();
  std::unique_ptr<TDataModule1> fDatabase = std::make_unique<TDataModule1>();
  std::unique_ptr<TDataModIE> fModel = std::make_unique<TDataModIE>();
  QSocketNotifier fStdin{STDIN_FILENO, QSocketNotifier::Read};
  QTimer fTick;
  QString fPending;
  std::unique_ptr<TDecodeGate> fGate;
  bool fArming = false, fHeldSaid = false, fSettling = false, fShown = false;
};

} // namespace

int main(int argc, char **argv)
{
  QApplication lApp(argc, argv);
  if (argc < 2)
    return 2;
  InstallTwSharedWindows();
  TProbe lProbe(QString::fromLocal8Bit(argv[1]), argc > 2 && QByteArray(argv[2]) == "--confirm-metadata");
  return lApp.exec();
}
