#pragma once
// Whole galleries made from pictures in a temporary folder, served from
// 127.0.0.1 by python3's web server and looked at in headless Chromium.

#include "GeneratorTestUtil.h"

#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "generator/GalleryRun.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

// python3's web server on a free port of 127.0.0.1, serving one folder; a
// harness page there posts its result to "/result".
class TWebServer {
public:
  explicit TWebServer(const QString &aFolder)
  {
    fProcess.setWorkingDirectory(aFolder);
    // It logs no request: unread, its log would fill the pipe and stop it
    // in the middle of a long harness.
    fProcess.setStandardErrorFile(QProcess::nullDevice());
    fProcess.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-u"), QStringLiteral("-c"), QString::fromUtf8(R"py(
import http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *aArguments):
        pass
    def do_POST(self):
        lBody = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        self.send_response(204)
        self.end_headers()
        if self.path == '/result':
            sys.stdout.buffer.write(b'result ' + lBody.replace(b'\n', b' ') + b'\n')
            sys.stdout.flush()
lServer = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
print('port', lServer.server_address[1])
lServer.serve_forever()
)py")});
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
  // Script for a harness page: Post(aText) posts its result; an error of
  // the harness's own script is posted as its result, so that a harness
  // that fails ends the wait with what went wrong.
  static QString HarnessScript()
  {
    return QStringLiteral(R"js(function Post(aText) { fetch('/result', {method: 'POST', body: aText}); }
window.onerror = function(aMessage, aSource, aLine) { Post('the harness failed: ' + aMessage + ' at line ' + aLine); };
)js");
  }
  // The page aPath in headless Chromium until the page posts its result,
  // however long that takes; or what went wrong when the browser ends first.
  QString HarnessResult(const QString &aPath)
  {
    QTemporaryDir lProfile;
    const QString lLog = lProfile.filePath(QStringLiteral("browser.log"));
    QProcess lBrowser;
    // Into a file, which never fills as an unread pipe would.
    lBrowser.setStandardOutputFile(QProcess::nullDevice());
    lBrowser.setStandardErrorFile(lLog);
    lBrowser.start(QStringLiteral("chromium"), ChromiumArguments(lProfile.filePath(QStringLiteral("profile")))
                                                   << Url(aPath));
    QString lResult = WaitForResult(lBrowser);
    // Asked to quit, the browser ends its helpers and leaves its profile free to remove.
    lBrowser.terminate();
    if (!lBrowser.waitForFinished(60000)) {
      lBrowser.kill();
      lBrowser.waitForFinished();
    }
    if (lResult.isNull()) {
      QFile lFile(lLog);
      lResult = QStringLiteral("the browser ended without a result: ")
                + (lFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(lFile.readAll().right(2000)) : QString());
    }
    return lResult;
  }
  static QStringList ChromiumArguments(const QString &aProfile)
  {
    return {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
            QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
            QStringLiteral("--autoplay-policy=no-user-gesture-required"),
            // Any other server is not found at once, so that no page waits for one.
            QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"),
            QStringLiteral("--user-data-dir=") + aProfile, QStringLiteral("--enable-logging=stderr"),
            QStringLiteral("--v=0")};
  }

private:
  // The line the harness posted; null when the browser ended without one.
  QString WaitForResult(QProcess &aBrowser)
  {
    const QString kPrefix = QStringLiteral("result ");
    while (true) {
      while (fProcess.canReadLine()) {
        const QString lLine = QString::fromUtf8(fProcess.readLine()).trimmed() + QLatin1Char(' ');
        if (lLine.startsWith(kPrefix))
          return lLine.mid(kPrefix.size()).trimmed();
      }
      if (fProcess.state() == QProcess::NotRunning)
        return QStringLiteral("the web server ended");
      if (aBrowser.state() == QProcess::NotRunning && !fProcess.waitForReadyRead(1000))
        return QString();
      // However long the harness takes on a loaded machine: its line, or either program's end.
      if (!fProcess.waitForReadyRead(500))
        aBrowser.waitForFinished(500);
    }
  }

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
                 TWebServer::ChromiumArguments(lProfile.path())
                     << QStringLiteral("--virtual-time-budget=%1").arg(aBudgetMs) << QStringLiteral("--dump-dom")
                     << aUrl,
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
