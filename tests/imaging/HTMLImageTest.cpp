// Web pages and internet shortcuts as pictures: the height rule on the real
// browser engine, the snapshot cache, the errors, and the hand-over from
// worker threads to the user-interface thread.

#include "common/LoopWitness.h"
#include "common/TestUtil.h"

#include "core/Globals.h"
#include "imaging/ImagingError.h"
#include "imaging/ImgUtils.h"
#include "imaging/html_image.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// Stands in for the browser: counts renderings and notes their thread.
struct TFakeRenderer : TPageRenderer {
  // Static because the factory makes a new renderer on request and the test never holds one. SetUp
  // resets the count, but sThread and sLast keep their values from earlier tests.
  static inline int sCount = 0;
  static inline QThread *sThread = nullptr;
  static inline TPageRenderRequest sLast;
  TPageRenderResult Render(const TPageRenderRequest &aRequest, QImage &aSnapshot) override
  {
    ++sCount;
    sThread = QThread::currentThread();
    sLast = aRequest;
    aSnapshot = QImage(aRequest.Width, aRequest.MinHeight, QImage::Format_RGB32);
    aSnapshot.fill(QColor(20, 40, 60));
    // One red corner on a plain ground lets a test see how the picture was turned.
    aSnapshot.setPixel(0, 0, qRgb(255, 0, 0));
    return prOK;
  }
};

class HTMLImageTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The folder lies in the fixture's own temporary folder, so no snapshot from another test can
    // answer a load.
    HTMLImage_CacheFolder = fTemp.File(QStringLiteral("Cache HTML Images"));
    HTMLImage_RendererFactory = CreatePageRenderer; // as the program installs it
    TFakeRenderer::sCount = 0;
  }
  void TearDown() override
  {
    // These are globals that outlive the fixture. The hook in particular may hold references to a
    // test's local variables, so it must not stay installed.
    HTMLImage_RendererFactory = CreatePageRenderer;
    HTMLImage_AfterURLLoaded = nullptr;
    HTMLImage_CacheFolder.clear();
  }
  void UseFakeRenderer()
  {
    HTMLImage_RendererFactory = [] { return std::make_unique<TFakeRenderer>(); };
  }
  // With no body margin the page is exactly as high as its one block, so aHeight is the height the
  // browser reports.
  QString Page(const QString &aName, int aHeight, const char *aColour = "#3060c0")
  {
    return fTemp.Write(aName, QStringLiteral("<!DOCTYPE html><html><body style=\"margin:0\">"
                                             "<div style=\"height:%1px;background:%2\">Kelno</div></body></html>")
                                  .arg(aHeight)
                                  .arg(QLatin1String(aColour))
                                  .toUtf8());
  }
  // An empty aUrl leaves a bare "URL=" line, which serves as the shortcut without an address.
  QString Shortcut(const QString &aName, const QString &aUrl)
  {
    return fTemp.Write(aName, ("[InternetShortcut]\r\nURL=" + aUrl + "\r\n").toUtf8());
  }
  // Hands the message back as text, so that a load that unexpectedly succeeds shows up as "no
  // error" in the comparison.
  static std::string LoadError(const QString &aFile)
  {
    TBitmap32 b;
    try {
      LoadHTMLImage32(b, aFile, 0);
    } catch (const std::exception &e) {
      return e.what();
    }
    return "no error";
  }

  TTempFolder fTemp;
};

TEST_F(HTMLImageTest, PageHeightIsKeptBetweenTheMinimumAndTheMaximum)
{
  // 750 lies within 600 to 1000 and is kept, 2000 is cut to 1000 and 100 is raised to 600. Each
  // page has its own file name and therefore its own snapshot.
  const struct {
    int PageHeight, Expected;
  } kCases[] = {{750, 750}, {2000, 1000}, {100, 600}};
  for (const auto &c : kCases) {
    TBitmap32 b;
    LoadImage32(b, Page(QStringLiteral("p%1.html").arg(c.PageHeight), c.PageHeight), 0, 0, 0);
    EXPECT_EQ(b.Width(), 1000);
    EXPECT_EQ(b.Height(), c.Expected) << "page " << c.PageHeight;
    // Really drawn: the page's colour, opaque.
    EXPECT_EQ(b.Pixel(500, 50), Color32(0x30, 0x60, 0xc0)) << "page " << c.PageHeight;
  }
}

TEST_F(HTMLImageTest, OtherAddressesAreNotLoaded)
{
  for (const char *lUrl : {"ftp://127.0.0.1/page.html", "javascript:alert(1)", "mailto:someone@example.com"}) {
    const std::string lError = LoadError(Shortcut(QStringLiteral("other.url"), QLatin1String(lUrl)));
    EXPECT_NE(lError.find(". The webbrowser document is nil. Make sure the URL is valid."), std::string::npos)
        << lError;
  }
}

TEST_F(HTMLImageTest, WithoutABrowserAPageIsAnErrorAndNothingIsCached)
{
  HTMLImage_RendererFactory = nullptr;
  const std::string lError = LoadError(Page(QStringLiteral("p.html"), 700));
  EXPECT_NE(lError.find("The browser control interface is nil."), std::string::npos) << lError;
  // Also true if the folder was never created.
  EXPECT_TRUE(QDir(HTMLImage_CacheFolder).isEmpty());
}

TEST_F(HTMLImageTest, CancellingEndsALoadInProgress)
{
  // A server that accepts and never answers.
  QTcpServer lServer;
  ASSERT_TRUE(lServer.listen(QHostAddress::LocalHost));
  const QString lUrl = QStringLiteral("http://127.0.0.1:%1/slow.html").arg(lServer.serverPort());
  // The timer can fire only if the load itself processes events while it waits for the server.
  QTimer::singleShot(1500, [] { HTMLImage_CancelLoading = true; });
  EXPECT_EQ(LoadError(Shortcut(QStringLiteral("slow.url"), lUrl)), "Loading HTML Image cancelled.");
  // Constructing the next image clears the flag; left set, it would cancel that load as well.
  THTMLImage lNext;
  EXPECT_FALSE(HTMLImage_CancelLoading);
}

TEST_F(HTMLImageTest, SnapshotsAreCachedUnderTheMd5OfThePathUntilThePageChanges)
{
  UseFakeRenderer();
  const QString lPage = Page(QStringLiteral("cached.html"), 10);
  const QString lExpected =
      HTMLImage_CacheFolder + QLatin1Char('/')
      + QString::fromLatin1(QCryptographicHash::hash(lPage.toUtf8(), QCryptographicHash::Md5).toHex())
      + QStringLiteral(".png");
  EXPECT_EQ(GetFullCacheFileName(lPage), lExpected);

  TBitmap32 b;
  LoadHTMLImage32(b, lPage, 0);
  EXPECT_EQ(TFakeRenderer::sCount, 1);
  ASSERT_TRUE(QFileInfo::exists(lExpected));
  // The snapshot carries the page's own modification time, which is how a later load can tell
  // whether it still fits.
  EXPECT_EQ(QFileInfo(lExpected).lastModified(), QFileInfo(lPage).lastModified());

  TBitmap32 c;
  LoadHTMLImage32(c, lPage, 0);
  EXPECT_EQ(TFakeRenderer::sCount, 1); // from the cache
  EXPECT_EQ(c.Image(), b.Image());

  QFile lFile(lPage);
  ASSERT_TRUE(lFile.open(QIODevice::ReadWrite));
  // Five seconds ahead, so the time differs even on a file system that stores times coarsely. The
  // page's content stays the same: the changed time alone must cause a second rendering.
  lFile.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
  lFile.close();
  LoadHTMLImage32(c, lPage, 0);
  EXPECT_EQ(TFakeRenderer::sCount, 2);
  EXPECT_EQ(QFileInfo(lExpected).lastModified(), QFileInfo(lPage).lastModified());
}

TEST_F(HTMLImageTest, ShortcutsAreReportedAndKeyedByTheirOwnName)
{
  UseFakeRenderer();
  QStringList lReported;
  HTMLImage_AfterURLLoaded = [&](THTMLImage *, const QString &aFile) { lReported << aFile; };
  // Both shortcuts name the same address, so two snapshots prove that the key is the shortcut's
  // path and not its target. The second also checks an upper-case extension.
  const QString a = Shortcut(QStringLiteral("a.url"), QStringLiteral("http://127.0.0.1:9/"));
  const QString b = Shortcut(QStringLiteral("b.URL"), QStringLiteral("http://127.0.0.1:9/"));
  TBitmap32 lBitmap;
  LoadHTMLImage32(lBitmap, a, 0);
  LoadHTMLImage32(lBitmap, b, 0);
  EXPECT_EQ(lReported, QStringList({a, b}));
  EXPECT_EQ(TFakeRenderer::sLast.Url, QUrl(QStringLiteral("http://127.0.0.1:9/")));
  EXPECT_TRUE(QFileInfo::exists(GetFullCacheFileName(a)));
  EXPECT_TRUE(QFileInfo::exists(GetFullCacheFileName(b)));
  LoadHTMLImage32(lBitmap, Page(QStringLiteral("page.html"), 10), 0);
  EXPECT_EQ(lReported.size(), 2); // pages are not reported

  EXPECT_EQ(LoadError(Shortcut(QStringLiteral("empty.url"), QString())), "Cannot load HTML image. No URL specified.");
  // The size of a shortcut is given as -1 by -1, even though a snapshot of this one is already
  // cached.
  int h = 0, w = 0;
  GetImageSize(a, 9000, h, w);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(w, -1);
}

TEST_F(HTMLImageTest, EmptyingTheCacheDeletesOnlySnapshots)
{
  UseFakeRenderer();
  const QString p1 = Page(QStringLiteral("one.html"), 10), p2 = Page(QStringLiteral("two.htm"), 10);
  TBitmap32 b;
  LoadHTMLImage32(b, p1, 0);
  LoadHTMLImage32(b, p2, 0);
  const QString lOther = HTMLImage_CacheFolder + QStringLiteral("/notes.txt");
  QFile lFile(lOther);
  ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
  lFile.close();

  // With a list, just the snapshots of the named files go; the jpg has none and must do no harm.
  // Without a list all snapshots go, but other files in the folder stay.
  HTMLImage_EmptyCache(QStringList{p1, fTemp.File(QStringLiteral("picture.jpg"))});
  EXPECT_FALSE(QFileInfo::exists(GetFullCacheFileName(p1)));
  EXPECT_TRUE(QFileInfo::exists(GetFullCacheFileName(p2)));

  HTMLImage_EmptyCache();
  EXPECT_FALSE(QFileInfo::exists(GetFullCacheFileName(p2)));
  EXPECT_TRUE(QFileInfo::exists(lOther));
}

TEST_F(HTMLImageTest, WorkersHandTheRenderingToTheUserInterfaceThread)
{
  UseFakeRenderer();
  const QString lPage = Page(QStringLiteral("worker.html"), 10);
  TBitmap32 b;
  std::atomic<bool> lDone{false};
  std::string lError;
  std::thread lWorker([&] {
    try {
      // An exception leaving a std::thread would end the whole program, so its message is carried
      // out in lError and checked after the join.
      LoadImage32(b, lPage, 9000, 0, 0);
    } catch (const std::exception &e) {
      lError = e.what();
    }
    lDone = true;
  });
  QEventLoop lLoop;
  // This thread has to keep processing events, since the worker waits for it to do the rendering.
  // Joining straight away would leave each waiting for the other.
  while (!lDone)
    lLoop.processEvents(QEventLoop::AllEvents, 20);
  lWorker.join();
  EXPECT_EQ(lError, "");
  EXPECT_EQ(TFakeRenderer::sThread, QCoreApplication::instance()->thread());
  // Turned a quarter clockwise: the red top-left corner is now top right.
  EXPECT_EQ(b.Width(), 600);
  // The snapshot was 1000 x 600, so the turn makes it 600 x 1000, and the corner (0, 0) moves to
  // (599, 0), the last column.
  EXPECT_EQ(b.Height(), 1000);
  EXPECT_EQ(b.Pixel(599, 0), Color32(255, 0, 0));
  EXPECT_EQ(TFakeRenderer::sLast.Width, 1000);
  EXPECT_EQ(TFakeRenderer::sLast.MaxHeight, 1000);
  EXPECT_EQ(TFakeRenderer::sLast.TimeOutMs, 30000);
}

// The program keeps answering while a page loads. A window opened meanwhile
// takes its keys and closes as usual, and the page is drawn. A window open
// before takes its keys too, but cannot close under the handler that waits
// for the page: asked to, it closes once the page has given way, at once.
TEST_F(HTMLImageTest, OtherWindowsTakeTheirInputWhileAPageLoads)
{
  bool lInLoop = false;
  const auto lLoopRuns = [&lInLoop] { return lInLoop; };
  std::unique_ptr<TLoopWitness> lOpened;
  // Fires once events are processed, which first happens inside the load below, so this window
  // really opens while the page is loading.
  QTimer::singleShot(0, [&] {
    lOpened = std::make_unique<TLoopWitness>(lLoopRuns);
    lOpened->PostKeyAndClose();
  });
  TBitmap32 b;
  // The flag brackets the load, so the witnesses can tell input handled during it from input
  // handled before or after.
  lInLoop = true;
  LoadImage32(b, Page(QStringLiteral("served.html"), 700), 0, 0, 0);
  lInLoop = false;
  EXPECT_EQ(b.Height(), 700);
  // Stops here if the timer did not fire, as the lines below would use a null pointer.
  ASSERT_TRUE(lOpened);
  EXPECT_EQ(lOpened->KeysInLoop, 1);
  EXPECT_EQ(lOpened->ClosesInLoop, 1);

  // A server that accepts and never answers.
  QTcpServer lServer;
  ASSERT_TRUE(lServer.listen(QHostAddress::LocalHost));
  const QString lUrl = QStringLiteral("http://127.0.0.1:%1/slow.html").arg(lServer.serverPort());
  TLoopWitness w(lLoopRuns);
  // Posted before the load starts, so key and close request are still waiting when it begins to
  // process events.
  w.PostKeyAndClose();
  QElapsedTimer lClock;
  lClock.start();
  lInLoop = true;
  // No timer sets the cancel flag this time: the request to close the window is what ends the
  // load.
  EXPECT_EQ(LoadError(Shortcut(QStringLiteral("slow.url"), lUrl)), "Loading HTML Image cancelled.");
  lInLoop = false;
  // Half of the 30000 ms a page is allowed, so a load that simply ran out of time would fail here.
  EXPECT_LT(lClock.elapsed(), 15000) << "the page waited for its time limit";
  EXPECT_EQ(w.KeysInLoop, 1);
  EXPECT_TRUE(w.ClosedAfterTheLoop());
}

} // namespace
