// Shows the explorer for the first time on the display it is given (started
// by the explorer tests under Xvfb and a window manager), on the folder of
// its first argument, and prints how it came out, one fact a line:
//   panels <viewport height> <image panel height hint>
//   frame <x> <y> <width> <height>     the window with its frame
//   screen <x> <y> <width> <height>    the screen's room for windows

#include "core/Globals.h"
#include "core/twshared/TwWindowHooksUI.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "explorer/FrmImageExplorer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QScrollArea>
#include <QTextStream>
#include <memory>

namespace {

void RunEvents(int aMilliseconds)
{
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < aMilliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString RectText(const QRect &r)
{
  return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

int main(int argc, char **argv)
{
  QApplication lApp(argc, argv);
  if (argc < 2)
    return 2;
  InstallTwSharedWindows();
  auto lExplorer = std::make_unique<TFormImageExplorer>();
  auto lDatabase = std::make_unique<TDataModule1>();
  auto lModel = std::make_unique<TDataModIE>();
  Settings.LastImageExplorerFolder = QString::fromLocal8Bit(argv[1]);
  lExplorer->show();
  // The folder, the panels' refresh and the window manager's answers.
  RunEvents(3000);
  QTextStream lOut(stdout);
  const auto *lArea = lExplorer->findChild<QScrollArea *>(QStringLiteral("PanelInfoArea"));
  if (!lArea)
    return 3;
  lOut << "panels " << lArea->viewport()->height() << ' ' << lExplorer->PanelImageInfo->sizeHint().height() << '\n';
  lOut << "frame " << RectText(lExplorer->frameGeometry()) << '\n';
  lOut << "screen " << RectText(lExplorer->screen()->availableGeometry()) << '\n';
  lOut.flush();
  lExplorer->close();
  return 0;
}
