#include "platform/PageRenderer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <algorithm>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kSliceMs = 50;
// Measuring and painting after the load get this long even when the load used up its time.
constexpr int kAfterLoadMs = 5000;

bool IsInnerScheme(const QUrl &aUrl)
{
  const QString s = aUrl.scheme();
  return s == QLatin1String("data") || s == QLatin1String("blob") || s == QLatin1String("about");
}

// Sub-resources of other schemes (ftp, custom handlers) are not fetched.
class TSchemeFilter : public QWebEngineUrlRequestInterceptor {
public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo &aInfo) override
  {
    if (!IsRenderableUrl(aInfo.requestUrl()) && !IsInnerScheme(aInfo.requestUrl()))
      aInfo.block(true);
  }
};

// A page that only shows itself: no windows, dialogs or other addresses.
class TQuietPage : public QWebEnginePage {
public:
  explicit TQuietPage(QWebEngineProfile *aProfile) : QWebEnginePage(aProfile)
  {
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &aOrigin, QWebEnginePage::Feature aFeature) {
              setFeaturePermission(aOrigin, aFeature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest aRequest) { aRequest.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest aRequest) { aRequest.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest aRequest) { aRequest.reject(); });
    setAudioMuted(true);
  }

protected:
  bool acceptNavigationRequest(const QUrl &aUrl, NavigationType, bool) override
  {
    return IsRenderableUrl(aUrl) || IsInnerScheme(aUrl);
  }
  QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
  void javaScriptAlert(const QUrl &, const QString &) override {}
  bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
  bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}
  QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override { return {}; }
};

enum TWaitResult { wrDone, wrTimedOut, wrCancelled };

class TWebEngineRenderer : public TPageRenderer {
public:
  TPageRenderResult Render(const TPageRenderRequest &aRequest, QImage &aSnapshot) override;

private:
  // Serves events in slices until aDone holds, the clock passes aLimitMs or the caller cancels.
  TWaitResult WaitFor(const std::function<bool()> &aDone, qint64 aLimitMs) const;
  // Runs a script and waits for its value; invalid when none came in time.
  QVariant Evaluate(QWebEnginePage &aPage, const QString &aScript, qint64 aLimitMs) const;

  const TPageRenderRequest *fRequest = nullptr;
  QElapsedTimer fClock;
};

TWaitResult TWebEngineRenderer::WaitFor(const std::function<bool()> &aDone, qint64 aLimitMs) const
{
  while (!aDone()) {
    if (fClock.elapsed() >= aLimitMs)
      return wrTimedOut;
    QEventLoop lLoop;
    QTimer::singleShot(kSliceMs, &lLoop, &QEventLoop::quit);
    lLoop.exec();
    if (fRequest->Cancelled && fRequest->Cancelled())
      return wrCancelled;
  }
  return wrDone;
}

QVariant TWebEngineRenderer::Evaluate(QWebEnginePage &aPage, const QString &aScript, qint64 aLimitMs) const
{
  auto lResult = std::make_shared<std::optional<QVariant>>();
  aPage.runJavaScript(aScript, [lResult](const QVariant &v) { *lResult = v; });
  WaitFor([&] { return lResult->has_value(); }, aLimitMs);
  return lResult->value_or(QVariant());
}

TPageRenderResult TWebEngineRenderer::Render(const TPageRenderRequest &aRequest, QImage &aSnapshot)
{
  if (!IsRenderableUrl(aRequest.Url))
    return prNoDocument;
  // The browser's sandbox refuses to start for root.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  fRequest = &aRequest;
  // Off the record: nothing of the page stays on disk. Destroyed in reverse order.
  TSchemeFilter lFilter;
  QWebEngineProfile lProfile;
  lProfile.setUrlRequestInterceptor(&lFilter);
  QObject::connect(&lProfile, &QWebEngineProfile::downloadRequested, &lProfile,
                   [](QWebEngineDownloadRequest *aDownload) { aDownload->cancel(); });
  QWebEngineSettings *s = lProfile.settings();
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
  s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
  TQuietPage lPage(&lProfile);
  QWebEngineView lView;
  lView.setAttribute(Qt::WA_DontShowOnScreen);
  lView.setPage(&lPage);
  lView.resize(aRequest.Width, aRequest.MinHeight);

  bool lLoaded = false;
  QObject::connect(&lPage, &QWebEnginePage::loadFinished, &lPage, [&lLoaded](bool) { lLoaded = true; });
  fClock.start();
  // Loading first puts the browser's drawing surface into the view while it
  // is still hidden: added to a view already shown, it would open a window
  // of its own on the screen, whatever the view's attributes say.
  lPage.load(aRequest.Url);
  lView.show();
  // A page still loading at the time limit is taken as far as it got.
  if (WaitFor([&] { return lLoaded; }, aRequest.TimeOutMs) == wrCancelled)
    return prCancelled;
  const qint64 lLimit = std::max<qint64>(fClock.elapsed(), aRequest.TimeOutMs) + kAfterLoadMs;

  const QVariant lScroll = Evaluate(lPage, QStringLiteral("document.body ? document.body.scrollHeight : -1"), lLimit);
  if (fRequest->Cancelled && fRequest->Cancelled())
    return prCancelled;
  int lHeight = aRequest.MinHeight;
  if (lScroll.isValid() && lScroll.toInt() > lHeight)
    lHeight = std::clamp(lScroll.toInt(), aRequest.MinHeight, std::max(aRequest.MinHeight, aRequest.MaxHeight));
  Evaluate(lPage,
           QStringLiteral("if (document.body) { document.body.style.overflow = 'hidden';"
                          " document.body.style.border = 'none'; } 0"),
           lLimit);
  lView.resize(aRequest.Width, lHeight);
  // Painted once the page sees its new size and two frames have passed.
  Evaluate(lPage,
           QStringLiteral("window.kelnoPainted = false; requestAnimationFrame(() =>"
                          " requestAnimationFrame(() => { window.kelnoPainted = true; })); 0"),
           lLimit);
  QVariant lPainted;
  const auto lReady = [&] {
    lPainted = Evaluate(lPage, QStringLiteral("window.kelnoPainted === true && window.innerHeight"), lLimit);
    return lPainted.toInt() == lHeight || fClock.elapsed() >= lLimit;
  };
  if (WaitFor(lReady, lLimit) == wrCancelled)
    return prCancelled;

  QImage lShot = lView.grab().toImage();
  if (lShot.isNull())
    return prNoView;
  if (lShot.size() != QSize(aRequest.Width, lHeight))
    lShot = lShot.scaled(aRequest.Width, lHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  aSnapshot = lShot.convertToFormat(QImage::Format_RGB32);
  return prOK;
}

} // namespace

bool IsRenderableUrl(const QUrl &aUrl)
{
  const QString s = aUrl.scheme().toLower();
  return aUrl.isValid() && (s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("file"));
}

std::unique_ptr<TPageRenderer> CreatePageRenderer()
{
  return std::make_unique<TWebEngineRenderer>();
}
