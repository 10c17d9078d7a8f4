/*
 * Keeps four browser slots, each a name and a program path, in step with four menu actions that
 * share the slot index. The constructor reads the stored slots first, since the actions take their
 * captions from them. SetBrowser changes a slot in memory together with its item; only
 * SaveToRegistry writes the slots back. A triggered item runs through OpenIndexFileWithBrowser to
 * ShowResults, which checks the page and the program before it starts anything.
 */
#include "designer/Browsers.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "generator/HTMLIndex.h"
#include "platform/ProcessRunner.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>

namespace {

const QString kKey = QStringLiteral("Browsers");

// Indexed by slot: the constructor gives entry i to the action of slot i, so reordering moves the
// keys to other browsers.
const QKeyCombination kShortcuts[TBrowsers::Count] = {Qt::CTRL | Qt::Key_F12, Qt::SHIFT | Qt::Key_F12,
                                                      Qt::ALT | Qt::Key_F12, Qt::CTRL | Qt::SHIFT | Qt::Key_F12};

// Guards the array accesses, which do no range check of their own: 0 to 3 pass, -1 and 4 do not.
bool ValidSlot(int aIndex)
{
  return aIndex >= 0 && aIndex < TBrowsers::Count;
}

// A bare name such as "firefox" is looked up in the current directory, not along the PATH, so a
// slot needs a full path.
bool IsProgram(const QString &aFileName)
{
  const QFileInfo lFile(aFileName);
  return !aFileName.isEmpty() && lFile.isFile() && lFile.isExecutable();
}

// Trims twice, outside and inside the quotes. The size test keeps a lone quote, which both starts
// and ends the text, as it is.
QString StripQuotes(const QString &aText)
{
  QString s = aText.trimmed();
  if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
    s = s.mid(1, s.size() - 2);
  return s.trimmed();
}

} // namespace

TBrowsers::TBrowsers(QObject *aOwner) : QObject(aOwner)
{
  LoadFromRegistry();
  for (int i = 0; i < Count; ++i) {
    QAction *a = new QAction(BrowserNames[i], this);
    a->setShortcut(kShortcuts[i]);
    // Both lambdas copy the slot number, because the loop variable is gone by the time the item is
    // triggered.
    connect(a, &QAction::triggered, this, [this, i] { RunGuarded([this, i] { OpenIndexFileWithBrowser(i); }); });
    BrowserMenuItems[i] = a;
  }
  SetMenuImages();
  SeparatorMenuItem = new QAction(this);
  SeparatorMenuItem->setSeparator(true);
  // Must come last: it dereferences the four actions and the separator.
  HideEmptyMenuItems();
}

TBrowsers::~TBrowsers() = default;

QString TBrowsers::Items(int aIndex) const
{
  return ValidSlot(aIndex) ? BrowserNames[aIndex] : QString();
}

// Writes the name only; SetBrowser is the call that also updates the item's caption, icon and
// visibility.
void TBrowsers::SetItems(int aIndex, const QString &aName)
{
  if (ValidSlot(aIndex))
    BrowserNames[aIndex] = aName;
}

QString TBrowsers::FileName(int aIndex) const
{
  return ValidSlot(aIndex) ? BrowserFileNames[aIndex] : QString();
}

void TBrowsers::AddToMenu(QMenu *aMenu, int aIndex)
{
  // An index past the end gives null, and inserting before null appends. With index 1 in a menu A,
  // B the result is A, separator, the four items, B.
  QAction *lBefore = aMenu->actions().value(aIndex);
  aMenu->insertActions(lBefore, QList<QAction *>(BrowserMenuItems.begin(), BrowserMenuItems.end()));
  if (FTopSeparator)
    aMenu->insertAction(BrowserMenuItems[0], SeparatorMenuItem);
}

// Touches only the strings, so it can run before the actions exist.
void TBrowsers::LoadFromRegistry()
{
  const TSettingsStore lStore;
  for (int i = 0; i < Count; ++i) {
    // Cleared first, so that a value the read leaves alone ends up empty instead of keeping the
    // earlier text.
    BrowserNames[i].clear();
    BrowserFileNames[i].clear();
    lStore.ReadString(kKey, QStringLiteral("Name%1").arg(i), BrowserNames[i]);
    lStore.ReadString(kKey, QStringLiteral("FileName%1").arg(i), BrowserFileNames[i]);
  }
}

// Writes empty slots too, so a browser that was removed also overwrites its stored entry.
void TBrowsers::SaveToRegistry()
{
  TSettingsStore lStore;
  for (int i = 0; i < Count; ++i) {
    lStore.WriteString(kKey, QStringLiteral("Name%1").arg(i), BrowserNames[i]);
    lStore.WriteString(kKey, QStringLiteral("FileName%1").arg(i), BrowserFileNames[i]);
  }
  lStore.Flush();
}

void TBrowsers::SetBrowser(const QString &aName, const QString &aFileName, int anIndex)
{
  if (!ValidSlot(anIndex))
    return;
  const QString lName = aName.trimmed();
  const QString lFileName = StripQuotes(aFileName);
  // Compares the cleaned values, so extra blanks or quotes around an unchanged entry count as no
  // change and skip the icon lookup.
  if (lName == BrowserNames[anIndex] && lFileName == BrowserFileNames[anIndex])
    return;
  BrowserNames[anIndex] = lName;
  BrowserFileNames[anIndex] = lFileName;
  BrowserMenuItems[anIndex]->setText(lName);
  SetMenuImages();
  HideEmptyMenuItems();
}

void TBrowsers::SetMenuImages()
{
  for (int i = 0; i < Count; ++i)
    SetMenuImage(i);
}

bool TBrowsers::SetMenuImage(int BrowserIndex)
{
  if (!ValidSlot(BrowserIndex))
    return false;
  const QString lProgram = BrowserFileNames[BrowserIndex];
  // Asks only whether the file exists; whether it can be executed is tested in ShowResults. A
  // missing program gets an empty icon, which removes the previous one.
  const bool lExists = !lProgram.isEmpty() && QFileInfo(lProgram).isFile();
  BrowserMenuItems[BrowserIndex]->setIcon(lExists ? QFileIconProvider().icon(QFileInfo(lProgram)) : QIcon());
  return lExists;
}

void TBrowsers::HideEmptyMenuItems()
{
  bool lAnyName = false;
  for (int i = 0; i < Count; ++i) {
    const bool lNamed = !BrowserNames[i].trimmed().isEmpty();
    BrowserMenuItems[i]->setVisible(lNamed);
    lAnyName = lAnyName || lNamed;
  }
  // With FTopSeparator set, the separator disappears when all four names are blank, so no stray
  // line is left in the menu.
  SeparatorMenuItem->setVisible(!FTopSeparator || lAnyName);
}

void TBrowsers::OpenIndexFileWithBrowser(int aSlot)
{
  TWaitCursor lCursor;
  ShowResults(GetDefaultGalleryFullFileName(), aSlot);
}

void TBrowsers::ShowResults(const QString &aIndexFileName, int BrowserIndex)
{
  if (!QFileInfo(aIndexFileName).isFile()) {
    KelnoDialog(
        QStringLiteral("HTML index file \"%1\" does not exist.\nCreate thumbnails and HTML first.").arg(aIndexFileName),
        mtError, MsgDlgButtons({mbOK}));
    return;
  }
  // A slot out of range reads as an empty path, which IsProgram rejects, so it ends in the same
  // message as a missing program.
  const QString lProgram = FileName(BrowserIndex);
  if (!IsProgram(lProgram)) {
    KelnoDialog(QStringLiteral("Specified browser filename does not exist"), mtError, MsgDlgButtons({mbOK}));
    return;
  }
  // Browsers of that family were driven by a page address rather than a
  // file name; with no DDE here they get the address on the command line.
  const bool lWantsUrl = lProgram.contains(QLatin1String("netscape"), Qt::CaseInsensitive)
                         || Items(BrowserIndex).contains(QLatin1String("netscape"), Qt::CaseInsensitive);
  const QString lArgument = lWantsUrl ? FileToUrl(aIndexFileName) : aIndexFileName;
  if (!StartProgramDetached(lProgram, {lArgument}))
    KelnoDialog(QStringLiteral("The browser \"%1\" could not be started.").arg(lProgram), mtError,
                MsgDlgButtons({mbOK}));
}
