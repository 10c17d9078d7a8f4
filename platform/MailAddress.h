#pragma once
// E-mail addresses as people type them into To, Cc and Bcc, and as mail
// programs write them (RFC 5322).

#include <QList>
#include <QString>
#include <QStringList>

struct TMailAddress {
  QString Name;    // the display name, unquoted; empty for none
  QString Address; // "local@domain"
  bool operator==(const TMailAddress &) const = default;
};

// The mailboxes of an address text: entries apart by "," or ";", each
// "address", "Name <address>" or "\"Name, with a comma\" <address>". Quoted
// names may hold any separator; comments in parentheses are dropped; a group
// "Friends: a@x.org, b@x.org;" gives its members. Raises
// std::invalid_argument naming the first entry that is no plain address.
QList<TMailAddress> ParseMailboxList(const QString &aText);

// The same, the addresses alone.
QStringList ParseAddressList(const QString &aText);
