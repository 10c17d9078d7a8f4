/*
 * Builds the tag menu from one flat table and, in its full form, adds edit commands beside it.
 * CreateImageTags fills either the menu itself or its Insert submenu, leaving out rows that the
 * constructor's flags or the line break setting rule out; that choice is fixed once the menu is
 * built. Tag actions end in InsertTag and edit commands in EditCommand, and both look up the
 * receiving edit through GetTagComponent only when triggered. DoPopup runs on aboutToShow and
 * matches the edit commands to that edit's current state.
 */
#include "designer/TitlePopupMenu.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "generator/HTMLUtils.h"
#include "metadata/FrmSelectExifField.h"
#include "metadata/FrmSelectIPTCField.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <type_traits>
#include <vector>

// Both pointers are shared by all menus. Setting one to null turns its menu item into one that
// inserts nothing.
TTitlePopupMenu::TFieldPicker TTitlePopupMenu::ExifFieldPicker = &SelectExifField;
TTitlePopupMenu::TFieldPicker TTitlePopupMenu::IPTCFieldPicker = &SelectIPTCField;

namespace {

// Single bits, tested separately in CreateImageTags: the first three can leave a row out, the
// picker bits change what a click does, and tfLineBreak also swaps the row's text for the
// generator's tag.
enum TTagFlag : uint8_t {
  tfNone = 0,
  tfTitleItem = 1,  // only with the title items
  tfNotOnImage = 2, // not in the picture-caption menu
  tfLineBreak = 4,  // the generator's line break; only where line breaks stay as typed
  tfExifPicker = 8,
  tfIPTCPicker = 16,
};

// Level 0 is the tag list itself; a row without a tag (other than "-")
// opens a submenu that takes the following rows one level deeper.
struct TTagRow {
  // May be at most one more than the level of the row before, and only right after a submenu row;
  // a larger jump would make CreateImageTags pad its menu stack with null pointers.
  int Level;
  const char *Caption;
  // Null marks a separator or a submenu. Rows with a picker or line break flag never use this
  // text, but it must not be null or they would turn into submenus.
  const char *Tag;
  uint8_t Flags;
};

// Row order is menu order. Submenu rows carry no filter flags: a skipped one would not be pushed
// on the stack, and its children would find a null menu there.
const TTagRow kTagRows[] = {
    {0, "Copyright Symbol \u00A9", "\u00A9", tfNone},
    {0, "Line Break", "", tfLineBreak},
    {0, "-", nullptr, tfNone},
    {0, "Kelno", nullptr, tfNone},
    {1, "Title 1", "<FileTitle1>", tfTitleItem},
    {1, "Title 2", "<FileTitle2>", tfTitleItem},
    {1, "Link", "<FileLink>", tfTitleItem},
    {1, "-", nullptr, tfNone},
    {1, "Index", "<FileIndex>", tfNone},
    {1, "-", nullptr, tfNone},
    {1, "Image Page File Name", "<ImagePageFileName>", tfNone},
    {0, "File", nullptr, tfNone},
    {1, "Name", "<filename>", tfNone},
    {1, "Name without Extension", "<filenamenoext>", tfNone},
    {1, "-", nullptr, tfNone},
    {1, "Date (Long format)", "<FileDateLong>", tfNone},
    {1, "Date (Short format)", "<FileDateShort>", tfNone},
    {1, "Time", "<FileTime>", tfNone},
    {1, "Size", "<filesize>", tfNotOnImage},
    {0, "Image", nullptr, tfNone},
    {1, "Height", "<ImageHeight>", tfNone},
    {1, "Width", "<ImageWidth>", tfNone},
    {1, "Pixels", "<ImagePixels>", tfNone},
    {1, "MegaPixel", "<ImageMegaPixel>", tfNone},
    {1, "Age", "<ImageAge>", tfNone},
    {1, "-", nullptr, tfNone},
    {1, "Bit Depth", "<ImageBitDepth>", tfNone},
    {1, "Color Count", "<ImageColors>", tfNone},
    {1, "Color Type", "<ImageColorType>", tfNone},
    {1, "-", nullptr, tfNone},
    {1, "Image EXIF tag", "", tfExifPicker},
    {1, "EXIF", "<ImageExif>", tfNotOnImage},
    {1, "EXIF Summary", "<ImageExifSummary>", tfNotOnImage},
    {1, "-", nullptr, tfNone},
    {1, "Image IPTC tag", "", tfIPTCPicker},
    {1, "IPTC", "<ImageIPTC>", tfNotOnImage},
    {1, "-", nullptr, tfNone},
    {1, "JPEG Comment", "<ImageJPEGComment>", tfNone},
    {0, "Original Image", nullptr, tfNone},
    {1, "File Name", "<OriginalFileName>", tfNone},
    {1, "File Size", "<OriginalFileSize>", tfNone},
    {1, "-", nullptr, tfNone},
    {1, "Height", "<OriginalImageHeight>", tfNone},
    {1, "Width", "<OriginalImageWidth>", tfNone},
    {1, "Pixels", "<OriginalImagePixels>", tfNone},
    {0, "Folder", nullptr, tfNone},
    {1, "Name", "<FolderName>", tfNone},
    {1, "Title or Name", "<FolderTitleOrName>", tfNone},
    {1, "Title", "<FolderTitle>", tfNone},
    {1, "Gallery Title", "<GalleryTitle>", tfNone},
    {1, "-", nullptr, tfNone},
    {1, "Date (long format)", "<FolderDateLong>", tfNone},
    {1, "Date (short format)", "<FolderDateShort>", tfNone},
    {1, "-", nullptr, tfNone},
    {1, "Kelno", nullptr, tfNone},
    {2, "Image Count", "<FolderImageCount>", tfNone},
    {2, "Image Total Count (incl. subfolders)", "<FolderImageTotalCount>", tfNone},
};

enum TEditCommand { ecUndo, ecCut, ecCopy, ecPaste, ecDelete, ecSelectAll };

// What the edit commands need of an edit, for the edits we have.
struct TEditState {
  // Known stays false without a supported edit, and with the other fields false too, DoPopup
  // disables all the edit commands.
  bool Known = false, CanUndo = false, HasSelection = false, HasText = false;
};

// QPlainTextEdit and QTextEdit offer the same calls but no common base class that declares them,
// hence a template.
template <class TTextEdit> TEditState TextEditState(const TTextEdit *e)
{
  return {true, e->document()->isUndoAvailable(), e->textCursor().hasSelection(), !e->document()->isEmpty()};
}

TEditState EditState(const QWidget *aEdit)
{
  if (const auto *e = qobject_cast<const QLineEdit *>(aEdit))
    return {true, e->isUndoAvailable(), e->hasSelectedText(), !e->text().isEmpty()};
  if (const auto *e = qobject_cast<const QPlainTextEdit *>(aEdit))
    return TextEditState(e);
  if (const auto *e = qobject_cast<const QTextEdit *>(aEdit))
    return TextEditState(e);
  return {};
}

template <class TEdit> void RunCommand(TEdit *e, int aCommand)
{
  switch (aCommand) {
  case ecUndo: e->undo(); break;
  case ecCut: e->cut(); break;
  case ecCopy: e->copy(); break;
  case ecPaste: e->paste(); break;
  case ecSelectAll: e->selectAll(); break;
  case ecDelete:
    // Only QLineEdit has del(), so the branch must be chosen at compile time. Without a selection
    // del() would remove the character after the cursor, but DoPopup disables Delete in that case.
    // In the other edits textCursor() returns a copy, yet removing text through it still changes
    // the document.
    if constexpr (std::is_same_v<TEdit, QLineEdit>)
      e->del();
    else
      e->textCursor().removeSelectedText();
    break;
  default: break;
  }
}

} // namespace

TTitlePopupMenu::TTitlePopupMenu(QWidget *aOwner, QWidget *aTagComponent, bool aInsertTitleItems, bool aOnImageTags)
    : QMenu(aOwner), fInsertTitleItems(aInsertTitleItems), fOnImageTags(aOnImageTags), fTagComponent(aTagComponent)
{
  // The picture menu creates no edit actions, so the PopupItem pointers stay null; DoPopup relies
  // on that to return early.
  if (fOnImageTags)
    CreateImageTags(this);
  else
    CreateFullMenu();
  connect(this, &QMenu::aboutToShow, this, &TTitlePopupMenu::DoPopup);
}

QWidget *TTitlePopupMenu::GetTagComponent() const
{
  // A fixed edit wins over the control the menu was opened on. Both are QPointers, so a destroyed
  // edit reads as null instead of dangling.
  return fTagComponent ? fTagComponent.data() : fPopupComponent.data();
}

void TTitlePopupMenu::AttachTo(QWidget *aControl)
{
  aControl->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(aControl, &QWidget::customContextMenuRequested, this, [this, aControl](const QPoint &aAt) {
    // Must be set before popup(), which emits aboutToShow and so runs DoPopup on this control. As
    // it is set at each opening, one menu can be attached to several controls.
    fPopupComponent = aControl;
    popup(aControl->mapToGlobal(aAt));
  });
}

void TTitlePopupMenu::CreateFullMenu()
{
  auto *lInsert = new QMenu(QStringLiteral("&Insert"), this);
  CreateImageTags(lInsert);
  PopupItemInsert = addMenu(lInsert);
  const auto Command = [this](const QString &aCaption, int aCommand) {
    QAction *a = addAction(aCaption);
    connect(a, &QAction::triggered, this, [this, aCommand] { EditCommand(aCommand); });
    return a;
  };
  PopupItemUndo = Command(QStringLiteral("&Undo"), ecUndo);
  addSeparator();
  PopupItemCut = Command(QStringLiteral("Cu&t"), ecCut);
  PopupItemCopy = Command(QStringLiteral("&Copy"), ecCopy);
  PopupItemPaste = Command(QStringLiteral("&Paste"), ecPaste);
  PopupItemDelete = Command(QStringLiteral("&Delete"), ecDelete);
  addSeparator();
  PopupItemSelectAll = Command(QStringLiteral("&Select All"), ecSelectAll);
}

void TTitlePopupMenu::CreateImageTags(QMenu *aMenu)
{
  // Read once while building, so a later change of XHTMLCompliant does not reach a menu that
  // already exists.
  const QString lLineBreak = NewLineHTMLTag(Settings.XHTMLCompliant);
  // A stack of open menus, indexed by level. After the "File" row it holds the root and the File
  // menu; a level 1 row resizes it to 2 and lands in File, and "Image" at level 0 cuts it back to
  // the root before pushing its own menu.
  std::vector<QMenu *> lMenus{aMenu};
  for (const TTagRow &r : kTagRows) {
    lMenus.resize(size_t(r.Level) + 1);
    QMenu *lMenu = lMenus.back();
    const QString lCaption = QString::fromUtf8(r.Caption);
    if (((r.Flags & tfTitleItem) && !fInsertTitleItems) || ((r.Flags & tfNotOnImage) && fOnImageTags)
        || ((r.Flags & tfLineBreak) && (fOnImageTags || Settings.ConvertLineBreaksToHTMLBreaks)))
      continue;
    if (lCaption == QLatin1String("-")) {
      lMenu->addSeparator();
    } else if (!r.Tag) {
      lMenus.push_back(lMenu->addMenu(lCaption));
    } else if (r.Flags & (tfExifPicker | tfIPTCPicker)) {
      const bool lExif = r.Flags & tfExifPicker;
      connect(lMenu->addAction(lCaption), &QAction::triggered, this, [this, lExif] {
        RunGuarded([this, lExif] {
          // The picker is read at the click, not captured while building, so a replaced picker
          // also takes effect in existing menus.
          InsertPickedField(lExif ? ExifFieldPicker : IPTCFieldPicker,
                            lExif ? QStringLiteral("<ImageExif Tag=") : QStringLiteral("<ImageIPTC Tag="));
        });
      });
    } else {
      const QString lTag = (r.Flags & tfLineBreak) ? lLineBreak : QString::fromUtf8(r.Tag);
      connect(lMenu->addAction(lCaption), &QAction::triggered, this, [this, lTag] { InsertTag(lTag); });
    }
  }
}

void TTitlePopupMenu::InsertPickedField(TFieldPicker aPicker, const QString &aTagStart)
{
  QString lField;
  // Picking Model completes the start of the tag with "Model" in double quotes and the closing
  // bracket. Cancelling or an empty name inserts nothing.
  if (aPicker && aPicker(lField) && !lField.isEmpty())
    InsertTag(aTagStart + QLatin1Char('"') + lField + QStringLiteral("\">"));
}

void TTitlePopupMenu::InsertTag(const QString &aTag)
{
  if (QWidget *lTarget = GetTagComponent())
    InsertTextAtCursor(lTarget, aTag);
}

void TTitlePopupMenu::DoPopup()
{
  if (!PopupItemUndo)
    return;
  const TEditState s = EditState(GetTagComponent());
  const QClipboard *lClipboard = QApplication::clipboard();
  PopupItemUndo->setEnabled(s.CanUndo);
  for (QAction *a : {PopupItemCopy, PopupItemCut, PopupItemDelete})
    a->setEnabled(s.HasSelection);
  // The clipboard alone would enable Paste even with no edit to paste into, so Known is tested as
  // well.
  PopupItemPaste->setEnabled(s.Known && lClipboard && !lClipboard->text().isEmpty());
  PopupItemSelectAll->setEnabled(s.HasText);
}

void TTitlePopupMenu::EditCommand(int aCommand)
{
  // qobject_cast gives null for a null target, so a vanished edit falls through all three branches
  // and nothing happens.
  QWidget *lTarget = GetTagComponent();
  if (auto *e = qobject_cast<QLineEdit *>(lTarget))
    RunCommand(e, aCommand);
  else if (auto *e = qobject_cast<QPlainTextEdit *>(lTarget))
    RunCommand(e, aCommand);
  else if (auto *e = qobject_cast<QTextEdit *>(lTarget))
    RunCommand(e, aCommand);
}
