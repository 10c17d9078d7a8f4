// The tag menus of title edits: what they offer, where tags go, and the
// edit commands' states.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "designer/PopupFolders.h"
#include "designer/TitlePopupMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

namespace {

// Separators are written as a dash, so a comparison with an expected list also checks the grouping
// and order of the items.
QStringList Captions(const QMenu *aMenu)
{
  QStringList l;
  for (const QAction *a : aMenu->actions())
    l << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return l;
}

// An item with the right caption but no submenu is skipped. Captions are compared with their
// ampersands, so the text has to include the shortcut mark.
QMenu *Submenu(const QMenu *aMenu, const QString &aCaption)
{
  for (const QAction *a : aMenu->actions())
    if (a->text() == aCaption && a->menu())
      return a->menu();
  return nullptr;
}

// Looks at one level of the menu, so callers walk down with Submenu first. The result is null if
// the caption is absent.
QAction *Item(const QMenu *aMenu, const QString &aCaption)
{
  for (QAction *a : aMenu->actions())
    if (a->text() == aCaption)
      return a;
  return nullptr;
}

// Every caption of the menu and its submenus.
QStringList AllCaptions(const QMenu *aMenu)
{
  // Each submenu's captions follow its own entry. Separators are not replaced by a dash here, as
  // this list is used to search for captions.
  QStringList l;
  for (const QAction *a : aMenu->actions()) {
    l << a->text();
    if (a->menu())
      l << AllCaptions(a->menu());
  }
  return l;
}

} // namespace

TEST(TitlePopupMenuTest, ImageCaptionModeOffersOnlyPictureTags)
{
  // With conversion off the full menu offers a line break, so its absence below is due to the
  // caption mode and not to this setting.
  Settings.ConvertLineBreaksToHTMLBreaks = false;
  QLineEdit lEdit;
  TTitlePopupMenu m(nullptr, &lEdit, true, true);
  // In this mode the tag groups stand directly in the menu, without an Insert submenu above them.
  EXPECT_EQ(Captions(&m), QStringList({QStringLiteral("Copyright Symbol \u00A9"), QStringLiteral("-"),
                                       QStringLiteral("Kelno"), QStringLiteral("File"), QStringLiteral("Image"),
                                       QStringLiteral("Original Image"), QStringLiteral("Folder")}));
  const QStringList lAll = AllCaptions(&m);
  // The search covers all levels, so a tag moved into a deeper submenu would still be found.
  for (const char *lAbsent : {"Line Break", "Size", "EXIF", "EXIF Summary", "IPTC", "&Undo", "&Paste"})
    EXPECT_FALSE(lAll.contains(QLatin1String(lAbsent))) << lAbsent;
  // The edit commands are not created at all in this mode, so code using these pointers has to
  // expect null.
  EXPECT_EQ(m.PopupItemPaste, nullptr);
  EXPECT_EQ(Captions(Submenu(&m, QStringLiteral("Kelno"))).first(), QStringLiteral("Title 1"));
  // These tests have no fixture that resets the settings, so the changed global is set back by
  // hand.
  Settings.ConvertLineBreaksToHTMLBreaks = true;
}

TEST(TitlePopupMenuTest, FullMenuWithoutTitleItems)
{
  Settings.ConvertLineBreaksToHTMLBreaks = false;
  const bool lKeepXHTML = Settings.XHTMLCompliant;
  // Makes the line break tag come out as <br /> in the text checked at the end.
  Settings.XHTMLCompliant = true;
  QLineEdit lEdit;
  TTitlePopupMenu m(nullptr, &lEdit, false, false);
  EXPECT_EQ(Captions(&m), QStringList({QStringLiteral("&Insert"), QStringLiteral("&Undo"), QStringLiteral("-"),
                                       QStringLiteral("Cu&t"), QStringLiteral("&Copy"), QStringLiteral("&Paste"),
                                       QStringLiteral("&Delete"), QStringLiteral("-"), QStringLiteral("&Select All")}));
  const QMenu *lInsert = Submenu(&m, QStringLiteral("&Insert"));
  ASSERT_NE(lInsert, nullptr);
  EXPECT_EQ(Captions(lInsert).mid(0, 3), QStringList({QStringLiteral("Copyright Symbol \u00A9"),
                                                      QStringLiteral("Line Break"), QStringLiteral("-")}));
  // Without title items the submenu begins with its separator, where the caption mode above begins
  // with Title 1.
  EXPECT_EQ(Captions(Submenu(lInsert, QStringLiteral("Kelno"))).first(), QStringLiteral("-"));
  const QMenu *lFolderKelno = Submenu(Submenu(lInsert, QStringLiteral("Folder")), QStringLiteral("Kelno"));
  ASSERT_NE(lFolderKelno, nullptr);
  // Three items in a row show that the caret ends up behind each inserted tag, since the tags
  // appear in the order they were picked.
  Item(lFolderKelno, QStringLiteral("Image Count"))->trigger();
  Item(lFolderKelno, QStringLiteral("Image Total Count (incl. subfolders)"))->trigger();
  Item(lInsert, QStringLiteral("Line Break"))->trigger();
  EXPECT_EQ(lEdit.text(), QStringLiteral("<FolderImageCount><FolderImageTotalCount><br />"));
  Settings.ConvertLineBreaksToHTMLBreaks = true;
  Settings.XHTMLCompliant = lKeepXHTML;
}

TEST(TitlePopupMenuTest, TagReplacesTheSelectionCaretBehind)
{
  QPlainTextEdit lMemo;
  lMemo.setPlainText(QStringLiteral("A old title"));
  // textCursor returns a copy, so the selection takes effect when it is handed back with
  // setTextCursor. Positions 2 to 5 cover the word old.
  QTextCursor c = lMemo.textCursor();
  c.setPosition(2);
  c.setPosition(5, QTextCursor::KeepAnchor);
  lMemo.setTextCursor(c);
  TTitlePopupMenu m(nullptr, &lMemo, true, false);
  Item(Submenu(Submenu(&m, QStringLiteral("&Insert")), QStringLiteral("File")), QStringLiteral("Name"))->trigger();
  EXPECT_EQ(lMemo.toPlainText(), QStringLiteral("A <filename> title"));
  // The tag starts at 2 and is 10 characters long, which puts the caret at 12.
  EXPECT_EQ(lMemo.textCursor().position(), 12);
  EXPECT_FALSE(lMemo.textCursor().hasSelection());
}

TEST(TitlePopupMenuTest, EditCommandsFollowTheEdit)
{
  QLineEdit lEdit;
  // Created without an edit, as a menu shared by several edits would be. The edit becomes the
  // target through AttachTo and its context menu request.
  TTitlePopupMenu m(nullptr, nullptr, true, false);
  m.AttachTo(&lEdit);
  emit lEdit.customContextMenuRequested(QPoint(1, 1));
  ASSERT_EQ(m.GetTagComponent(), &lEdit);
  m.hide();
  // Cleared before DoPopup, because the states of the commands are taken when the menu pops up.
  QApplication::clipboard()->clear();
  m.DoPopup();
  EXPECT_FALSE(m.PopupItemPaste->isEnabled());
  EXPECT_FALSE(m.PopupItemSelectAll->isEnabled());
  EXPECT_FALSE(m.PopupItemCopy->isEnabled());

  // Text, selection and clipboard are all in place before the next popup, which has to bring the
  // states up to date.
  lEdit.setText(QStringLiteral("abc"));
  lEdit.setSelection(0, 2);
  QApplication::clipboard()->setText(QStringLiteral("xy"));
  m.DoPopup();
  EXPECT_TRUE(m.PopupItemSelectAll->isEnabled());
  EXPECT_TRUE(m.PopupItemCut->isEnabled());
  // Some platforms do not let a test set the clipboard, so pasting is checked where the text
  // really arrived.
  if (QApplication::clipboard()->text() == QStringLiteral("xy")) {
    EXPECT_TRUE(m.PopupItemPaste->isEnabled());
    m.PopupItemPaste->trigger();
    // The paste replaces the selected ab and leaves the c.
    EXPECT_EQ(lEdit.text(), QStringLiteral("xyc"));
  }
  // Selecting all first makes the result empty whether the paste above took place or not.
  m.PopupItemSelectAll->trigger();
  m.PopupItemDelete->trigger();
  EXPECT_EQ(lEdit.text(), QString());
}

TEST(TitlePopupMenuTest, PickedMetadataFieldsBecomeTags)
{
  const auto lKeepExif = TTitlePopupMenu::ExifFieldPicker;
  const auto lKeepIPTC = TTitlePopupMenu::IPTCFieldPicker;
  // Returning false means that no field was picked, and the edit must then stay empty.
  TTitlePopupMenu::ExifFieldPicker = [](QString &) { return false; };
  // The chosen name goes back through the reference, and true tells the menu to build a tag with
  // it.
  TTitlePopupMenu::IPTCFieldPicker = [](QString &aName) {
    aName = QStringLiteral("Caption");
    return true;
  };
  QLineEdit lEdit;
  TTitlePopupMenu m(nullptr, &lEdit, false, true);
  const QMenu *lImage = Submenu(&m, QStringLiteral("Image"));
  Item(lImage, QStringLiteral("Image EXIF tag"))->trigger();
  EXPECT_EQ(lEdit.text(), QString());
  Item(lImage, QStringLiteral("Image IPTC tag"))->trigger();
  EXPECT_EQ(lEdit.text(), QStringLiteral("<ImageIPTC Tag=\"Caption\">"));
  TTitlePopupMenu::ExifFieldPicker = lKeepExif;
  TTitlePopupMenu::IPTCFieldPicker = lKeepIPTC;
}

TEST(TitlePopupMenuTest, FolderTagsListTheFolderTable)
{
  QLineEdit lEdit;
  TPopupMenuFolderTags m(nullptr, &lEdit);
  // Ends the test if the count is wrong, as the entries 2 and 10 are read by index below.
  ASSERT_EQ(m.actions().size(), 11);
  EXPECT_EQ(m.actions()[0]->text(), QStringLiteral("Kelno file name"));
  EXPECT_EQ(m.actions()[2]->toolTip(), QStringLiteral("Folder last modified date. (short format)."));
  m.actions()[10]->trigger();
  EXPECT_EQ(lEdit.text(), QStringLiteral("<TargetFolder>"));
}

using DesignerTitleMenuTest = DesignerFixture;

TEST_F(DesignerTitleMenuTest, GalleryTitleOffersTheFolderTags)
{
  // The caller owns the returned menu, and the smart pointer deletes it at the end of the test.
  std::unique_ptr<QMenu> lMenu(fForm->CreateGalleryTitleMenu(QPoint()));
  QMenu *lTags = Submenu(lMenu.get(), QStringLiteral("Insert Tag"));
  ASSERT_NE(lTags, nullptr);
  // There is no edit behind this menu, so the tag goes straight into the gallery title setting.
  Item(lTags, QStringLiteral("Folder title or name"))->trigger();
  EXPECT_EQ(Settings.GalleryTitle, QStringLiteral("<FolderTitleOrName>"));
}
