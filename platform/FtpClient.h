#pragma once
// A small blocking FTP client over a plain socket: the login modes of FTP
// proxies (SITE, OPEN, user@host forms), passive and active data
// connections, binary transfers with progress events and a time-out on
// every wait. A reply has a deadline and a size limit of its own; passing
// either ends the connection with an error naming the server and what the
// reply answered. A transfer has a low-speed limit: one that moves less than
// it in its time ends the same way, naming the server and the file, as does
// whatever else cuts a transfer short (a reset, a hang-up, a reply that
// breaks it off). One client belongs to one thread; only Abort may be called
// from another.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

// A failed command or connection. ReplyCode is the server's numeric reply,
// 0 when the failure was not a reply (network, time-out, abort).
class EFtpError : public std::runtime_error {
public:
  EFtpError(const QString &aMessage, int aReplyCode)
      : std::runtime_error(aMessage.toStdString()), fReplyCode(aReplyCode)
  {
  }
  int ReplyCode() const { return fReplyCode; }

private:
  int fReplyCode;
};

// A retrieved file larger than its caller allows.
class EFtpTooLarge : public EFtpError {
public:
  explicit EFtpTooLarge(const QString &aMessage) : EFtpError(aMessage, 0) {}
};

// A batch of commands sent together went wrong in a way that sending them
// one at a time may avoid: a reply that cannot answer its command, or none
// in time. The connection is closed.
class EFtpOutOfStep : public EFtpError {
public:
  explicit EFtpOutOfStep(const QString &aMessage) : EFtpError(aMessage, 0) {}
};

// No server answered: its name is unknown, or nothing at its address took
// the connection.
class EFtpUnreached : public EFtpError {
public:
  explicit EFtpUnreached(const QString &aMessage) : EFtpError(aMessage, 0) {}
};

// Ordinals as the stored proxy types.
enum TFtpProxyMode : int32_t {
  fpmNone = 0,
  fpmUserHost = 1,       // USER user@host
  fpmSite = 2,           // proxy login, then SITE host
  fpmOpen = 3,           // proxy login, then OPEN host
  fpmUserFireIDHost = 4, // USER user@proxyuser@host, PASS pass@proxypass
  fpmUserHostFireID = 5, // USER user@host proxyuser, PASS pass, ACCT proxypass
  fpmTransparent = 6     // plain login through a transparent proxy
};

// A server that sends or takes a byte now and then would hold a transfer for
// ever, each byte well within the time-out: fewer than Bytes in Seconds end it.
struct TFtpLowSpeedLimit {
  int64_t Bytes = 1024;
  int Seconds = 60;
};
// The limit new connection settings start with (tests lower it).
TFtpLowSpeedLimit DefaultFtpLowSpeedLimit();
void SetDefaultFtpLowSpeedLimit(const TFtpLowSpeedLimit &aLimit);

struct TFtpReply {
  int Code = 0;
  QString Text; // the code, a blank and the text, on one line
};

struct TFtpConnectionSettings {
  QString Host;
  int Port = 21;
  QString User;
  QString Password;
  bool Passive = true;
  int TimeoutMs = 30000; // connect, read and transfer; also the most a whole reply may take
  TFtpLowSpeedLimit LowSpeed = DefaultFtpLowSpeedLimit();
  TFtpProxyMode ProxyMode = fpmNone;
  QString ProxyHost;
  int ProxyPort = 0;
  QString ProxyUser;
  QString ProxyPassword;
};

class TFtpClient {
public:
  TFtpClient() = default;
  ~TFtpClient();
  TFtpClient(const TFtpClient &) = delete;
  TFtpClient &operator=(const TFtpClient &) = delete;

  TFtpConnectionSettings Settings;

  // Connection steps and the login dialogue; a password is never passed on.
  std::function<void(const QString &aStatus)> OnStatus;
  // aWrite: upload. Work reports the bytes done so far.
  std::function<void(bool aWrite, int64_t aSize)> OnWorkBegin;
  std::function<void(bool aWrite, int64_t aDone)> OnWork;
  std::function<void(bool aWrite)> OnWorkEnd;

  // Connects, logs in (through the proxy when set) and selects binary mode.
  void Connect();
  // Says QUIT when it can; never throws.
  void Disconnect();
  bool Connected() const { return fControl >= 0; }

  // From any thread: breaks a running transfer or wait; the connection is
  // closed and the running call throws.
  void Abort();

  QString CurrentDir();
  void ChangeDir(const QString &aFolder);
  void MakeDir(const QString &aFolder);
  void Delete(const QString &aFileName);

  // Sends aCommands in one write and returns their replies, in order: one
  // round trip for all. With aPrepareTransfer a passive data connection is
  // asked for in the same write; the next Put, Get or List uses it when no
  // other command came between, and asks anew when it cannot. A reply that
  // cannot answer its command (the server answers out of turn), or none in
  // time, raises EFtpOutOfStep. Without pipelining the commands go one at
  // a time and nothing is prepared.
  std::vector<TFtpReply> Batch(const QStringList &aCommands, bool aPrepareTransfer = false);
  void SetPipelining(bool aOn) { fPipelining = aOn; }
  bool Pipelining() const { return fPipelining; }

  // Stores a local file or a block of bytes under aRemoteName in the current
  // folder; returns the MD5 (lower-case hex) of the bytes sent. Errors name
  // the file aShownName, aRemoteName when it is empty.
  QString Put(const QString &aLocalFile, const QString &aRemoteName, const QString &aShownName = QString());
  QString PutData(const QByteArray &aData, const QString &aRemoteName, const QString &aShownName = QString());
  // The bytes the last Put or PutData sent.
  int64_t StoredSize() const { return fStoredSize; }
  // Retrieves a file; more than aMaxSize bytes raise EFtpTooLarge.
  QByteArray Get(const QString &aRemoteName, int64_t aMaxSize = 64 * 1024 * 1024);
  // The names in the current folder (NLST), without any folder part; none
  // when the server says there are none (450, 550). A listing of more than
  // aMaxSize bytes raises EFtpTooLarge.
  QStringList List(int64_t aMaxSize = 64 * 1024 * 1024);

  // Bytes per write on data connections.
  void SetSendBufferSize(int aBytes) { fSendBufferSize = aBytes > 0 ? aBytes : 8192; }
  int LastReplyCode() const { return fLastReplyCode; }
  QString LastReplyText() const { return fLastReplyText; }

private:
  using TReply = TFtpReply;
  class TDataChannel;
  class TTransferPace;
  class TTransferFile;

  void OpenControl(const QString &aHost, int aPort);
  void Login();
  void LoginAs(const QString &aUser, const QString &aPassword, const QString &aAccount, bool aProxy);
  TReply Command(const QString &aCommand, bool aSecret = false);
  TReply Expect(const QString &aCommand, int aFirstDigit, bool aSecret = false);
  // What one reply may still take: its deadline, its bytes, and what it
  // answers ("reply to PWD", "greeting") for the error.
  struct TReplyBudget {
    std::chrono::steady_clock::time_point Due;
    qsizetype Left;
    QString What;
  };
  TReply ReadReply(const QString &aWhat);
  QByteArray ReadLine(TReplyBudget &aBudget);
  std::chrono::steady_clock::time_point Due() const;
  // False when aDue passed first.
  bool WaitUntil(int aFd, short aEvents, std::chrono::steady_clock::time_point aDue);
  void WaitFor(int aFd, short aEvents);
  // On a data connection: also fails when the transfer crawls.
  void WaitForTransfer(int aFd, short aEvents, TTransferPace &aPace);
  // False when the peer broke the connection; other failures raise.
  bool Send(int aFd, const char *aData, int64_t aLength, TTransferPace *aPace = nullptr);
  void SendAll(int aFd, const char *aData, int64_t aLength);
  [[noreturn]] void Fail(const QString &aMessage, int aReplyCode = 0);
  [[noreturn]] void FailTimedOut();
  // The end of an error that ends a transfer: " while transferring "FILE"." or ".".
  QString DuringTransfer() const;
  // A connection broken under us (reset, a broken pipe), with the system's word for it.
  [[noreturn]] void FailBroken(int aErrno);
  // A transfer's closing reply that is no success: the server broke it off.
  [[noreturn]] void FailTransferReply(const TReply &aReply);
  [[noreturn]] void FailUnreached(const QString &aMessage);
  [[noreturn]] void FailReply(const QString &aCommand, const TReply &aReply);
  void Status(const QString &aText);
  void CloseControl();

  // aPrepared: the connection a batch asked for was taken.
  TDataChannel OpenData(bool &aPrepared);
  // The passive port the server names in aReply to aCommand; -1 when it names none.
  static int PassivePort(const QString &aCommand, const TReply &aReply);
  QString PassiveCommand() const;
  // A data socket connected to the control connection's peer at aPort, or
  // -1 when that fails (aError says why).
  int ConnectData(int aPort, QString &aError);
  TDataChannel OpenTransfer(const QString &aCommand, TReply &aStart);
  QString Store(const QString &aRemoteName, const QString &aShownName, int64_t aSize,
                const std::function<qint64(char *, qint64)> &aRead);
  // A RETR or NLST: aShownName is what errors call it.
  QByteArray Retrieve(const QString &aCommand, const QString &aShownName, int64_t aMaxSize);

  int fControl = -1;
  std::atomic<int> fData{-1};
  std::atomic<bool> fAborted{false};
  QByteArray fBuffer;
  QString fServer;       // host, and port when not 21: errors name it
  QString fTransferFile; // the remote file of the transfer under way
  int fSendBufferSize = 8192;
  bool fPipelining = true;
  int fPreparedPort = -1; // asked for by the last batch, unused yet
  int64_t fStoredSize = 0;
  int fLastReplyCode = 0;
  QString fLastReplyText;
};
