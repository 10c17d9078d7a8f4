// A line box holds one line: a line break pasted or dropped into it becomes
// the blank the box shows in its place, so what is kept is what is seen. A
// box for run commands keeps its line breaks.

#include "core/twshared/TwSingleLineEditsUI.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

TEST(SingleLineEdits, APastedLineBreakBecomesABlank)
{
  const QString lPasted = QStringLiteral("sub1\r\n[Run]\r\nRunBefore=touch PWNED\nx\r");
  QLineEdit lPlain, lCommand;
  QComboBox lCombo;
  lCombo.setEditable(true);
  KeepLineBreaks(&lCommand);
  QString lSeen;
  QObject::connect(&lPlain, &QLineEdit::textChanged, [&lSeen](const QString &aText) { lSeen = aText; });
  lPlain.setText(QStringLiteral("ab"));
  for (QLineEdit *e : {&lPlain, &lCommand, lCombo.lineEdit()}) {
    e->ensurePolished();
    QApplication::clipboard()->setText(lPasted);
    e->setCursorPosition(e == &lPlain ? 1 : 0);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
  }
  const QString lBlanks = QStringLiteral("sub1  [Run]  RunBefore=touch PWNED x ");
  EXPECT_EQ(lPlain.text(), QStringLiteral("a") + lBlanks + QStringLiteral("b"));
  EXPECT_EQ(lPlain.cursorPosition(), 1 + lBlanks.size()) << "the caret stays behind the pasted text";
  EXPECT_EQ(lSeen, lPlain.text()) << "what the setting takes is what the box shows";
  EXPECT_EQ(lCombo.currentText(), lBlanks);
  EXPECT_EQ(lCommand.text(), lPasted);
  // A check of the box's own goes on after it.
  QLineEdit lUpper;
  class TUpper : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString &aInput, int &) const override
    {
      aInput = aInput.toUpper();
      return Acceptable;
    }
  };
  lUpper.setValidator(new TUpper(&lUpper));
  lUpper.ensurePolished();
  lUpper.insert(QStringLiteral("ab\ncd"));
  EXPECT_EQ(lUpper.text(), QStringLiteral("AB CD"));
}
