// The windows' side of the program helpers: title combo boxes and edit controls.

#include "core/KelnoUtils.h"

#include "core/KelnoErrors.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <iterator>

// The action is a child of aOwner, which frees it, and is also added to its actions, so the
// shortcut works even when no menu shows the command. Each trigger runs a copy of aBody through
// RunGuarded, so what aBody captures by reference must outlive the action.
QAction *AddCommand(QWidget *aOwner, const QString &aCaption, const QKeySequence &aShortcut,
                    const std::function<void()> &aBody)
{
  auto *a = new QAction(aCaption, aOwner);
  if (!aShortcut.isEmpty())
    a->setShortcut(aShortcut);
  QObject::connect(a, &QAction::triggered, aOwner, [aBody] { RunGuarded(aBody); });
  aOwner->addAction(a);
  return a;
}

// Matches the title exactly, "&" marks included: a menu entitled "&File" is not found as "File".
// Actions without a menu are passed over; the menu stays the bar's.
QMenu *MenuNamed(QMenuBar *aBar, const QString &aTitle)
{
  for (QAction *a : aBar->actions())
    if (a->menu() && a->text() == aTitle)
      return a->menu();
  return nullptr;
}

// An object of another kind, or a null one, is left alone without a word, since qobject_cast gives
// null for both.
void InsertTextAtCursor(QObject *aComponent, const QString &aText)
{
  if (auto *lEdit = qobject_cast<QLineEdit *>(aComponent)) {
    lEdit->insert(aText); // replaces the selection, caret behind the text
  } else if (auto *lMemo = qobject_cast<QPlainTextEdit *>(aComponent)) {
    lMemo->insertPlainText(aText);
  } else if (auto *lRich = qobject_cast<QTextEdit *>(aComponent)) {
    lRich->insertPlainText(aText);
  }
}

bool IsEditControl(const QWidget *aControl)
{
  if (!aControl)
    return false;
  return qobject_cast<const QComboBox *>(aControl) || qobject_cast<const QCheckBox *>(aControl)
         || qobject_cast<const QLineEdit *>(aControl) || qobject_cast<const QAbstractSpinBox *>(aControl)
         || qobject_cast<const QPlainTextEdit *>(aControl) || qobject_cast<const QTextEdit *>(aControl);
}

// ---- combo boxes: entry index <-> value, one table per pair

namespace {

// The -1 for a value not in the table is also what a combo box uses for "nothing selected";
// callers test for it first.
template <class T, size_t N> int EntryOf(const T (&aEntries)[N], T aValue)
{
  for (size_t i = 0; i < N; ++i)
    if (aEntries[i] == aValue)
      return int(i);
  return -1;
}

// On an index outside the table, such as the -1 of a combo box with no selection, aValue keeps
// what the caller put in it.
template <class T, size_t N> bool ValueOf(const T (&aEntries)[N], int aIndex, T &aValue)
{
  if (aIndex < 0 || aIndex >= int(N))
    return false;
  aValue = aEntries[aIndex];
  return true;
}

template <class T, size_t N> T ReadCombo(const QComboBox *aComboBox, const T (&aEntries)[N], T aOther)
{
  T lValue = aOther;
  return aComboBox && ValueOf(aEntries, aComboBox->currentIndex(), lValue) ? lValue : aOther;
}

template <class T, size_t N> void WriteCombo(QComboBox *aComboBox, const T (&aEntries)[N], T aValue, T aOther)
{
  if (!aComboBox)
    return;
  const int lEntry = EntryOf(aEntries, aValue);
  // A value the table lacks selects the entry of aOther: haJustify written through kAligns with
  // haCenter as aOther gives entry 1.
  aComboBox->setCurrentIndex(lEntry >= 0 ? lEntry : EntryOf(aEntries, aOther));
}

// The place in each table is the index in the combo box, so the items of the box must stand in the
// same order. Entry 4 is tlLeftWrapped in kLocationsWrap but tlRight in kLocations, so reading and
// writing one box need the same aIncludeWrap.
const TTitleLocation kLocationsWrap[] = {tlNone, tlTop, tlBottom, tlLeft, tlLeftWrapped, tlRight, tlRightWrapped};
const TTitleLocation kLocations[] = {tlNone, tlTop, tlBottom, tlLeft, tlRight};
const THtmlAlign kTextAligns[] = {haLeft, haCenter, haRight, haJustify};
const THTMLVAlign kVAligns[] = {hvTop, hvMiddle, hvBottom};
const THtmlAlign kAligns[] = {haLeft, haCenter, haRight};

} // namespace

void GetTitleLocationComboBox(const QComboBox *aComboBox, TTitleLocation &aTitleLocation, bool aIncludeWrap)
{
  if (!aComboBox)
    return;
  if (aIncludeWrap)
    ValueOf(kLocationsWrap, aComboBox->currentIndex(), aTitleLocation);
  else
    ValueOf(kLocations, aComboBox->currentIndex(), aTitleLocation);
}

void SetTitleLocationComboBox(QComboBox *aComboBox, TTitleLocation aTitleLocation, bool aIncludeWrap)
{
  if (!aComboBox)
    return;
  // Unlike WriteCombo there is no fallback: tlLeftWrapped without aIncludeWrap gives -1, and the
  // box keeps its selection.
  const int lEntry = aIncludeWrap ? EntryOf(kLocationsWrap, aTitleLocation) : EntryOf(kLocations, aTitleLocation);
  if (lEntry >= 0)
    aComboBox->setCurrentIndex(lEntry);
}

THtmlAlign GetTitleTextAlignComboBox(const QComboBox *aComboBox)
{
  return ReadCombo(aComboBox, kTextAligns, haLeft);
}

void SetTitleTextAlignComboBox(QComboBox *aComboBox, THtmlAlign aAlign)
{
  WriteCombo(aComboBox, kTextAligns, aAlign, haLeft);
}

THTMLVAlign GetTitleValignComboBox(const QComboBox *aComboBox)
{
  return ReadCombo(aComboBox, kVAligns, hvBottom);
}

void SetTitleValignComboBox(QComboBox *aComboBox, THTMLVAlign aAlign)
{
  WriteCombo(aComboBox, kVAligns, aAlign, hvBottom);
}

THtmlAlign GetTitleAlignComboBox(const QComboBox *aComboBox)
{
  return ReadCombo(aComboBox, kAligns, haCenter);
}

void SetTitleAlignComboBox(QComboBox *aComboBox, THtmlAlign aAlign)
{
  WriteCombo(aComboBox, kAligns, aAlign, haCenter);
}
