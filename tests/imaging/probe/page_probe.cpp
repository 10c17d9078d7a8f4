// Draws the web page of its first argument into a picture on the display it
// is given (started by the imaging tests under Xvfb), the way the program
// does, and prints what it got:
//   page <width>x<height> <#rrggbb>   the snapshot's size and its colour at (10, 10)
//   page failed <result>      no snapshot

#include "platform/PageRenderer.h"

#include <QApplication>
#include <QColor>
#include <QTextStream>
#include <QUrl>

int main(int argc, char **argv)
{
  QApplication lApp(argc, argv);
  if (argc < 2)
    return 2;
  TPageRenderRequest lRequest;
  lRequest.Url = QUrl::fromUserInput(QString::fromLocal8Bit(argv[1]));
  lRequest.Width = 1000;
  lRequest.MinHeight = 600;
  lRequest.MaxHeight = 1000;
  lRequest.TimeOutMs = 20000;
  QImage lSnapshot;
  const TPageRenderResult lResult = CreatePageRenderer()->Render(lRequest, lSnapshot);
  QTextStream lOut(stdout);
  if (lResult == prOK)
    lOut << "page " << lSnapshot.width() << 'x' << lSnapshot.height() << ' ' << QColor(lSnapshot.pixel(10, 10)).name()
         << '\n';
  else
    lOut << "page failed " << int(lResult) << '\n';
  return 0;
}
