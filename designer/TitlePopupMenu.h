#pragma once
// The tag menu of title, caption and template edits: the tags the
// generator replaces ("<filename>", "<ImageExif Tag=...>" ...) in
// submenus, and, unless it serves picture captions only, the usual edit
// commands. A chosen tag goes in at the caret of the edit, replacing its
// selection.

#include <QMenu>
#include <QPointer>

class TTitlePopupMenu : public QMenu {
  Q_OBJECT
public:
  // aTagComponent: the edit that receives tags and commands; nullptr means
  // the control the menu was opened on. aInsertTitleItems offers "Title 1",
  // "Title 2" and "Link"; aOnImageTags makes the menu only the tags that
  // make sense on a picture, without edit commands.
  TTitlePopupMenu(QWidget *aOwner, QWidget *aTagComponent, bool aInsertTitleItems, bool aOnImageTags);

  QWidget *GetTagComponent() const;
  // Makes the menu aControl's context menu.
  void AttachTo(QWidget *aControl);
  void InsertTag(const QString &aTag);
  // Enables the edit commands for the target's state; runs before showing.
  void DoPopup();

  // The field pickers behind "Image EXIF tag" and "Image IPTC tag": true
  // with the chosen name after OK.
  using TFieldPicker = bool (*)(QString &aFieldName);
  static TFieldPicker ExifFieldPicker;
  static TFieldPicker IPTCFieldPicker;

  QAction *PopupItemInsert = nullptr;
  QAction *PopupItemUndo = nullptr;
  QAction *PopupItemCut = nullptr;
  QAction *PopupItemCopy = nullptr;
  QAction *PopupItemPaste = nullptr;
  QAction *PopupItemDelete = nullptr;
  QAction *PopupItemSelectAll = nullptr;

private:
  void CreateFullMenu();
  void CreateImageTags(QMenu *aMenu);
  void InsertPickedField(TFieldPicker aPicker, const QString &aTagStart);
  void EditCommand(int aCommand);

  bool fInsertTitleItems;
  bool fOnImageTags;
  QPointer<QWidget> fTagComponent;
  QPointer<QWidget> fPopupComponent;
};
