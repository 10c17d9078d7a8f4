#pragma once
// One picture decoded at a time on a worker of its own, for a window that
// shows pictures (the viewer's read-ahead, the explorer's preview): the
// window asks and goes on, and the picture comes back as a queued call on the
// window's thread. A request the window no longer wants is given up between
// rows. The window may go while a decode runs: the worker then ends by itself
// without reporting, and what is left is joined as the application quits.

#include "core/twshared/TwFileUtils.h"
#include "imaging/Bitmap32.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

struct TPictureFetcherCore;

class TPictureFetcher : public QObject {
public:
  // Decodes one picture turned by aRotation; aSize as the caller means it
  // (the read-ahead: the screen to fit, empty for the full size). Runs on the
  // worker; raises on failure.
  using TDecode = std::function<void(TBitmap32 &aBitmap, const QString &aFileName, int32_t aRotation, QSize aSize)>;
  struct TResult {
    uint64_t Ticket = 0;
    QString FileName;
    int32_t Rotation = 0;
    TBitmap32 Bitmap;
    QString Error;        // the failure's message; empty on success
    bool Stopped = false; // given up: neither a picture nor a failure
    TFileStamp Stamp;     // the file as it stood when its decode began
  };
  // Every request is answered exactly once, on this object's thread.
  using TDone = std::function<void(TResult &aResult)>;

  TPictureFetcher(TDecode aDecode, TDone aDone);
  // The decode of a window that shows whole pictures: the file at full size.
  static void DecodeWhole(TBitmap32 &aBitmap, const QString &aFileName, int32_t aRotation, QSize aSize);
  // Gives up the decode under way and reports nothing more; never waits.
  ~TPictureFetcher() override;
  TPictureFetcher(const TPictureFetcher &) = delete;
  TPictureFetcher &operator=(const TPictureFetcher &) = delete;

  // Queues a decode; its ticket. One waits at most: a newer request takes
  // the place of one still waiting, which is answered as stopped.
  uint64_t Fetch(const QString &aFileName, int32_t aRotation, QSize aSize);
  // Gives up that request: the decode stops between rows, or never starts.
  void Abandon(uint64_t aTicket);
  // Gives up everything asked so far.
  void AbandonAll();
  // No request is unanswered.
  bool Idle() const { return fOutstanding == 0; }

  // Stops every worker whose window has gone and waits for them; the
  // application does it as it quits. Runs no events: what such a worker asks
  // of this thread meanwhile is refused.
  static void JoinEndedWorkers();

private:
  friend struct TPictureFetcherCore;
  void Answered(TResult &aResult);

  std::shared_ptr<TPictureFetcherCore> fCore;
  TDone fDone;
  int fOutstanding = 0;
};
