#pragma once
// A composed message, its ".kle" files, and its hand-over: to the desktop's
// mail program (xdg-email) or to an SMTP server.

#include "core/UserDefs.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

struct TEmailCompose {
  QString To, Cc, Bcc, Subject, Body;
};

// Section "Email" with To, Cc, Bcc and Subject, section "EmailBody" with a
// key per body line ("0", "1", ...); UTF-8 with a byte-order mark. Saving
// replaces the whole file.
void SaveEmailCompose(const QString &aFileName, const TEmailCompose &aMessage);
TEmailCompose LoadEmailCompose(const QString &aFileName);

// Raises EKelnoException naming the first entry of To, Cc or Bcc that is no
// address.
void CheckEmailRecipients(const TEmailCompose &aMessage);
// What a send by aMethod needs of the addresses, checked before any picture
// is prepared: the recipients, and for SMTP at least one of them and the
// one sender address of the options. Raises EKelnoException.
void CheckEmailAddresses(const TEmailCompose &aMessage, TEmailSendMethod aMethod);

// The arguments of xdg-email: the attachments, and with aMessage its
// recipients, subject and body. Raises for an address that is no address.
QStringList MailProgramArguments(const QStringList &aAttachments, const TEmailCompose *aMessage);
// Starts the desktop's mail program; it reads the files later, so they must
// stay. Raises when it cannot be started.
void SendWithMailProgram(const QStringList &aAttachments, const TEmailCompose *aMessage);

// Sends through the SMTP server of the program options. aAskPassword is
// asked when authentication is on and no password is stored; false there
// cancels (nothing is sent, no error). The message goes through a temporary
// file beside the first attachment, never whole in memory. aCancel, set
// from any thread, stops the sending with ESmtpCancelled; safe to run on a
// worker when aAskPassword asks no window.
bool SendWithSMTPServer(const TEmailCompose &aMessage, const QStringList &aAttachments,
                        const std::function<bool(QString &aPassword)> &aAskPassword,
                        const std::atomic<bool> *aCancel = nullptr);
