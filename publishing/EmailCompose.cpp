/*
 * Keeps a composed message in an ini file, checks its addresses and hands it over with its
 * attachments. The address fields stay plain text until they are needed: the checks, the xdg-email
 * arguments and the SMTP route each parse them anew through Mailboxes, which turns a parse error
 * into an EKelnoException. The SMTP route repeats the address checks itself, builds the message in
 * a temporary file and sends from that, so it does not depend on the caller having checked first.
 */
#include "publishing/EmailCompose.h"

#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "core/KelnoDigestZip.h"
#include "core/KelnoErrors.h"
#include "platform/MailMessage.h"
#include "platform/ProcessRunner.h"
#include "platform/SmtpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString kEmail = QStringLiteral("Email");
const QString kEmailBody = QStringLiteral("EmailBody");

QList<TMailAddress> Mailboxes(const QString &aText)
{
  try {
    return ParseMailboxList(aText);
  } catch (const std::invalid_argument &e) {
    throw EKelnoException(QString::fromUtf8(e.what()));
  }
}

// Keeps the bare addresses and drops the display names, for places that take an address alone:
// command-line arguments and the SMTP recipient list.
QStringList Addresses(const QString &aText)
{
  QStringList r;
  for (const TMailAddress &a : Mailboxes(aText))
    r << a.Address;
  return r;
}

QString SenderAddress()
{
  const QStringList lFrom = Addresses(Settings.SMTPFromEmail);
  if (lFrom.size() != 1)
    throw EKelnoException(QStringLiteral("Please specify one sender email address in the email options."));
  return lFrom.front();
}

} // namespace

void SaveEmailCompose(const QString &aFileName, const TEmailCompose &aMessage)
{
  TMemIniFile64 lIni(QString(), teUTF8);
  // The ini starts empty and only then gets its file name, so nothing of an earlier save is
  // carried over. Otherwise a body cut from five lines to two would keep the old keys 2 to 4.
  lIni.Rename(aFileName, false);
  lIni.WriteString(kEmail, QStringLiteral("To"), aMessage.To);
  lIni.WriteString(kEmail, QStringLiteral("Cc"), aMessage.Cc);
  lIni.WriteString(kEmail, QStringLiteral("Bcc"), aMessage.Bcc);
  lIni.WriteString(kEmail, QStringLiteral("Subject"), aMessage.Subject);
  QStringList lLines = aMessage.Body.split(QLatin1Char('\n'));
  for (QString &l : lLines)
    if (l.endsWith(QLatin1Char('\r')))
      l.chop(1);
  // An empty body is stored as a single blank, which the trim in LoadEmailCompose turns back into
  // an empty text.
  if (aMessage.Body.isEmpty())
    lLines = QStringList{QStringLiteral(" ")};
  for (qsizetype i = 0; i < lLines.size(); ++i)
    lIni.WriteString(kEmailBody, QString::number(i), lLines.at(i));
  lIni.UpdateFile();
}

TEmailCompose LoadEmailCompose(const QString &aFileName)
{
  const TMemIniFile64 lIni(aFileName);
  TEmailCompose m;
  m.To = lIni.ReadString(kEmail, QStringLiteral("To"), QString());
  m.Cc = lIni.ReadString(kEmail, QStringLiteral("Cc"), QString());
  m.Bcc = lIni.ReadString(kEmail, QStringLiteral("Bcc"), QString());
  m.Subject = lIni.ReadString(kEmail, QStringLiteral("Subject"), QString());
  if (lIni.SectionExists(kEmailBody)) {
    QStringList lLines;
    // Each entry reads "key=text" and is cut at its first "=", so "3=a=b" gives "a=b". The lines
    // are joined in the order they are returned; the key numbers are not looked at. The trim after
    // it also drops blank lines and spaces at both ends of the body.
    for (const QString &l : lIni.ReadSectionValues(kEmailBody))
      lLines << l.mid(l.indexOf(QLatin1Char('=')) + 1);
    m.Body = lLines.join(QLatin1Char('\n')).trimmed();
  }
  return m;
}

void CheckEmailRecipients(const TEmailCompose &aMessage)
{
  for (const QString *lText : {&aMessage.To, &aMessage.Cc, &aMessage.Bcc})
    Mailboxes(*lText);
}

void CheckEmailAddresses(const TEmailCompose &aMessage, TEmailSendMethod aMethod)
{
  // The checks grow with the method: others need none here, esmMAPISend needs well-formed entries
  // but may have no recipient, and esmSMTP needs a recipient and a sender as well.
  if (aMethod != esmMAPISend && aMethod != esmSMTP)
    return;
  CheckEmailRecipients(aMessage);
  if (aMethod != esmSMTP)
    return;
  if ((Addresses(aMessage.To) + Addresses(aMessage.Cc) + Addresses(aMessage.Bcc)).isEmpty())
    throw EKelnoException(QStringLiteral("Please specify a To email address"));
  // Called only for the exception it raises unless the options hold exactly one address.
  SenderAddress();
}

QStringList MailProgramArguments(const QStringList &aAttachments, const TEmailCompose *aMessage)
{
  QStringList lArguments{QStringLiteral("--utf8")};
  if (aMessage) {
    for (const QString &a : Addresses(aMessage->Cc))
      lArguments << QStringLiteral("--cc") << a;
    for (const QString &a : Addresses(aMessage->Bcc))
      lArguments << QStringLiteral("--bcc") << a;
    lArguments << QStringLiteral("--subject") << aMessage->Subject << QStringLiteral("--body") << aMessage->Body;
  }
  // Paths are made absolute so that they hold in whatever working directory the mail program runs.
  // The To addresses come last because xdg-email takes them as plain arguments after its options,
  // as in --utf8 --subject S --attach /p/x.jpg to@host.
  for (const QString &f : aAttachments)
    lArguments << QStringLiteral("--attach") << QFileInfo(f).absoluteFilePath();
  if (aMessage)
    lArguments << Addresses(aMessage->To);
  return lArguments;
}

void SendWithMailProgram(const QStringList &aAttachments, const TEmailCompose *aMessage)
{
  // xdg-email ends once a mail program has the message; a failure means none answered.
  const auto lNoAnswer = [] {
    KelnoDialog(QStringLiteral("Unable to hand the message to the desktop's email program (xdg-email): no mail "
                               "program answered.\n\nCheck that a mail program is installed and set as the "
                               "desktop's default."),
                mtError, MsgDlgButtons({mbOK}));
  };
  // Two failures are told apart: a program that cannot be started raises here, while one that
  // starts and then fails is reported by lNoAnswer.
  if (!StartProgramWatched(QStringLiteral("xdg-email"), MailProgramArguments(aAttachments, aMessage), lNoAnswer))
    throw EKelnoException(QStringLiteral("Unable to start the desktop's email program (xdg-email)."));
}

bool SendWithSMTPServer(const TEmailCompose &aMessage, const QStringList &aAttachments,
                        const std::function<bool(QString &aPassword)> &aAskPassword, const std::atomic<bool> *aCancel)
{
  // Comes before the password question, so nobody is asked for a password for a message that
  // cannot be sent.
  CheckEmailAddresses(aMessage, esmSMTP);
  const TKelnoSettings &s = Settings;
  TSmtpServer lServer;
  try {
    lServer = SmtpServerFromName(s.SMTPServerName);
  } catch (const std::runtime_error &e) {
    throw EKelnoException(QString::fromUtf8(e.what()));
  }
  lServer.Authenticate = s.SMTPRequireAuthentication;
  if (lServer.Authenticate) {
    lServer.User = s.SMTPAccountName;
    // A stored password of blanks counts as none and leads to the question.
    if (!s.SMTPPassword.trimmed().isEmpty())
      lServer.Password = K8DecodeString(s.SMTPPassword);
    else if (!aAskPassword(lServer.Password))
      return false;
  }
  TMailMessage m;
  m.FromName = s.SMTPDisplayName;
  m.FromAddress = SenderAddress();
  m.To = Mailboxes(aMessage.To);
  m.Cc = Mailboxes(aMessage.Cc);
  m.Subject = aMessage.Subject;
  m.Body = aMessage.Body;
  m.Mailer = QCoreApplication::applicationName();
  // Only the path is given and the content stays empty, so pictures are not loaded here. The type
  // is fixed, so callers must pass JPEG files, as PrepareEmailImage makes them.
  for (const QString &f : aAttachments)
    m.Attachments << TMailAttachment{QFileInfo(f).fileName(), QStringLiteral("image/jpeg"), QByteArray(), f};
  // Bcc addresses go into this delivery list only and never into m, so the other recipients do not
  // see them in the message.
  const QStringList lRecipients = Addresses(aMessage.To) + Addresses(aMessage.Cc) + Addresses(aMessage.Bcc);
  const QString lFolder = aAttachments.isEmpty() ? QDir::tempPath() : QFileInfo(aAttachments.front()).absolutePath();
  QTemporaryFile lFile(lFolder + QStringLiteral("/kelno-message-XXXXXX.eml"));
  try {
    if (!lFile.open())
      throw std::runtime_error(
          QStringLiteral("Cannot write the email message: %1").arg(lFile.errorString()).toStdString());
    WriteMailMessage(m, lFile);
    // Writing leaves the position at the end of the file; without the seek the transfer would find
    // nothing left to read.
    if (!lFile.flush() || !lFile.seek(0))
      throw std::runtime_error(
          QStringLiteral("Cannot write the email message: %1").arg(lFile.errorString()).toStdString());
    // Catches a cancel that came while the message was being written, before the server is
    // contacted.
    if (aCancel && aCancel->load())
      throw ESmtpCancelled();
    TSmtpTransfer lTransfer;
    lTransfer.Cancel = aCancel;
    SmtpSendMail(lServer, m.FromAddress, lRecipients, lFile, lTransfer);
  } catch (const ESmtpCancelled &) {
    // A cancel keeps its own type so that callers can tell it from a failure; this handler has to
    // stay ahead of the wider one.
    throw;
  } catch (const std::runtime_error &e) {
    throw EKelnoException(QString::fromUtf8(e.what()));
  }
  return true;
}
