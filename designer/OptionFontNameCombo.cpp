/*
 * Offers the scalable fonts in a drop-down list and repeats the recently chosen ones above a
 * separator. The recent names are one static list shared by all boxes, so each box refills itself
 * just before it drops down. Filling and SetFontName block the signals, while a user's choice
 * moves the font to the front and then emits FontNameChosen.
 */
#include "designer/OptionFontNameCombo.h"

#include <QFontDatabase>
#include <QSignalBlocker>

namespace {

QStringList &Recent()
{
  static QStringList lRecent;
  return lRecent;
}

const QStringList &ScalableFonts()
{
  // Built at the first call and kept, so fonts installed later do not appear.
  static const QStringList kFonts = [] {
    QStringList l;
    for (const QString &f : QFontDatabase::families())
      if (QFontDatabase::isSmoothlyScalable(f) && !QFontDatabase::isPrivateFamily(f))
        l << f;
    return l;
  }();
  return kFonts;
}

} // namespace

TFontNameComboBox::TFontNameComboBox(QWidget *aParent) : QComboBox(aParent)
{
  setMaxVisibleItems(16);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(16);
  Fill();
  connect(this, &QComboBox::activated, this, [this](int aIndex) {
    const QString lName = itemData(aIndex).toString();
    if (lName.isEmpty())
      return;
    UseRecentFont(lName);
    emit FontNameChosen(lName);
  });
}

QStringList TFontNameComboBox::RecentFonts()
{
  return Recent();
}

void TFontNameComboBox::UseRecentFont(const QString &aName)
{
  // With A, B, C, D stored, choosing C gives C, A, B, D, and choosing E instead gives E, A, B, C.
  QStringList &r = Recent();
  r.removeAll(aName);
  r.prepend(aName);
  while (r.size() > kRecentCount)
    r.removeLast();
}

void TFontNameComboBox::Fill()
{
  const QSignalBlocker lBlock(this);
  const QString lCurrent = FontName();
  clear();
  const QStringList &lAll = ScalableFonts();
  for (const QString &f : Recent())
    if (lAll.contains(f))
      addItem(f, f);
  if (count() > 0)
    insertSeparator(count());
  for (const QString &f : lAll)
    addItem(f, f);
  // The first match wins, so a recent font is selected in the upper part.
  setCurrentIndex(findData(lCurrent));
}

void TFontNameComboBox::SetFontName(const QString &aName)
{
  const QSignalBlocker lBlock(this);
  setCurrentIndex(aName.isEmpty() ? -1 : findData(aName));
}

QString TFontNameComboBox::FontName() const
{
  return currentData().toString();
}

void TFontNameComboBox::showPopup()
{
  Fill();
  QComboBox::showPopup();
}
