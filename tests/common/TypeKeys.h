#pragma once
// Typing into a control as a user does: key by key, then Enter.

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

// Replaces what a spin box shows by aText, typed one key at a time, and
// ends with Enter.
inline void TypeInto(QAbstractSpinBox *aBox, const QString &aText)
{
  if (auto *e = aBox->findChild<QLineEdit *>())
    e->selectAll();
  const auto lKey = [aBox](int aKey, const QString &aKeyText) {
    QKeyEvent lPress(QEvent::KeyPress, aKey, Qt::NoModifier, aKeyText);
    QCoreApplication::sendEvent(aBox, &lPress);
    QKeyEvent lRelease(QEvent::KeyRelease, aKey, Qt::NoModifier, aKeyText);
    QCoreApplication::sendEvent(aBox, &lRelease);
  };
  for (const QChar c : aText)
    lKey(c == QLatin1Char('-') ? Qt::Key_Minus : Qt::Key_0 + c.digitValue(), QString(c));
  lKey(Qt::Key_Return, QStringLiteral("\r"));
}
