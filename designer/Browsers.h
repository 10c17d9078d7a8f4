#pragma once
// Up to four web browsers of the user's choice for previewing a gallery:
// their names and programs (kept in the options under "Browsers"), their
// items in the designer's "Show" menu with the programs' icons and the keys
// Ctrl, Shift, Alt and Ctrl+Shift + F12, and opening a page in one of them.

#include <QObject>
#include <QString>
#include <array>

class QAction;
class QMenu;

class TBrowsers : public QObject {
  Q_OBJECT
public:
  static constexpr int Count = 4;

  // The menu items are freed with the browsers.
  explicit TBrowsers(QObject *aOwner);
  ~TBrowsers() override;

  // The name of a slot; an index beyond the slots reads empty and writes nothing.
  QString Items(int aIndex) const;
  void SetItems(int aIndex, const QString &aName);
  QString FileName(int aIndex) const;

  // Inserts the four items into aMenu at aIndex, the separator ahead of them.
  void AddToMenu(QMenu *aMenu, int aIndex);
  void LoadFromRegistry();
  // Throws std::runtime_error when the options cannot be written.
  void SaveToRegistry();
  // Blanks trimmed, quotes around the program dropped; the same values
  // change nothing.
  void SetBrowser(const QString &aName, const QString &aFileName, int anIndex);
  // Opens the page in the browser of a slot; errors go to the dialog service.
  void ShowResults(const QString &aIndexFileName, int BrowserIndex);
  // What a slot's item does: the gallery's start page in that browser.
  void OpenIndexFileWithBrowser(int aSlot);

  void SetMenuImages();
  // Gives the item its program's icon; false when the program is missing.
  bool SetMenuImage(int BrowserIndex);
  void HideEmptyMenuItems();

  std::array<QString, Count> BrowserNames;
  std::array<QString, Count> BrowserFileNames;
  std::array<QAction *, Count> BrowserMenuItems{};
  QAction *SeparatorMenuItem = nullptr;
  int RootIndex = 1;
  bool FTopSeparator = true;
};
