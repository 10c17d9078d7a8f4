#pragma once
// What the server shows of the files only its log names: a deletion on the
// log's word goes only to a file the server lists.

#include <QSet>
#include <QString>
#include <QStringList>

class TFtpClient;

// Of aNames (relative to the remote folder aRoot, "/" between folders),
// those the server shows. A folder is listed (NLST) at most once, and only
// when its parent's listing shows it: names in folders the server does not
// hold cost nothing, however many. Where a listing fails other than with a
// reply that the folder is not there, its names are kept: the log's word is
// all there is. A broken connection raises.
QSet<QString> ShownOnServer(TFtpClient &aFTP, const QString &aRoot, const QStringList &aNames);
