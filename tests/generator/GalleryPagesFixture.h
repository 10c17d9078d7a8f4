#pragma once
// Whole galleries made from pictures in a temporary folder, served from
// 127.0.0.1 by python3's web server and looked at in headless Chromium.

#include "GeneratorTestUtil.h"

#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "generator/GalleryRun.h"

#include <QDir>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

// python3's web server on a free port of 127.0.0.1, serving one folder.
class TWebServer {
public:
  explicit TWebServer(const QString &aFolder)
  {
    fProcess.setWorkingDirectory(aFolder);
    // Its log of requests goes nowhere: unread, it would fill the pipe and
    // stop the server in the middle of a long harness.
    fProcess.setStandardErrorFile(QProcess::nullDevice());
    fProcess.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                    QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
    // It names the port it took once it listens.
    const QRegularExpression lPort(QStringLiteral("port (\\d+)"));
    QString lOutput;
    while (fPort == 0 && fProcess.waitForReadyRead(10000)) {
      lOutput += QString::fromUtf8(fProcess.readAll());
      fPort = lPort.match(lOutput).captured(1).toInt();
    }
  }
  ~TWebServer()
  {
    fProcess.terminate();
    fProcess.waitForFinished(5000);
  }
  bool Listening() const { return fPort > 0; }
  QString Url(const QString &aPath) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(fPort).arg(aPath); }

private:
  QProcess fProcess;
  int fPort = 0;
};

// The page's document after its scripts ran for aBudgetMs of virtual time,
// and the browser's console messages. The browser ends by itself once that
// time is used up; how long that takes on the clock depends on the machine's
// load, so the limit only stops a browser that hangs.
inline TToolResult Chromium(const QString &aUrl, int aBudgetMs)
{
  constexpr int kHungMs = 15 * 60 * 1000;
  QTemporaryDir lProfile;
  return RunTool(QStringLiteral("chromium"),
                 {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                  QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                  QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                  QStringLiteral("--autoplay-policy=no-user-gesture-required"),
                  // Any other server is not found at once, so that no page waits for one.
                  QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"),
                  QStringLiteral("--user-data-dir=") + lProfile.path(), QStringLiteral("--enable-logging=stderr"),
                  QStringLiteral("--v=0"), QStringLiteral("--virtual-time-budget=%1").arg(aBudgetMs),
                  QStringLiteral("--dump-dom"), aUrl},
                 {}, kHungMs);
}

// Script errors and failed loads the console reported.
inline QStringList ConsoleErrors(const QString &aStderr)
{
  QStringList lErrors;
  for (const QString &lLine : aStderr.split(QLatin1Char('\n')))
    if (lLine.contains(QStringLiteral("CONSOLE"))
        && (lLine.contains(QStringLiteral("Uncaught")) || lLine.contains(QStringLiteral("Failed to load"))
            || lLine.contains(QStringLiteral("Error"))))
      lErrors << lLine;
  return lErrors;
}

// What a harness page reported in its result element.
inline QString Result(const QString &aDom)
{
  const QRegularExpression lRE(QStringLiteral("<pre id=\"result\">([^<]*)</pre>"));
  return lRE.match(aDom).captured(1);
}

struct TWindowSize {
  int Width, Height;
};
// A phone held upright and a laptop screen.
inline const TWindowSize kWindows[] = {{390, 844}, {1366, 900}};
inline const TWindowSize &kPhone = kWindows[0];

// A gallery page shown in a window of a size, and a script over d and w, the
// page's document and window, that collects what is wrong in lWrong and then
// calls Done().
struct TFrameCheck {
  QString Page;
  TWindowSize Window;
  QString Check;
};

class GalleryPagesFixture : public GeneratorFixture {
protected:
  void SetUp() override
  {
    GeneratorFixture::SetUp();
    TKelnoSettings &s = Settings;
    s.HTMLEncoding = QStringLiteral("utf-8");
    s.ShowKelnoInfo = false;
    s.ThreadCountAuto = false;
    s.ThreadCount = 2;
    s.GalleryStyle = gsStandard;
    s.S_TN.LinkType = tltImagePages;
    s.ImagePagesCreate = true;
    s.IndexCreatePages = true;
    s.ImagesHTMLLocationType = flSubfolder;
    s.ImagesHTMLLocation = QStringLiteral("pages");
    s.ImagePageEmbedMovies = true;
    s.ImagePageMovieShowControls = true;
    s.AddRSSFeed = true;
    s.AddRSSFeedToImagePage = true;
    s.LightboxFilesPath = QStringLiteral("/usr/share/javascript/");
    s.FancyboxFilesPath = QStringLiteral("/usr/share/javascript/");
    MakePicture(QStringLiteral("a.jpg"), 400, 300);
    MakePicture(QStringLiteral("b.jpg"), 300, 400);
    MakePicture(QStringLiteral("c.jpg"), 400, 300);
  }
  void TearDown() override
  {
    fRun.reset();
    GeneratorFixture::TearDown();
  }
  void RunGallery(TActionTypeSet aTasks = TaskSetAll)
  {
    fRun = std::make_unique<TGalleryRun>(&fView, true);
    fRun->TaskSet = aTasks;
    ASSERT_TRUE(PerformKelnoActionsWaitCompleted());
    ASSERT_FALSE(fRun->ExceptionRaised()) << fRun->LogLines.join(QStringLiteral("\n")).toStdString();
  }
  QStringList ImagePages() const { return PagesIn(fTarget + QStringLiteral("/pages")); }
  QStringList PagesIn(const QString &aFolder) const
  {
    const QDir lDir(aFolder);
    QStringList l;
    for (const QString &n : lDir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
      l << lDir.filePath(n);
    return l;
  }
  // A harness beside the gallery showing each page in a frame of its window's
  // size (the browser's own window cannot be as narrow as a phone) and running
  // its check once the page has settled; it reports what was wrong, or "ok".
  QString WriteHarness(const QList<TFrameCheck> &aFrames)
  {
    QString lFrames;
    for (const TFrameCheck &c : aFrames)
      lFrames += QStringLiteral(R"(
{src: '%1', width: %2, height: %3, check: function(d, w, aReport) {
  var lWrong = [];
  function Rect(e) { return e.getBoundingClientRect(); }
  function Inside(e) {
    var r = Rect(e);
    return r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= w.innerWidth && r.bottom <= w.innerHeight;
  }
  function Done() { aReport(lWrong); }
  if (d.documentElement.scrollWidth > w.innerWidth) lWrong.push('the page scrolls sideways');
  %4
}},)")
                     .arg(c.Page, QString::number(c.Window.Width), QString::number(c.Window.Height), c.Check);
    const QString lHtml = QStringLiteral(R"(<!DOCTYPE html><html><head><title>h</title></head><body>
<pre id="result"></pre>
<script>
var lFrames = [%1], lLeft = lFrames.length, lFound = [];
lFrames.forEach(function(x) {
  var f = document.createElement('iframe');
  f.style.cssText = 'position: absolute; left: 0; top: 0; border: 0; width: ' + x.width + 'px; height: ' + x.height + 'px';
  f.onload = function() { setTimeout(function() {
    x.check(f.contentDocument, f.contentWindow, function(aWrong) {
      if (aWrong.length) lFound.push(x.src + ' at ' + x.width + 'x' + x.height + ': ' + aWrong.join(', '));
      if (--lLeft == 0) document.getElementById('result').textContent = lFound.length ? lFound.join('; ') : 'ok';
    });
  }, 500); };
  f.src = x.src;
  document.body.appendChild(f);
});
</script></body></html>)")
                              .arg(lFrames);
    const QString lName = QStringLiteral("harness_%1.html").arg(++fHarnessCount);
    fTemp.Write(QStringLiteral("gallery/") + lName, lHtml.toUtf8());
    return lName;
  }

  TGalleryRunView fView;
  std::unique_ptr<TGalleryRun> fRun;
  int fHarnessCount = 0;
};
