/*
 * Builds a two-page form from the field table IPTCFields() and moves values between its controls,
 * IPTCData and the picture files. With one file, the controls are filled from IPTCData, written
 * back to it on saving, and the file is written only if the data's unique ID differs from the one
 * noted at loading. With several files, IPTCData holds what they share, and the ticked boxes
 * decide which values go into the files. A new selection saves the old edit first, while the names
 * and the mode still belong to it. A hidden PageControl is the shared sign that nothing can be
 * edited or saved.
 */
#include "explorer/FrmIPTC.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "core/twshared/TwFlagGuard.h"
#include "database/DataModIE.h"
#include "database/DataModuleHooks.h"
#include "explorer/FrmIPTCTemplates.h"
#include "explorer/FrmImageExplorer.h"
#include "explorer/MetadataFiles.h"
#include "metadata/twCCR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Set at the end of the constructor, so code that finds it filled has a window whose controls all
// exist.
QPointer<TFormIPTC> FormIPTC;

namespace {

constexpr int32_t kIPTCHelp = 9000;
// The text form in which FieldValue and SetFieldValue exchange dates. It is separate from the
// display format: a moment shown as "2020-05-01 10:30:00" is exchanged as "2020-05-01T10:30:00".
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
// The date edits' lowest value stands for no date.
const QDateTime kNoDate(QDate(1900, 1, 1), QTime(0, 0));

// The height is fixed from the font. With a line spacing of 16 and a frame of 1, three lines give
// 3 * 16 + 2 * 1 + 8 = 58 pixels.
QPlainTextEdit *NewMemo(QWidget *aParent, int aLines)
{
  auto *m = new QPlainTextEdit(aParent);
  // Tab moves on to the next field instead of putting a tab character into the value.
  m->setTabChangesFocus(true);
  m->setFixedHeight(aLines * m->fontMetrics().lineSpacing() + 2 * m->frameWidth() + 8);
  return m;
}

QLabel *NewBoldLabel(QWidget *aParent, int aPixelSize, bool aWrap)
{
  auto *l = new QLabel(aParent);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(aPixelSize);
  f.setBold(true);
  l->setFont(f);
  l->setWordWrap(aWrap);
  return l;
}

// "Save ... ?" with "Do not ask again"; the box switches the question off.
int AskSave(const QString &aQuestion, bool aAllowCancel)
{
  bool lDontAsk = false;
  const int lAnswer = CondMessageDlg(
      aQuestion, mtConfirmation, aAllowCancel ? MsgDlgButtons({mbYes, mbNo, mbCancel}) : MsgDlgButtons({mbYes, mbNo}),
      lDontAsk, QStringLiteral("Do not ask again"));
  // The tick counts only together with Yes. With No or Cancel it is ignored and the question comes
  // again; after Yes, both save paths write without asking.
  if (lAnswer == mrYes && lDontAsk)
    Settings.IPTCConfirmSaving = false;
  return lAnswer;
}

} // namespace

TFormIPTC::TFormIPTC(TFormImageExplorer *aExplorer)
    : TMetadataWindow(aExplorer, "FormIPTC", swFormIPTC,
                      TFormPlace{&FormSettings.ImageIPTCLeft, &FormSettings.ImageIPTCTop})
{
  fOriginalCaption = QStringLiteral("IPTC Image Information");
  setWindowTitle(fOriginalCaption);
  SetHelpContext(this, kIPTCHelp);
  auto *lLayout = new QVBoxLayout(this);
  LabelFormCaption = NewBoldLabel(this, 15, false);
  LabelDescription = NewBoldLabel(this, 13, true);
  lLayout->addWidget(LabelFormCaption);
  lLayout->addWidget(LabelDescription);
  const int lCount = int(IPTCFields().size());
  // Sized before the pages are built, because CreateFieldControl stores each control and box by
  // its position in IPTCFields().
  FieldControls.fill(nullptr, lCount);
  FieldBoxes.fill(nullptr, lCount);
  PageControl = new QTabWidget(this);
  PageControl->addTab(CreatePage(ifpDescription), QStringLiteral("Description"));
  PageControl->addTab(CreatePage(ifpSurroundings), QStringLiteral("Surroundings"));
  lLayout->addWidget(PageControl, 1);
  // The row's layout has to be a QHBoxLayout, since the cast below is unchecked and the two extra
  // buttons are inserted by position.
  QWidget *lButtons = CreateButtonRow(false);
  auto *lRow = static_cast<QHBoxLayout *>(lButtons->layout());
  ButtonTemplates = new QPushButton(QStringLiteral("Templates..."), lButtons);
  ButtonTemplates->setToolTip(QStringLiteral("Load or save IPTC templates"));
  ButtonTemplates->setAutoDefault(false);
  lRow->insertWidget(2, ButtonTemplates);
  auto *lHelp = new QPushButton(QStringLiteral("&Help"), lButtons);
  lHelp->setAutoDefault(false);
  lRow->insertWidget(lRow->count() - 1, lHelp);
  connect(ButtonTemplates, &QPushButton::clicked, this, [this] { RunGuarded([this] { ShowTemplates(); }); });
  connect(lHelp, &QPushButton::clicked, this, [] { ShowKelnoHelp(kIPTCHelp); });
  lLayout->addWidget(lButtons);
  // Room for the multi-file boxes, shown or not.
  setFixedSize(sizeHint());
  ShowCheckBoxes(false);
  // Comes after the pages and the Templates button, as it runs SetReadOnly, which walks through
  // all the field controls.
  EnableIPTC();
  FormIPTC = this;
}

TFormIPTC::~TFormIPTC()
{
  // The global may already point to a newer window, which has to stay. Clearing it here also makes
  // it null before the members and base classes are torn down.
  if (FormIPTC == this)
    FormIPTC = nullptr;
}

// ---- controls

QWidget *TFormIPTC::CreateFieldControl(int aField, QWidget *aParent)
{
  // Makes the control and its multi-file box and files both under aField, but only gives them a
  // parent; the caller puts them into a layout. Signals are connected after the control is set up,
  // so filling it does not count as an edit.
  const TIPTCField &f = IPTCFields()[aField];
  QWidget *c = nullptr;
  switch (f.Kind) {
  case ifkChoice: {
    auto *lCombo = new QComboBox(aParent);
    // The stored value travels as item data behind the caption; FieldValue returns it and
    // SetFieldValue searches for it.
    for (const TIPTCChoice &i : IPTCFieldChoices(f.DataSet))
      lCombo->addItem(QLatin1String(i.Caption), QLatin1String(i.Value));
    connect(lCombo, &QComboBox::currentIndexChanged, this, [this, aField] { FieldChanged(aField); });
    c = lCombo;
    break;
  }
  case ifkDateTimeCreated:
  case ifkDate: {
    auto *lDate = new QDateTimeEdit(aParent);
    lDate->setDisplayFormat(f.Kind == ifkDate ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    lDate->setMinimumDateTime(kNoDate);
    // Shown in place of the lowest date, so that "no date" looks empty. It is a space because Qt
    // takes an empty text as having no special value.
    lDate->setSpecialValueText(QStringLiteral(" "));
    lDate->setCalendarPopup(true);
    connect(lDate, &QDateTimeEdit::dateTimeChanged, this, [this, aField] { FieldChanged(aField); });
    c = lDate;
    break;
  }
  default:
    if (f.MultiLine || f.Kind == ifkRepeatable) {
      QPlainTextEdit *m = NewMemo(aParent, f.MultiLine ? 3 : 2);
      connect(m, &QPlainTextEdit::textChanged, this, [this, aField] { FieldChanged(aField); });
      c = m;
    } else {
      auto *e = new QLineEdit(aParent);
      connect(e, &QLineEdit::textChanged, this, [this, aField] { FieldChanged(aField); });
      c = e;
    }
  }
  c->setObjectName(QLatin1String(f.ControlName));
  FieldControls[aField] = c;
  auto *lBox = new QCheckBox(aParent);
  lBox->setObjectName(QStringLiteral("CB") + QLatin1String(f.ControlName));
  FieldBoxes[aField] = lBox;
  return c;
}

QWidget *TFormIPTC::CreatePage(TIPTCFieldPage aPage)
{
  // Has no parent yet; the tab widget takes ownership when the page is added.
  auto *lPage = new QWidget;
  // Surroundings: plain rows, then groups of rows, the lists at the right.
  const QList<std::pair<const char *, QList<int32_t>>> kGroups = {
      {"", {22, 15}}, {"Location", {90, 95, 101, 103}}, {"Date and time", {55, 30}}};
  // The numbers here and in the table above are DataSet values and must occur in IPTCFields(),
  // since FieldOf's -1 would be used as an index. Conversely, each field that is not on the
  // description page must be listed in one of the tables, or its FieldControls entry stays null
  // while loops such as GUIValues visit every entry.
  const QList<std::pair<const char *, int32_t>> kLists = {{"Keywords", 25}, {"Supplemental categories", 20}};
  const QList<TIPTCField> &lFields = IPTCFields();
  const auto FieldOf = [&](int32_t aDataSet) {
    for (int i = 0; i < lFields.size(); ++i)
      if (lFields[i].DataSet == aDataSet)
        return i;
    return -1;
  };
  // Grid columns are label, multi-file box, control and, for dates, the "Today" button. The box
  // can be placed only after CreateFieldControl, which creates it.
  const auto AddRow = [&](QGridLayout *g, int aRow, int i, QWidget *aParent) {
    g->addWidget(new QLabel(QLatin1String(lFields[i].Label), aParent), aRow, 0, Qt::AlignTop);
    QWidget *c = CreateFieldControl(i, aParent);
    g->addWidget(FieldBoxes[i], aRow, 1, Qt::AlignTop);
    g->addWidget(c, aRow, 2);
    if (lFields[i].Kind == ifkDateTimeCreated || lFields[i].Kind == ifkDate) {
      auto *lToday = new QPushButton(QStringLiteral("Today"), aParent);
      lToday->setAutoDefault(false);
      auto *lDate = static_cast<QDateTimeEdit *>(c);
      const bool lTime = lFields[i].Kind == ifkDateTimeCreated;
      // The edit is the connection's context, so the lambda cannot outlive it. Setting the date
      // emits dateTimeChanged, so in multi-file mode the button ticks the field's box just as
      // typing does.
      connect(lToday, &QPushButton::clicked, lDate, [lDate, lTime] {
        const QDateTime lNow = QDateTime::currentDateTime();
        // The time is rebuilt without milliseconds, 14:05:09.731 becoming 14:05:09; a plain date
        // gets midnight.
        lDate->setDateTime(
            lTime ? QDateTime(lNow.date(), QTime(lNow.time().hour(), lNow.time().minute(), lNow.time().second()))
                  : QDateTime(lNow.date(), QTime(0, 0)));
      });
      g->addWidget(lToday, aRow, 3);
    }
  };
  if (aPage == ifpDescription) {
    auto *lGrid = new QGridLayout(lPage);
    int lRow = 0;
    for (int i = 0; i < lFields.size(); ++i)
      if (lFields[i].Page == ifpDescription)
        AddRow(lGrid, lRow++, i, lPage);
    lGrid->setColumnStretch(2, 1);
    return lPage;
  }
  // Rows and groups at the left, the two lists growing at the right.
  auto *lColumns = new QHBoxLayout(lPage);
  auto *lLeft = new QVBoxLayout;
  auto *lRight = new QVBoxLayout;
  lColumns->addLayout(lLeft, 3);
  lColumns->addLayout(lRight, 2);
  for (const auto &g : kGroups) {
    QWidget *lParent = lPage;
    // An empty title means no group box: those rows sit directly on the page.
    if (*g.first)
      lParent = new QGroupBox(QLatin1String(g.first), lPage);
    auto *lTarget = new QGridLayout;
    lTarget->setColumnStretch(2, 1);
    int lRow = 0;
    for (int32_t d : g.second)
      AddRow(lTarget, lRow++, FieldOf(d), lParent);
    if (*g.first) {
      lParent->setLayout(lTarget);
      lLeft->addWidget(lParent);
    } else {
      lLeft->addLayout(lTarget);
    }
  }
  lLeft->addStretch(1);
  for (const auto &l : kLists) {
    auto *lBox = new QGroupBox(QLatin1String(l.first), lPage);
    auto *lBoxLayout = new QHBoxLayout(lBox);
    const int i = FieldOf(l.second);
    QWidget *c = CreateFieldControl(i, lBox);
    // Turns the memo's fixed height into a minimum. The current height has to be read before the
    // maximum is lifted, and then the list can grow with the page.
    c->setMinimumSize(160, c->height());
    c->setMaximumHeight(QWIDGETSIZE_MAX);
    lBoxLayout->addWidget(FieldBoxes[i], 0, Qt::AlignTop);
    lBoxLayout->addWidget(c, 1);
    lRight->addWidget(lBox, 1);
  }
  return lPage;
}

QString TFormIPTC::FieldValue(int aField) const
{
  // The control's class decides how it is read, and whatever is not a memo, line edit or combo box
  // must be a QDateTimeEdit. An empty string stands for no value.
  QWidget *c = FieldControls[aField];
  if (auto *m = qobject_cast<QPlainTextEdit *>(c))
    return m->toPlainText();
  if (auto *e = qobject_cast<QLineEdit *>(c))
    return e->text();
  if (auto *b = qobject_cast<QComboBox *>(c))
    return b->currentData().toString();
  auto *d = static_cast<QDateTimeEdit *>(c);
  // The lowest date is the marker for an empty field, so 1900-01-01 at midnight cannot be told
  // from no date.
  if (d->dateTime() <= kNoDate)
    return QString();
  return IPTCFields()[aField].Kind == ifkDate ? d->date().toString(kDateFormat)
                                              : d->dateTime().toString(kDateTimeFormat);
}

void TFormIPTC::SetFieldValue(int aField, const QString &aValue)
{
  // Setting a value emits the control's change signal, so callers that fill the form hold
  // fSettingGUI to keep the boxes from being ticked.
  QWidget *c = FieldControls[aField];
  if (auto *m = qobject_cast<QPlainTextEdit *>(c))
    m->setPlainText(aValue);
  else if (auto *e = qobject_cast<QLineEdit *>(c))
    e->setText(aValue);
  else if (auto *b = qobject_cast<QComboBox *>(c))
    b->setCurrentIndex(std::max(0, b->findData(aValue)));
  else {
    const bool lDate = IPTCFields()[aField].Kind == ifkDate;
    const QDateTime t = lDate ? QDateTime(QDate::fromString(aValue, kDateFormat), QTime(0, 0))
                              : QDateTime::fromString(aValue, kDateTimeFormat);
    // Empty or unreadable text gives an invalid date and is shown as no date.
    static_cast<QDateTimeEdit *>(c)->setDateTime(t.isValid() ? t : kNoDate);
  }
}

void TFormIPTC::FieldChanged(int aField)
{
  // Only a change by the user in multi-file mode ticks the box; fills made by the code are kept
  // out by fSettingGUI.
  if (fMultiFileEdit && !fSettingGUI)
    FieldBoxes[aField]->setChecked(true);
}

void TFormIPTC::ShowCheckBoxes(bool aShow)
{
  for (QCheckBox *b : FieldBoxes)
    b->setVisible(aShow);
}

TIPTCFieldValues TFormIPTC::GUIValues() const
{
  TIPTCFieldValues lValues;
  for (int i = 0; i < FieldControls.size(); ++i)
    lValues.append(FieldValue(i));
  return lValues;
}

QList<bool> TFormIPTC::TickedFields() const
{
  QList<bool> lTicked;
  for (QCheckBox *b : FieldBoxes)
    lTicked.append(b->isChecked());
  return lTicked;
}

bool TFormIPTC::AnyTicked() const
{
  return TickedFields().contains(true);
}

void TFormIPTC::ClearForm()
{
  // Empties the controls, unticks the boxes and takes the result as the new starting point.
  // IPTCData keeps its content.
  TFlagGuard lSetting(fSettingGUI);
  for (int i = 0; i < FieldControls.size(); ++i) {
    SetFieldValue(i, QString());
    FieldBoxes[i]->setChecked(false);
  }
  fShownValues = GUIValues();
}

void TFormIPTC::LoadIPTCToGUI(TIPTCLoadOptions aOptions, bool aSetCheckboxes)
{
  {
    TFlagGuard lSetting(fSettingGUI);
    const QList<TIPTCField> &lFields = IPTCFields();
    for (int i = 0; i < lFields.size(); ++i) {
      const QString lValue = ReadIPTCField(IPTCData, lFields[i]);
      SetFieldValue(i, lValue);
      // Ticks are set only in multi-file mode and on request: for fields with a value or, with
      // IloClearCurrent, for all fields, so that empty ones are written too. Otherwise the box is
      // unticked.
      FieldBoxes[i]->setChecked(aSetCheckboxes && fMultiFileEdit
                                && (!lValue.isEmpty() || HasLoadOption(aOptions, IloClearCurrent)));
    }
    // Read back from the controls rather than kept from IPTCData, because a control may not
    // reproduce the stored text. A date it cannot parse reads as empty both now and at saving, so
    // it does not count as changed.
    fShownValues = GUIValues();
  }
  ShowCheckBoxes(fMultiFileEdit);
}

void TFormIPTC::WriteGUIToIPTC()
{
  // Compares each control with fShownValues and hands over which ones differ. If a title went from
  // "A" to "B" and nothing else was touched, only its flag is true. Afterwards the new values
  // become the basis for the next comparison.
  const TIPTCFieldValues lValues = GUIValues();
  QList<bool> lChanged;
  for (int i = 0; i < lValues.size(); ++i)
    lChanged.append(lValues[i] != fShownValues.value(i));
  WriteIPTCFields(IPTCData, lValues, &lChanged);
  fShownValues = lValues;
}

// ---- modes

void TFormIPTC::DisableIPTC(const QString &aCaption, const QString &aDescription)
{
  // Hiding the pages also blocks saving: EditPending and both save methods test for it.
  PageControl->setVisible(false);
  LabelFormCaption->setText(aCaption);
  LabelDescription->setText(aDescription);
  LabelFormCaption->setVisible(true);
  LabelDescription->setVisible(true);
  fUniqueIPTCID.clear();
}

void TFormIPTC::EnableIPTC()
{
  LabelFormCaption->clear();
  LabelDescription->clear();
  LabelFormCaption->setVisible(false);
  LabelDescription->setVisible(false);
  // Lifts the lock left by a read-only file, so a caller that wants the fields locked must call
  // SetReadOnly(true) afterwards.
  SetReadOnly(false);
  PageControl->setVisible(true);
}

void TFormIPTC::EditFileIPTC(const QString &aFileName)
{
  // Has to come first: it saves by the old name and mode, which the next lines overwrite.
  SaveIPTC(false);
  fFilesGiven = {aFileName};
  fMultiFileEdit = false;
  fFullFileName.clear();
  fImageFileNames.clear();
  ClearForm();
  ShowCheckBoxes(false);
  setWindowTitle(fOriginalCaption + QStringLiteral(" - ") + QFileInfo(aFileName).fileName());
  if (aFileName.trimmed().isEmpty())
    DisableIPTC(QStringLiteral("IPTC Error"), QStringLiteral("No file specified"));
  else if (!QFileInfo::exists(aFileName))
    DisableIPTC(QStringLiteral("IPTC Error"), QStringLiteral("File \"%1\" does not exist").arg(aFileName));
  else if (FileSupportsIPTC(aFileName)) {
    EnableIPTC();
    // A file this account may not write is shown as it is, and nothing is
    // saved to it: no name to save to.
    const bool lReadOnly = MetadataFileReadOnly(aFileName);
    // Set before loading because LoadFile reads from this name.
    fFullFileName = aFileName;
    try {
      LoadFile();
      if (lReadOnly) {
        // Without a name, SaveSingleFile, EditPending and ReloadCurrentIPTCData all leave the file
        // alone, while the loaded values stay visible.
        fFullFileName.clear();
        SetReadOnly(true);
        LabelDescription->setText(ReadOnlyShownNote(aFileName));
        LabelDescription->setVisible(true);
      }
    } catch (const std::exception &e) {
      // A file that could not be read must not be saved to, so its name is dropped as well.
      fFullFileName.clear();
      DisableIPTC(QStringLiteral("IPTC Error"), QString::fromUtf8(e.what()));
    }
  } else {
    DisableIPTC(QStringLiteral("IPTC not supported"), QStringLiteral("File is not a Jpeg file"));
  }
}

void TFormIPTC::SetReadOnly(bool aReadOnly)
{
  for (QWidget *c : FieldControls) {
    if (auto *m = qobject_cast<QPlainTextEdit *>(c))
      m->setReadOnly(aReadOnly);
    else if (auto *e = qobject_cast<QLineEdit *>(c))
      e->setReadOnly(aReadOnly);
    else if (auto *d = qobject_cast<QDateTimeEdit *>(c))
      d->setReadOnly(aReadOnly);
    else
      c->setEnabled(!aReadOnly);
  }
  if (ButtonTemplates)
    ButtonTemplates->setEnabled(!aReadOnly);
}

void TFormIPTC::LoadFile()
{
  // Exceptions from reading go to the caller. The ID taken at the end is the baseline against
  // which a later save decides whether anything changed.
  IPTCData.Clear();
  IPTCData.LoadFromGraphic(fFullFileName);
  LoadIPTCToGUI(0, true);
  fUniqueIPTCID = GetUniqueCCR_IPTC_ID(IPTCData);
}

void TFormIPTC::EditMultiFileIPTC(const QStringList &aImageFileNames)
{
  // Exactly one name takes the single-file path; an empty list continues below as a multi-file
  // edit.
  if (aImageFileNames.size() == 1) {
    EditFileIPTC(aImageFileNames.first());
    return;
  }
  SaveIPTC(false);
  fFilesGiven = aImageFileNames;
  DisableIPTC(QStringLiteral("Please wait..."), QStringLiteral("Reading IPTC information"));
  // Draws the waiting text at once, since the reading below keeps the event loop from painting it.
  repaint();
  // Switched only after SaveIPTC above, which chooses between the two save methods by this flag.
  fMultiFileEdit = true;
  fFullFileName.clear();
  ClearForm();
  try {
    const TEditableFiles lFiles = SelectEditableJpegFiles(aImageFileNames);
    fImageFileNames = lFiles.Files;
    if (!fImageFileNames.isEmpty())
      LoadIntersection();
    else
      DisableIPTC(QStringLiteral("IPTC not available"),
                  QStringLiteral("None of the files is a JPEG or TIFF file")
                      + (lFiles.ReadOnlyDropped ? QStringLiteral(" and some files are read-only") : QString()));
    setWindowTitle(MultiFileCaption(QStringLiteral("Multi Image IPTC Information - "), int(aImageFileNames.size()),
                                    int(fImageFileNames.size()), QStringLiteral(" image supports IPTC"),
                                    QStringLiteral(" images support IPTC")));
  } catch (const std::exception &e) {
    fImageFileNames.clear();
    DisableIPTC(QStringLiteral("IPTC Error"), QString::fromUtf8(e.what()));
  }
}

void TFormIPTC::LoadIntersection()
{
  // Leaves all boxes unticked: showing the shared values is not an edit, and nothing is pending
  // until the user changes or ticks a field.
  ClearForm();
  IPTCData = LoadIPTCIntersection(fImageFileNames);
  EnableIPTC();
  LoadIPTCToGUI(0, false);
}

void TFormIPTC::ReloadCurrentIPTCData()
{
  // Refills from the files without saving first. With no names, as for a read-only or unsupported
  // file, it does nothing.
  if (fMultiFileEdit && !fImageFileNames.isEmpty())
    LoadIntersection();
  else if (!fMultiFileEdit && !fFullFileName.isEmpty())
    LoadFile();
}

void TFormIPTC::Clear()
{
  // Needs the names and the mode that are reset below.
  SaveIPTC(false);
  fFilesGiven.clear();
  ClearForm();
  fFullFileName.clear();
  fImageFileNames.clear();
  fMultiFileEdit = false;
  ShowCheckBoxes(false);
  setWindowTitle(fOriginalCaption);
}

// ---- saving

bool TFormIPTC::EditPending() const
{
  // isHidden is true only after an explicit hide, so a window that is not on screen can still
  // report a pending edit.
  if (PageControl->isHidden())
    return false;
  // With several files the ticks decide, not the values: a ticked field left as it was is still to
  // be written.
  if (fMultiFileEdit)
    return !fImageFileNames.isEmpty() && AnyTicked();
  if (fFullFileName.isEmpty())
    return false;
  // Typed since the fields were filled, or taken in by a save that was
  // cancelled.
  return GUIValues() != fShownValues || GetUniqueCCR_IPTC_ID(IPTCData) != fUniqueIPTCID;
}

bool TFormIPTC::SaveIPTC(bool aAllowCancel)
{
  // A save asked for while this one asks (its box runs the event loop) is
  // this one: the edit is asked about once, and the answer decides.
  if (fSaving)
    return true;
  TFlagGuard lSaving(fSaving);
  return fMultiFileEdit ? SaveMultiFile(aAllowCancel) : SaveSingleFile(aAllowCancel);
}

bool TFormIPTC::SaveSingleFile(bool aAllowCancel)
{
  if (fFullFileName.isEmpty())
    return true;
  // If the file has gone, there is nothing to write to and the typed values are dropped without a
  // question.
  if (!QFileInfo::exists(fFullFileName)) {
    ClearForm();
    return true;
  }
  if (PageControl->isHidden())
    return true;
  try {
    // The controls must reach IPTCData before the ID is taken. If the ID then equals the baseline,
    // for instance after typing and undoing, nothing is asked or written.
    WriteGUIToIPTC();
    const QString lID = GetUniqueCCR_IPTC_ID(IPTCData);
    if (lID == fUniqueIPTCID)
      return true;
    if (Settings.IPTCConfirmSaving) {
      const int lAnswer = AskSave(QStringLiteral("Save IPTC changes to \"%1\"?").arg(fFullFileName), aAllowCancel);
      // IPTCData already holds the edit, but the baseline ID is still the old one. If loading gave
      // ID A and the edit gives B, B differs from A on the next call and the question comes again.
      if (lAnswer == mrCancel)
        return false;
      if (lAnswer != mrYes) {
        // Reads the file again to discard the values that WriteGUIToIPTC has put into IPTCData.
        LoadFile();
        return true;
      }
    }
    SaveIPTCData(IPTCData, fFullFileName);
    // Moved on only once the file is written.
    fUniqueIPTCID = lID;
  } catch (const std::exception &e) {
    KelnoDialog(QStringLiteral("Unable to save IPTC information to %1.\n\n").arg(fFullFileName)
                    + QString::fromUtf8(e.what()),
                mtError, MsgDlgButtons({mbOK}));
    fUniqueIPTCID = GetUniqueCCR_IPTC_ID(IPTCData);
  }
  AfterSave();
  return true;
}

bool TFormIPTC::SaveMultiFile(bool aAllowCancel)
{
  // Unlike the single-file save, this does not go through IPTCData: the control values and ticks
  // are passed straight to SaveTickedIPTCFields.
  if (PageControl->isHidden() || !AnyTicked() || fImageFileNames.isEmpty())
    return true;
  if (Settings.IPTCConfirmSaving) {
    const int lAnswer =
        AskSave(QStringLiteral("Save IPTC changes to selected %1 images?").arg(fImageFileNames.size()), aAllowCancel);
    if (lAnswer == mrCancel)
      return false;
    if (lAnswer != mrYes) {
      // Brings back the shared values and unticks the boxes, so the declined edit is no longer
      // pending.
      LoadIntersection();
      return true;
    }
  }
  try {
    // Lives only inside the try block, so when saving fails the progress is destroyed before the
    // error message is shown.
    std::unique_ptr<TDBProgress> lProgress = ShowDBProgress(QStringLiteral("Updating Image IPTC Information"),
                                                            QStringLiteral("Preparing image IPTC update"), false, 1);
    SaveTickedIPTCFields(*lProgress, fImageFileNames, GUIValues(), TickedFields());
    // Unticking the boxes ends the edit. If the save throws, this is skipped, and the values and
    // ticks stay pending.
    ClearForm();
    fUniqueIPTCID = GetUniqueCCR_IPTC_ID(IPTCData);
    lProgress->SetPosition(100);
  } catch (const std::exception &e) {
    KelnoDialog(QStringLiteral("Unable to save IPTC information to files.\n\n") + QString::fromUtf8(e.what()), mtError,
                MsgDlgButtons({mbOK}));
  }
  AfterSave();
  return true;
}

// Asks for the refresh only when the data module reports that IPTC is in use.
void TFormIPTC::AfterSave()
{
  // After the event that asked for the save: the folder is read again
  // while nothing else is half way through a selection change.
  if (DataModIE && DataModIE->IPTCUsed())
    QMetaObject::invokeMethod(
        fExplorer,
        [e = QPointer<TFormImageExplorer>(fExplorer)] {
          // The explorer is both the call's context and a guarded pointer, so nothing is refreshed
          // if it is destroyed before the queued call runs.
          RunGuarded([&] {
            if (e)
              e->RefreshView();
          });
        },
        Qt::QueuedConnection);
}

// ---- activation and templates

void TFormIPTC::changeEvent(QEvent *aEvent)
{
  TMetadataWindow::changeEvent(aEvent);
  // Goes on only when the window has just become active and was shown before; losing activation
  // also sends this event.
  if (aEvent->type() != QEvent::ActivationChange || !isActiveWindow() || !fFormShown)
    return;
  // A title save may have written into the pictures' IPTC.
  RunGuarded([this] {
    // Reloads only if titles were really saved; otherwise the fields and anything typed in them
    // stay.
    if (DataModIE && DataModIE->IPTCUsed() && fExplorer->ImageInfo->SaveTitleChanges())
      ReloadCurrentIPTCData();
  });
}

void TFormIPTC::ShowTemplates()
{
  // The new window is not stored here: its constructor has to set FormIPTCTemplates, which is used
  // right below.
  if (!FormIPTCTemplates)
    new TFormIPTCTemplates(this);
  FormIPTCTemplates->show();
  FormIPTCTemplates->raise();
}

void TFormIPTC::FilesRenamed(const QHash<QString, QString> &aNewNames)
{
  // Updates the names first, so the title is built from the new one. In multi-file mode
  // fFullFileName is empty and the title, which shows only counts, stays.
  FollowFilesGiven(aNewNames);
  if (FollowNames(aNewNames, fFullFileName, fImageFileNames) && !fFullFileName.isEmpty())
    setWindowTitle(fOriginalCaption + QStringLiteral(" - ") + QFileInfo(fFullFileName).fileName());
}
