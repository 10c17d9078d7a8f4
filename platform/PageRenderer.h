#pragma once
// A web page drawn into a picture at a fixed width by an off-screen browser
// (Qt WebEngine). The page only renders: it opens no window, download,
// dialog or permission prompt, and only http, https and file addresses load.
// Runs on the user-interface thread, which keeps serving its events in
// slices of 50 ms while the page loads.

#include <QImage>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>

enum TPageRenderResult : int32_t {
  prOK = 0,
  prCancelled = 1,  // the cancel test answered true while waiting
  prNoDocument = 2, // the address is not one we load, or nothing could be shown
  prNoView = 3      // the browser gave no picture of the page
};

struct TPageRenderRequest {
  QUrl Url;
  int Width = 800;
  // The page's height, limited to MinHeight .. MaxHeight, is the picture's.
  int MinHeight = 600;
  int MaxHeight = 600;
  // A page not finished by then is taken as it is.
  int TimeOutMs = 30000;
  // Asked between slices; true ends the rendering with prCancelled.
  std::function<bool()> Cancelled;
};

class TPageRenderer {
public:
  virtual ~TPageRenderer() = default;
  // aSnapshot receives Width x height pixels on prOK.
  virtual TPageRenderResult Render(const TPageRenderRequest &aRequest, QImage &aSnapshot) = 0;
};

// True for the schemes a page may load: http, https and file.
bool IsRenderableUrl(const QUrl &aUrl);

std::unique_ptr<TPageRenderer> CreatePageRenderer();
