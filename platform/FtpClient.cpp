/*
 * Speaks FTP over non-blocking sockets. Connect opens the control connection, logs in and sets the
 * binary type; commands then go out through Command or Batch, and ReadReply takes the answers from
 * fBuffer. A transfer has a fixed order: OpenTransfer gets the data connection and the preliminary
 * reply, the bytes move, the data connection closes, and the final reply is read. Waits end in
 * WaitUntil, which notices fAborted. A failure without a reply code closes the control connection,
 * so Connect is needed before the next command.
 */
#include "platform/FtpClient.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kPollSliceMs = 100; // how often a wait looks for an abort
// No sound reply comes near this, however many lines it has.
constexpr qsizetype kMaxReply = 256 * 1024;

QString ErrnoText(int aErrno = errno)
{
  return QString::fromLocal8Bit(strerror(aErrno));
}

void SetNonBlocking(int aFd)
{
  fcntl(aFd, F_SETFL, fcntl(aFd, F_GETFL, 0) | O_NONBLOCK);
}

void SetNoDelay(int aFd)
{
  int lOn = 1;
  setsockopt(aFd, IPPROTO_TCP, TCP_NODELAY, &lOn, sizeof(lOn));
}

// Holds an IPv4 or IPv6 address in one buffer large enough for both. Any family but AF_INET6 is
// handled as IPv4; ports are converted to and from network byte order here.
struct TAddress {
  sockaddr_storage Storage{};
  socklen_t Length = 0;
  const sockaddr *Get() const { return reinterpret_cast<const sockaddr *>(&Storage); }
  int Family() const { return Storage.ss_family; }
  void SetPort(int aPort)
  {
    if (Family() == AF_INET6)
      reinterpret_cast<sockaddr_in6 *>(&Storage)->sin6_port = htons(static_cast<uint16_t>(aPort));
    else
      reinterpret_cast<sockaddr_in *>(&Storage)->sin_port = htons(static_cast<uint16_t>(aPort));
  }
  int Port() const
  {
    return ntohs(Family() == AF_INET6 ? reinterpret_cast<const sockaddr_in6 *>(&Storage)->sin6_port
                                      : reinterpret_cast<const sockaddr_in *>(&Storage)->sin_port);
  }
  QString Host() const
  {
    char lText[INET6_ADDRSTRLEN] = {};
    if (Family() == AF_INET6)
      inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(&Storage)->sin6_addr, lText, sizeof(lText));
    else
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(&Storage)->sin_addr, lText, sizeof(lText));
    return QString::fromLatin1(lText);
  }
};

TAddress PeerOf(int aFd)
{
  TAddress a;
  // Goes in as the room there is and comes out as the length of the real address, which connect
  // and bind need later.
  a.Length = sizeof(a.Storage);
  getpeername(aFd, reinterpret_cast<sockaddr *>(&a.Storage), &a.Length);
  return a;
}

TAddress LocalOf(int aFd)
{
  TAddress a;
  a.Length = sizeof(a.Storage);
  getsockname(aFd, reinterpret_cast<sockaddr *>(&a.Storage), &a.Length);
  return a;
}

QString ReplyTo(const QString &aCommand)
{
  return QStringLiteral("reply to ") + aCommand;
}

// A name with a line break would smuggle a second command onto the line.
QString CheckArgument(const QString &aArgument)
{
  if (aArgument.contains(QLatin1Char('\r')) || aArgument.contains(QLatin1Char('\n')))
    throw EFtpError(QStringLiteral("Invalid name \"%1\"").arg(aArgument.simplified()), 0);
  return aArgument;
}

// Atomic because these defaults belong to the whole process and may be read and set from different
// threads.
std::atomic<int64_t> gLowSpeedBytes{TFtpLowSpeedLimit().Bytes};
std::atomic<int> gLowSpeedSeconds{TFtpLowSpeedLimit().Seconds};

// 2048 reads "2 KB", while 1500 is no whole number of KB and reads "1500 bytes".
QString AmountText(int64_t aBytes)
{
  return aBytes % 1024 == 0 ? QStringLiteral("%1 KB").arg(aBytes / 1024) : QStringLiteral("%1 bytes").arg(aBytes);
}

} // namespace

TFtpLowSpeedLimit DefaultFtpLowSpeedLimit()
{
  return {gLowSpeedBytes.load(), gLowSpeedSeconds.load()};
}

void SetDefaultFtpLowSpeedLimit(const TFtpLowSpeedLimit &aLimit)
{
  gLowSpeedBytes = aLimit.Bytes;
  gLowSpeedSeconds = aLimit.Seconds;
}

// What a transfer moved in the current window of its low-speed limit, and
// what to say when that is too little.
class TFtpClient::TTransferPace {
public:
  TTransferPace(const TFtpLowSpeedLimit &aLimit, const QString &aServer, const QString &aVerb, const QString &aFile)
      : fLimit(aLimit), fEnd(NextEnd()),
        fFailure(QStringLiteral("The server %1 %2 less than %3 of \"%4\" in %5 seconds.")
                     .arg(aServer, aVerb, AmountText(aLimit.Bytes), aFile)
                     .arg(aLimit.Seconds))
  {
  }
  // The caller reports the bytes after each successful send or receive; Keeps compares their sum
  // with the limit when the window ends.
  void Moved(int64_t aBytes) { fMoved += aBytes; }
  std::chrono::steady_clock::time_point End() const { return fEnd; }
  const QString &Failure() const { return fFailure; }
  // False when a window ended with too little moved; a window that ended
  // with enough starts the next.
  bool Keeps()
  {
    if (std::chrono::steady_clock::now() < fEnd)
      return true;
    // With a limit of 0 bytes this is never true, so the pace check is off.
    if (fMoved < fLimit.Bytes)
      return false;
    fMoved = 0;
    fEnd = NextEnd();
    return true;
  }

private:
  std::chrono::steady_clock::time_point NextEnd() const
  {
    // At least one second, so that a window always has some length.
    return std::chrono::steady_clock::now() + std::chrono::seconds(std::max(1, fLimit.Seconds));
  }
  TFtpLowSpeedLimit fLimit;
  std::chrono::steady_clock::time_point fEnd;
  int64_t fMoved = 0;
  QString fFailure;
};

// Names the file a transfer moves while it runs, for the errors.
class TFtpClient::TTransferFile {
public:
  // The name stays set until this object goes out of scope, also by an exception, and
  // DuringTransfer puts it into the messages raised meanwhile.
  TTransferFile(TFtpClient &aOwner, const QString &aFile) : fOwner(aOwner) { fOwner.fTransferFile = aFile; }
  ~TTransferFile() { fOwner.fTransferFile.clear(); }
  TTransferFile(const TTransferFile &) = delete;
  TTransferFile &operator=(const TTransferFile &) = delete;

private:
  TFtpClient &fOwner;
};

// One data connection: closed when it goes out of scope.
class TFtpClient::TDataChannel {
public:
  TDataChannel(TFtpClient &aOwner, int aFd, bool aListening) : fOwner(aOwner), fFd(aFd), fListening(aListening) {}
  // The moved-from channel gives up its descriptor, so its destructor neither closes the socket
  // nor resets fData.
  TDataChannel(TDataChannel &&o) noexcept : fOwner(o.fOwner), fFd(o.fFd), fListening(o.fListening) { o.fFd = -1; }
  ~TDataChannel() { Close(); }
  int Fd() const { return fFd; }
  // Active mode: the server connects back once it has the command.
  void Accept()
  {
    // A passive connection is already made, so callers can call Accept in both modes.
    if (!fListening)
      return;
    fOwner.WaitFor(fFd, POLLIN);
    const int lFd = accept(fFd, nullptr, nullptr);
    if (lFd < 0)
      fOwner.Fail(QStringLiteral("Data connection failed: ") + ErrnoText());
    // One connection is enough. The listening socket makes way for the accepted one, and fData
    // follows so that Abort reaches the socket now in use.
    close(fFd);
    fFd = lFd;
    fListening = false;
    SetNonBlocking(fFd);
    fOwner.fData = fFd;
  }
  void Close()
  {
    if (fFd >= 0) {
      // Reset before closing: the system may hand out the number again, and Abort must not shut
      // down a stranger's socket.
      fOwner.fData = -1;
      close(fFd);
      fFd = -1;
    }
  }

private:
  TFtpClient &fOwner;
  int fFd;
  bool fListening;
};

TFtpClient::~TFtpClient()
{
  CloseControl();
}

void TFtpClient::Status(const QString &aText)
{
  if (OnStatus)
    OnStatus(aText);
}

// Ends in an exception in every case. A reply code means the server answered and the dialogue is
// still in step, so the connection stays open. An abort takes precedence over the message, since
// shutting down the data socket causes errors of its own.
void TFtpClient::Fail(const QString &aMessage, int aReplyCode)
{
  // After a broken wait the dialogue is out of step: the next use reconnects.
  if (aReplyCode == 0)
    CloseControl();
  if (fAborted)
    throw EFtpError(QStringLiteral("Transfer aborted"), 0);
  throw EFtpError(aMessage, aReplyCode);
}

// For failures before a control connection exists; its own exception type lets callers tell an
// unreachable server from one that refused something.
void TFtpClient::FailUnreached(const QString &aMessage)
{
  if (fAborted)
    throw EFtpError(QStringLiteral("Transfer aborted"), 0);
  throw EFtpUnreached(aMessage);
}

void TFtpClient::FailReply(const QString &aCommand, const TReply &aReply)
{
  Q_UNUSED(aCommand);
  Fail(aReply.Text, aReply.Code);
}

void TFtpClient::CloseControl()
{
  if (fControl >= 0) {
    close(fControl);
    fControl = -1;
  }
  // Unread bytes belong to the old dialogue; kept, they would be taken for the greeting of the
  // next connection.
  fBuffer.clear();
}

std::chrono::steady_clock::time_point TFtpClient::Due() const
{
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(Settings.TimeoutMs);
}

// Waits until the socket is ready (true) or aDue has passed (false); an abort or a poll error
// throws. Polling in slices of 100 ms bounds how long an abort goes unnoticed, and lets the
// deadline be overrun by about one slice.
bool TFtpClient::WaitUntil(int aFd, short aEvents, std::chrono::steady_clock::time_point aDue)
{
  for (;;) {
    if (fAborted)
      Fail(QString());
    pollfd p{aFd, aEvents, 0};
    const int r = poll(&p, 1, kPollSliceMs);
    // An error or hang-up on the socket also counts as ready; the call the caller makes next then
    // reports it.
    if (r > 0)
      return true;
    if (r < 0 && errno != EINTR)
      Fail(QStringLiteral("Network error: ") + ErrnoText());
    if (std::chrono::steady_clock::now() >= aDue)
      return false;
  }
}

void TFtpClient::WaitFor(int aFd, short aEvents)
{
  if (!WaitUntil(aFd, aEvents, Due()))
    FailTimedOut();
}

// Two limits apply: Due() bounds this single wait, while the pace covers many waits. With a
// timeout of 15 s and a window ending in 10 s, a silent socket is looked at after 10 s; if enough
// had moved before, a new window starts and the wait fails at 15 s.
void TFtpClient::WaitForTransfer(int aFd, short aEvents, TTransferPace &aPace)
{
  const auto lDue = Due();
  for (;;) {
    if (!aPace.Keeps())
      Fail(aPace.Failure());
    if (WaitUntil(aFd, aEvents, std::min(lDue, aPace.End())))
      return;
    if (std::chrono::steady_clock::now() >= lDue)
      FailTimedOut();
  }
}

QString TFtpClient::DuringTransfer() const
{
  if (fTransferFile.isEmpty())
    return QStringLiteral(".");
  // Goes at the end of a message, so both forms bring the full stop.
  return QStringLiteral(" while transferring \"%1\".").arg(fTransferFile);
}

void TFtpClient::FailBroken(int aErrno)
{
  Fail(QStringLiteral("The server %1 broke the connection (%2)").arg(fServer, ErrnoText(aErrno)) + DuringTransfer());
}

void TFtpClient::FailTransferReply(const TReply &aReply)
{
  Fail(QStringLiteral("The server %1 replied \"%2\"").arg(fServer, aReply.Text) + DuringTransfer(), aReply.Code);
}

void TFtpClient::FailTimedOut()
{
  // Divided by 1000.0 to keep fractions: 1500 ms reads "1.5 seconds".
  Fail(QStringLiteral("The server %1 did not respond within %2 seconds")
           .arg(fServer, QString::number(Settings.TimeoutMs / 1000.0))
       + DuringTransfer());
}

// Sends all of aLength, waiting for room before each piece. False means the peer closed the
// connection, with errno still set: Store can then ask the server for the reason, while SendAll
// fails at once. Other errors throw from here.
bool TFtpClient::Send(int aFd, const char *aData, int64_t aLength, TTransferPace *aPace)
{
  while (aLength > 0) {
    if (aPace)
      WaitForTransfer(aFd, POLLOUT, *aPace);
    else
      WaitFor(aFd, POLLOUT);
    // MSG_NOSIGNAL turns a closed connection into EPIPE; otherwise SIGPIPE would by default end
    // the program.
    const ssize_t n = send(aFd, aData, static_cast<size_t>(aLength), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR)
        continue;
      if (errno == EPIPE || errno == ECONNRESET)
        return false;
      FailBroken(errno);
    }
    if (aPace)
      aPace->Moved(n);
    aData += n;
    aLength -= n;
  }
  return true;
}

void TFtpClient::SendAll(int aFd, const char *aData, int64_t aLength)
{
  if (!Send(aFd, aData, aLength))
    FailBroken(errno);
}

// Tries the addresses of the host in the resolver's order until one connects, each with a timeout
// of its own, then expects a 2xx greeting. When all fail, the message carries the last error
// noted.
void TFtpClient::OpenControl(const QString &aHost, int aPort)
{
  Status(QStringLiteral("Connecting to %1:%2").arg(aHost).arg(aPort));
  addrinfo lHints{};
  lHints.ai_family = AF_UNSPEC;
  lHints.ai_socktype = SOCK_STREAM;
  addrinfo *lList = nullptr;
  const int lGai = getaddrinfo(aHost.toUtf8().constData(), QByteArray::number(aPort).constData(), &lHints, &lList);
  if (lGai != 0)
    FailUnreached(
        QStringLiteral("Cannot resolve host \"%1\": %2").arg(aHost, QString::fromLocal8Bit(gai_strerror(lGai))));
  QString lError;
  for (addrinfo *a = lList; a && fControl < 0; a = a->ai_next) {
    const int lFd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (lFd < 0)
      continue;
    SetNonBlocking(lFd);
    if (connect(lFd, a->ai_addr, a->ai_addrlen) == 0 || errno == EINPROGRESS) {
      try {
        // Stands when WaitUntil runs out of time; otherwise getsockopt replaces it with the result
        // of the connect, 0 for success.
        int lErr = ETIMEDOUT;
        if (WaitUntil(lFd, POLLOUT, Due())) {
          socklen_t lLen = sizeof(lErr);
          getsockopt(lFd, SOL_SOCKET, SO_ERROR, &lErr, &lLen);
        }
        if (lErr == 0) {
          fControl = lFd;
          break;
        }
        lError = QString::fromLocal8Bit(strerror(lErr));
      } catch (...) {
        // WaitUntil throws on an abort. The socket is not yet in fControl, so nothing else would
        // close it.
        close(lFd);
        freeaddrinfo(lList);
        throw;
      }
    } else {
      lError = ErrnoText();
    }
    close(lFd);
  }
  freeaddrinfo(lList);
  if (fControl < 0)
    FailUnreached(QStringLiteral("Cannot connect to %1:%2: %3").arg(aHost).arg(aPort).arg(lError));
  // The server's name for all messages: the port appears only when it is not the usual 21.
  fServer = aPort == 21 ? aHost : aHost + QLatin1Char(':') + QString::number(aPort);
  SetNoDelay(fControl);
  const TReply lGreeting = ReadReply(QStringLiteral("greeting"));
  if (lGreeting.Code / 100 != 2)
    FailReply(QString(), lGreeting);
  Status(QStringLiteral("Connected."));
}

// One line of the reply that aBudget describes: it must arrive whole before
// the reply's deadline and within what is left of its size.
QByteArray TFtpClient::ReadLine(TReplyBudget &aBudget)
{
  for (;;) {
    const qsizetype lEnd = fBuffer.indexOf('\n');
    // The line and its newline take lEnd + 1 bytes, which must fit into what is left. Without a
    // newline, a buffer that has reached the limit is already too long.
    if (lEnd >= aBudget.Left || (lEnd < 0 && fBuffer.size() >= aBudget.Left))
      Fail(QStringLiteral("The server %1 sent a %2 longer than %3 KB.")
               .arg(fServer, aBudget.What)
               .arg(kMaxReply / 1024));
    if (lEnd >= 0) {
      QByteArray lLine = fBuffer.left(lEnd);
      // What follows the line stays in fBuffer: after a Batch it may hold the replies to the next
      // commands.
      fBuffer.remove(0, lEnd + 1);
      aBudget.Left -= lEnd + 1;
      if (lLine.endsWith('\r'))
        lLine.chop(1);
      return lLine;
    }
    if (!WaitUntil(fControl, POLLIN, aBudget.Due))
      Fail(QStringLiteral("The server %1 sent no complete %2 within %3 seconds.")
               .arg(fServer, aBudget.What, QString::number(Settings.TimeoutMs / 1000.0)));
    char lChunk[4096];
    const ssize_t n = recv(fControl, lChunk, sizeof(lChunk), 0);
    if (n == 0) {
      // Closed here because Fail leaves the connection open when it is given a reply code, as with
      // this 421.
      CloseControl();
      Fail(QStringLiteral("The server %1 closed the connection").arg(fServer) + DuringTransfer(), 421);
    }
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR)
        continue;
      // Saved before CloseControl, whose close may change errno.
      const int lError = errno;
      CloseControl();
      FailBroken(lError);
    }
    fBuffer.append(lChunk, n);
  }
}

// A reply of any number of lines ends only when its last line comes: the
// whole of it has one deadline and one size limit, so a server that never
// ends it costs neither time nor memory without bound.
TFtpClient::TReply TFtpClient::ReadReply(const QString &aWhat)
{
  TReplyBudget lBudget{Due(), kMaxReply, aWhat};
  TReply r;
  QByteArray lLine = ReadLine(lBudget);
  if (lLine.size() < 3 || !std::isdigit(static_cast<unsigned char>(lLine[0])))
    Fail(QStringLiteral("Invalid server reply: ") + QString::fromUtf8(lLine.left(200)));
  r.Code = lLine.left(3).toInt();
  QStringList lText{QString::fromUtf8(lLine.mid(4))};
  if (lLine.size() > 3 && lLine[3] == '-') {
    // A reply that opens with "230-" ends at the line starting with "230 ". The lines
    // "230-Welcome", "Hello" and "230 Done" become the text "230 Welcome Hello Done".
    const QByteArray lLast = lLine.left(3) + ' ';
    do {
      lLine = ReadLine(lBudget);
      lText << QString::fromUtf8(lLine.startsWith(lLast) ? lLine.mid(4) : lLine);
    } while (!lLine.startsWith(lLast));
  }
  // The text goes into one line of the log and of a message.
  r.Text = QString::number(r.Code) + QLatin1Char(' ')
           + lText.join(QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')).trimmed();
  fLastReplyCode = r.Code;
  fLastReplyText = r.Text;
  // With 421 the server announces that it closes the connection, so our end is closed too. The
  // reply is still returned, and callers must expect fControl to be gone.
  if (r.Code == 421)
    CloseControl();
  return r;
}

// Sends one line and returns the reply whatever its code; Expect adds the check. With aSecret only
// the verb reaches the status event and the error texts, as in "PASS ****".
TFtpClient::TReply TFtpClient::Command(const QString &aCommand, bool aSecret)
{
  // A data connection asked for ahead serves only the command that follows.
  fPreparedPort = -1;
  if (fControl < 0)
    Fail(QStringLiteral("Not connected"));
  if (aSecret)
    Status(aCommand.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" ****"));
  const QByteArray lLine = aCommand.toUtf8() + "\r\n";
  SendAll(fControl, lLine.constData(), lLine.size());
  return ReadReply(ReplyTo(aSecret ? aCommand.section(QLatin1Char(' '), 0, 0) : aCommand));
}

// aFirstDigit is the hundreds digit of the code: 2 accepts 200 to 299. Anything else throws with
// the server's own text and leaves the connection open.
TFtpClient::TReply TFtpClient::Expect(const QString &aCommand, int aFirstDigit, bool aSecret)
{
  const TReply r = Command(aCommand, aSecret);
  if (r.Code / 100 != aFirstDigit)
    FailReply(aCommand, r);
  return r;
}

// USER, then PASS and ACCT as the server asks for them. Through a proxy the
// dialogue goes to the status event with every secret masked.
void TFtpClient::LoginAs(const QString &aUser, const QString &aPassword, const QString &aAccount, bool aProxy)
{
  const QString lUser = QStringLiteral("USER ") + CheckArgument(aUser);
  if (aProxy)
    Status(lUser);
  else
    Status(QStringLiteral("Logging in as ") + aUser);
  TReply r = Command(lUser);
  // A server content with the name alone answers 2xx and is sent no password. A 332 without an
  // account at hand falls through to the check below and fails.
  if (r.Code == 331)
    r = Command(QStringLiteral("PASS ") + CheckArgument(aPassword), true);
  if (r.Code == 332 && !aAccount.isEmpty())
    r = Command(QStringLiteral("ACCT ") + CheckArgument(aAccount), true);
  if (r.Code / 100 != 2)
    FailReply(lUser, r);
}

// Without a proxy in use it connects to the server itself. Otherwise it connects to the proxy and
// names the real server in the way ProxyMode asks for, adding the port when it is not 21.
void TFtpClient::Login()
{
  const TFtpConnectionSettings &s = Settings;
  const QString lTarget = s.Port == 21 ? s.Host : s.Host + QLatin1Char(':') + QString::number(s.Port);
  const bool lViaProxy = s.ProxyMode != fpmNone && s.ProxyMode != fpmTransparent && !s.ProxyHost.isEmpty();
  if (!lViaProxy) {
    OpenControl(s.Host, s.Port);
    LoginAs(s.User, s.Password, QString(), false);
    return;
  }
  OpenControl(s.ProxyHost, s.ProxyPort > 0 ? s.ProxyPort : 21);
  switch (s.ProxyMode) {
  case fpmSite:
  case fpmOpen: {
    // Here the proxy has a login of its own, left out when no proxy user is set. SITE or OPEN must
    // come before the second login, which is then meant for the real server.
    if (!s.ProxyUser.isEmpty())
      LoginAs(s.ProxyUser, s.ProxyPassword, QString(), true);
    const QString lCommand =
        (s.ProxyMode == fpmSite ? QStringLiteral("SITE ") : QStringLiteral("OPEN ")) + CheckArgument(lTarget);
    Status(lCommand);
    Expect(lCommand, 2);
    LoginAs(s.User, s.Password, QString(), true);
    break;
  }
  case fpmUserHost: LoginAs(s.User + QLatin1Char('@') + lTarget, s.Password, QString(), true); break;
  case fpmUserFireIDHost:
    // Name and password each carry both logins in one line: "user@proxyuser@host" and
    // "password@proxypassword".
    LoginAs(s.User + QLatin1Char('@') + s.ProxyUser + QLatin1Char('@') + lTarget,
            s.Password + QLatin1Char('@') + s.ProxyPassword, QString(), true);
    break;
  case fpmUserHostFireID:
    // The proxy's password travels as the account, so it is sent only if the server answers 332.
    LoginAs(s.User + QLatin1Char('@') + lTarget + QLatin1Char(' ') + s.ProxyUser, s.Password, s.ProxyPassword, true);
    break;
  default: LoginAs(s.User, s.Password, QString(), false); break;
  }
}

void TFtpClient::Connect()
{
  if (Connected())
    return;
  // Cleared before any waiting starts; an abort left from an earlier transfer would end the first
  // wait.
  fAborted = false;
  try {
    Login();
    // Binary type: the server must pass the bytes on unchanged, or sizes and digests would not
    // match.
    Expect(QStringLiteral("TYPE I"), 2);
  } catch (...) {
    // A connection that is only half logged in must not pass for a usable one at the next call.
    CloseControl();
    throw;
  }
}

void TFtpClient::Disconnect()
{
  if (fControl < 0)
    return;
  try {
    // QUIT is a courtesy: it goes out without waiting for room or for the answer, so disconnecting
    // does not hang on a silent server.
    if (!fAborted) {
      const QByteArray lQuit = "QUIT\r\n";
      ::send(fControl, lQuit.constData(), static_cast<size_t>(lQuit.size()), MSG_NOSIGNAL);
    }
  } catch (...) {
  }
  CloseControl();
  Status(QStringLiteral("Disconnected."));
}

void TFtpClient::Abort()
{
  // Set before the shutdown, so that the transfer woken by it already finds the flag and reports
  // an abort rather than a broken connection.
  fAborted = true;
  const int lData = fData.load();
  // Wakes a pending wait on the data socket but leaves closing it to the TDataChannel that owns
  // it.
  if (lData >= 0)
    shutdown(lData, SHUT_RDWR);
}

QString TFtpClient::CurrentDir()
{
  const TReply r = Expect(QStringLiteral("PWD"), 2);
  // 257 "dir" comment; a quote inside the name is doubled.
  const qsizetype lStart = r.Text.indexOf(QLatin1Char('"'));
  if (lStart < 0)
    Fail(QStringLiteral("Invalid reply to PWD: ") + r.Text, r.Code);
  QString lDir;
  for (qsizetype i = lStart + 1; i < r.Text.size(); ++i) {
    if (r.Text[i] == QLatin1Char('"')) {
      // Two quotes stand for one: from "a""b" comes a"b, and the next single quote ends the name.
      if (i + 1 < r.Text.size() && r.Text[i + 1] == QLatin1Char('"')) {
        lDir += QLatin1Char('"');
        ++i;
        continue;
      }
      break;
    }
    lDir += r.Text[i];
  }
  return lDir;
}

void TFtpClient::ChangeDir(const QString &aFolder)
{
  Expect(QStringLiteral("CWD ") + CheckArgument(aFolder), 2);
}

void TFtpClient::MakeDir(const QString &aFolder)
{
  Expect(QStringLiteral("MKD ") + CheckArgument(aFolder), 2);
}

void TFtpClient::Delete(const QString &aFileName)
{
  Expect(QStringLiteral("DELE ") + CheckArgument(aFileName), 2);
}

// PASV can express IPv4 addresses only, so any other family of control connection needs EPSV.
QString TFtpClient::PassiveCommand() const
{
  return PeerOf(fControl).Family() == AF_INET ? QStringLiteral("PASV") : QStringLiteral("EPSV");
}

// Takes the port out of a passive reply, or gives -1 when the code or the form does not fit. For
// PASV the last two numbers are its high and low byte: 195,80 means 195 * 256 + 80 = 50000. EPSV
// writes it plainly, as in (|||50000|).
int TFtpClient::PassivePort(const QString &aCommand, const TReply &aReply)
{
  static const QRegularExpression kPasv(QStringLiteral("(\\d+),(\\d+),(\\d+),(\\d+),(\\d+),(\\d+)"));
  static const QRegularExpression kEpsv(QStringLiteral("\\(\\|\\|\\|(\\d+)\\|\\)"));
  if (aCommand == QLatin1String("PASV")) {
    const auto m = kPasv.match(aReply.Text);
    return aReply.Code == 227 && m.hasMatch() ? m.captured(5).toInt() * 256 + m.captured(6).toInt() : -1;
  }
  const auto m = kEpsv.match(aReply.Text);
  return aReply.Code / 100 == 2 && m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Gives the connected socket, or -1 with aError, so that OpenData can still try another way; an
// abort throws. The caller takes over the socket.
int TFtpClient::ConnectData(int aPort, QString &aError)
{
  TAddress lAddress = PeerOf(fControl);
  lAddress.SetPort(aPort);
  const int lFd = socket(lAddress.Family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (lFd < 0) {
    aError = ErrnoText();
    return -1;
  }
  SetNonBlocking(lFd);
  // Known to Abort from here on; every path that gives the socket up resets it to -1.
  fData = lFd;
  int lErr = 0;
  try {
    if (connect(lFd, lAddress.Get(), lAddress.Length) != 0 && errno != EINPROGRESS) {
      lErr = errno;
    } else if (!WaitUntil(lFd, POLLOUT, Due())) {
      lErr = ETIMEDOUT;
    } else {
      socklen_t lLen = sizeof(lErr);
      getsockopt(lFd, SOL_SOCKET, SO_ERROR, &lErr, &lLen);
    }
  } catch (...) {
    fData = -1;
    close(lFd);
    throw;
  }
  if (lErr == 0)
    return lFd;
  fData = -1;
  close(lFd);
  aError = QString::fromLocal8Bit(strerror(lErr));
  return -1;
}

// Passive: the data connection goes to the control connection's peer (the
// address in the reply is not trusted); a connection a batch asked for is
// taken first. Active: we listen on the control connection's local address.
TFtpClient::TDataChannel TFtpClient::OpenData(bool &aPrepared)
{
  aPrepared = false;
  if (Settings.Passive) {
    QString lError;
    int lFd = -1;
    // Taken and cleared in one step, as a prepared port serves one attempt. Should it fail, a new
    // one is asked for below.
    if (const int lPrepared = std::exchange(fPreparedPort, -1); lPrepared >= 0) {
      lFd = ConnectData(lPrepared, lError);
      aPrepared = lFd >= 0;
    }
    if (lFd < 0) {
      const QString lCommand = PassiveCommand();
      TReply r = Command(lCommand);
      int lPort = PassivePort(lCommand, r);
      // A server that refuses PASV, or answers it in an unknown form, is asked once more with
      // EPSV.
      if (lPort < 0) {
        r = Expect(QStringLiteral("EPSV"), 2);
        lPort = PassivePort(QStringLiteral("EPSV"), r);
        if (lPort < 0)
          Fail(QStringLiteral("Invalid reply to EPSV: ") + r.Text, r.Code);
      }
      lFd = ConnectData(lPort, lError);
      if (lFd < 0)
        Fail(QStringLiteral("Cannot open data connection: ") + lError);
    }
    return TDataChannel(*this, lFd, false);
  }
  TAddress lAddress = LocalOf(fControl);
  // Port 0 lets the system choose a free one; LocalOf(lFd) reads it back after bind.
  lAddress.SetPort(0);
  const int lFd = socket(lAddress.Family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (lFd < 0)
    Fail(QStringLiteral("Cannot open data connection: ") + ErrnoText());
  TDataChannel lChannel(*this, lFd, true);
  SetNonBlocking(lFd);
  fData = lFd;
  if (bind(lFd, lAddress.Get(), lAddress.Length) != 0 || listen(lFd, 1) != 0)
    Fail(QStringLiteral("Cannot open data connection: ") + ErrnoText());
  const TAddress lBound = LocalOf(lFd);
  if (lBound.Family() == AF_INET) {
    QString lHost = lBound.Host();
    lHost.replace(QLatin1Char('.'), QLatin1Char(','));
    // PORT wants commas throughout and the port as two bytes: 50000 goes out as 195,80.
    Expect(QStringLiteral("PORT %1,%2,%3").arg(lHost).arg(lBound.Port() / 256).arg(lBound.Port() % 256), 2);
  } else {
    Expect(QStringLiteral("EPRT |2|%1|%2|").arg(lBound.Host()).arg(lBound.Port()), 2);
  }
  return lChannel;
}

// The data connection, the command and its preliminary reply.
TFtpClient::TDataChannel TFtpClient::OpenTransfer(const QString &aCommand, TReply &aStart)
{
  bool lPrepared = false;
  TDataChannel lData = OpenData(lPrepared);
  aStart = Command(aCommand);
  if (lPrepared && aStart.Code == 425) {
    // The connection asked for ahead was gone by its turn: ask anew, once.
    lData.Close();
    // lData had to be closed first: its Close resets fData, which would otherwise wipe out the
    // socket of this new channel.
    TDataChannel lAgain = OpenData(lPrepared);
    aStart = Command(aCommand);
    if (aStart.Code / 100 != 1)
      FailReply(aCommand, aStart);
    lAgain.Accept();
    return lAgain;
  }
  if (aStart.Code / 100 != 1)
    FailReply(aCommand, aStart);
  // Only now in active mode: the server connects back after it has accepted the command.
  lData.Accept();
  return lData;
}

namespace {

// Whether a reply can answer a command that starts no transfer: an error
// can answer any; 227, 229 and 350 only their own.
bool ReplyFits(const QString &aCommand, int aCode)
{
  const int lClass = aCode / 100;
  if (lClass == 4 || lClass == 5)
    return true;
  const QString lVerb = aCommand.section(QLatin1Char(' '), 0, 0).toUpper();
  if (lVerb == QLatin1String("PASV"))
    return aCode == 227;
  if (lVerb == QLatin1String("EPSV"))
    return aCode == 229;
  if (lVerb == QLatin1String("RNFR"))
    return lClass == 3;
  // 227 and 229 answer passive requests, so under another command they show that replies and
  // commands no longer line up.
  return lClass == 2 && aCode != 227 && aCode != 229;
}

} // namespace

// Sends all commands in one go when pipelining is on and then reads one reply for each, in order.
// Error replies are returned, not thrown, so the caller must check the codes. Without pipelining
// the commands run one by one and nothing is prepared for a transfer.
std::vector<TFtpReply> TFtpClient::Batch(const QStringList &aCommands, bool aPrepareTransfer)
{
  std::vector<TReply> lReplies;
  if (!fPipelining) {
    for (const QString &c : aCommands)
      lReplies.push_back(Command(c));
    return lReplies;
  }
  if (fControl < 0)
    Fail(QStringLiteral("Not connected"));
  QStringList lCommands = aCommands;
  const bool lPrepare = aPrepareTransfer && Settings.Passive;
  // The passive request rides along at the end, which saves the next transfer a round trip.
  if (lPrepare)
    lCommands << PassiveCommand();
  fPreparedPort = -1;
  QByteArray lLines;
  for (const QString &c : lCommands)
    lLines += CheckArgument(c).toUtf8() + "\r\n";
  SendAll(fControl, lLines.constData(), lLines.size());
  for (const QString &c : lCommands) {
    TReply r;
    try {
      r = ReadReply(ReplyTo(c));
    } catch (const EFtpError &e) {
      // Nothing in time: the server may drop what comes ahead of its turn.
      if (e.ReplyCode() != 0 || fAborted)
        throw;
      throw EFtpOutOfStep(QString::fromUtf8(e.what()));
    }
    if (!ReplyFits(c, r.Code)) {
      // The remaining replies can no longer be matched to their commands, so the connection cannot
      // be used further.
      CloseControl();
      throw EFtpOutOfStep(QStringLiteral("The server %1 answered \"%2\" to %3.").arg(fServer, r.Text, c));
    }
    if (fControl < 0) // it closes the connection (421)
      Fail(r.Text, r.Code);
    lReplies.push_back(r);
  }
  if (lPrepare) {
    // A refused or unreadable reply gives -1, and OpenData then asks in the usual way. The extra
    // reply is removed so that the result matches aCommands one to one.
    fPreparedPort = PassivePort(lCommands.last(), lReplies.back());
    lReplies.pop_back();
  }
  return lReplies;
}

// Uploads what aRead delivers (0 ends the data, a negative count is an error) and returns the MD5
// of the bytes sent, in hexadecimal. Success counts only with the server's final 2xx reply.
QString TFtpClient::Store(const QString &aRemoteName, const QString &aShownName, int64_t aSize,
                          const std::function<qint64(char *, qint64)> &aRead)
{
  const QString lCommand = QStringLiteral("STOR ") + CheckArgument(aRemoteName);
  const QString lShown = aShownName.isEmpty() ? aRemoteName : aShownName;
  const TTransferFile lTransfer(*this, lShown);
  TReply lStart;
  TDataChannel lData = OpenTransfer(lCommand, lStart);
  TTransferPace lPace(Settings.LowSpeed, fServer, QStringLiteral("took"), lShown);
  // Stays 0 until the server has confirmed the file, so a failed upload does not show the size of
  // an earlier one.
  fStoredSize = 0;
  QCryptographicHash lHash(QCryptographicHash::Md5);
  if (OnWorkBegin)
    OnWorkBegin(true, aSize);
  QByteArray lChunk(fSendBufferSize, Qt::Uninitialized);
  int64_t lDone = 0;
  for (;;) {
    const qint64 n = aRead(lChunk.data(), lChunk.size());
    if (n < 0)
      Fail(QStringLiteral("Cannot read the file to upload"));
    if (n == 0)
      break;
    lHash.addData(QByteArrayView(lChunk.constData(), n));
    if (!Send(lData.Fd(), lChunk.constData(), n, &lPace)) {
      // The server broke the transfer off (a full disk, a quota); its reply
      // on the control connection says why.
      const int lBroken = errno;
      lData.Close();
      TReply lEnd;
      try {
        lEnd = ReadReply(ReplyTo(lCommand));
      } catch (const EFtpError &) {
        FailBroken(lBroken);
      }
      // A success reply does not help here: not all the data was taken, so the upload still counts
      // as broken.
      if (lEnd.Code / 100 == 2)
        FailBroken(lBroken);
      FailTransferReply(lEnd);
    }
    lDone += n;
    if (OnWork)
      OnWork(true, lDone);
  }
  // The end of the data connection marks the end of the file. The server confirms only after
  // seeing it, so waiting for the reply before closing would stall both sides.
  shutdown(lData.Fd(), SHUT_WR);
  lData.Close();
  const TReply lEnd = ReadReply(ReplyTo(lCommand));
  if (lEnd.Code / 100 != 2)
    FailTransferReply(lEnd);
  fStoredSize = lDone;
  if (OnWorkEnd)
    OnWorkEnd(true);
  return QString::fromLatin1(lHash.result().toHex());
}

QString TFtpClient::Put(const QString &aLocalFile, const QString &aRemoteName, const QString &aShownName)
{
  QFile lFile(aLocalFile);
  if (!lFile.open(QIODevice::ReadOnly))
    Fail(QStringLiteral("Cannot open \"%1\": %2").arg(aLocalFile, lFile.errorString()));
  return Store(aRemoteName, aShownName, lFile.size(),
               [&](char *aBuffer, qint64 aMax) { return lFile.read(aBuffer, aMax); });
}

QString TFtpClient::PutData(const QByteArray &aData, const QString &aRemoteName, const QString &aShownName)
{
  qint64 lPos = 0;
  return Store(aRemoteName, aShownName, aData.size(), [&](char *aBuffer, qint64 aMax) {
    // At the end of the data this is 0, which tells Store to stop.
    const qint64 n = std::min<qint64>(aMax, aData.size() - lPos);
    memcpy(aBuffer, aData.constData() + lPos, static_cast<size_t>(n));
    lPos += n;
    return n;
  });
}

QByteArray TFtpClient::Get(const QString &aRemoteName, int64_t aMaxSize)
{
  return Retrieve(QStringLiteral("RETR ") + CheckArgument(aRemoteName), aRemoteName, aMaxSize);
}

QStringList TFtpClient::List(int64_t aMaxSize)
{
  QByteArray lListing;
  try {
    lListing = Retrieve(QStringLiteral("NLST"), QStringLiteral("the list of files"), aMaxSize);
  } catch (const EFtpTooLarge &) {
    throw EFtpTooLarge(QStringLiteral("The list of files is larger than %1 bytes").arg(aMaxSize));
  } catch (const EFtpError &e) {
    // Many servers answer an empty folder so.
    if (e.ReplyCode() == 450 || e.ReplyCode() == 550)
      return {};
    throw;
  }
  QStringList lNames;
  for (QByteArray lLine : lListing.split('\n')) {
    if (lLine.endsWith('\r'))
      lLine.chop(1);
    // Some servers list names with their folder: "pub/a.txt" becomes "a.txt". A line ending in a
    // slash leaves nothing and is dropped.
    const QString lName = QString::fromUtf8(lLine).section(QLatin1Char('/'), -1);
    if (!lName.isEmpty())
      lNames << lName;
  }
  return lNames;
}

// Runs a command whose answer comes over the data connection and returns all of it in memory, at
// most aMaxSize bytes.
QByteArray TFtpClient::Retrieve(const QString &aCommand, const QString &aShownName, int64_t aMaxSize)
{
  const TTransferFile lTransfer(*this, aShownName);
  TReply lStart;
  TDataChannel lData = OpenTransfer(aCommand, lStart);
  TTransferPace lPace(Settings.LowSpeed, fServer, QStringLiteral("sent"), aShownName);
  // Some servers name the size in the preliminary reply, as in "(1234 bytes)". Without it
  // OnWorkBegin hears 0, meaning unknown.
  static const QRegularExpression kSize(QStringLiteral("\\((\\d+) bytes\\)"));
  const auto m = kSize.match(lStart.Text);
  if (OnWorkBegin)
    OnWorkBegin(false, m.hasMatch() ? m.captured(1).toLongLong() : 0);
  QByteArray lResult;
  char lChunk[65536];
  for (;;) {
    WaitForTransfer(lData.Fd(), POLLIN, lPace);
    const ssize_t n = recv(lData.Fd(), lChunk, sizeof(lChunk), 0);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR)
        continue;
      FailBroken(errno);
    }
    if (n == 0)
      break;
    // Checked before appending: exactly aMaxSize bytes are still accepted, one more ends the
    // transfer.
    if (lResult.size() + n > aMaxSize) {
      // The rest of the file is still on its way: the dialogue is out of step.
      CloseControl();
      throw EFtpTooLarge(QStringLiteral("File \"%1\" is larger than %2 bytes").arg(aShownName).arg(aMaxSize));
    }
    lResult.append(lChunk, n);
    lPace.Moved(n);
    if (OnWork)
      OnWork(false, lResult.size());
  }
  lData.Close();
  // A connection that broke off can look just like the end of the file, so only this reply tells
  // whether the data is complete.
  const TReply lEnd = ReadReply(ReplyTo(aCommand));
  if (lEnd.Code / 100 != 2)
    FailTransferReply(lEnd);
  if (OnWorkEnd)
    OnWorkEnd(false);
  return lResult;
}
