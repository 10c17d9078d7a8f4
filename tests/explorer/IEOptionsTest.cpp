// The explorer options dialog: its lists and sort menus, the checks before
// OK, what storing the options sets off, and the auto-rotate warning on a
// real image database and thumbnail cache.

#include "ExplorerWindowFixture.h"
#include "core/KelnoDigestZip.h"
#include "core/KelnoIO.h"
#include "core/OptionTable.h"
#include "core/ProgramOptions.h"
#include "database/ThumbnailCache.h"
#include "explorer/FrmIEOptions.h"
#include "explorer/IEOptionsRules.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using K = TKelnoSettings;

// Editors are looked up by caption, so this has to match the text in the dialog's control table
// exactly.
const char kAutoRotate[] = "Auto-rotate using EXIF orientation field (Recommended)";
const char kAutoRotateWarning[] =
    "If you change this option all rotation information of files containing EXIF information will be reset. Proceed?";

// Drives the dialog through captions and menu texts instead of member names, so renaming a control
// breaks these tests at the lookup. Several tests change the program-wide Settings, which the
// dialog reads when it is constructed; a test therefore sets them first and constructs the dialog
// afterwards.
class IEOptions : public ExplorerWindow {
protected:
  // Gives null, after recording a failure, both when the caption is unknown and when its editor is
  // of another widget type. EXPECT does not end the test, so callers that go on to use several
  // editors ASSERT on the pointers first.
  template <class T> static T *Find(TFormIEOptions &aDialog, const char *aCaption)
  {
    auto *w = qobject_cast<T *>(aDialog.Editor(QLatin1String(aCaption)));
    EXPECT_TRUE(w) << aCaption;
    return w;
  }
  // Triggers the first action whose text matches exactly, which runs the same handlers as a user's
  // click. Submenus are not searched.
  static void Choose(QMenu *aMenu, const char *aCaption)
  {
    for (QAction *a : aMenu->actions())
      if (a->text() == QLatin1String(aCaption)) {
        a->trigger();
        return;
      }
    ADD_FAILURE() << "no menu item " << aCaption;
  }
  // Gives the text of the first checked action, or an empty string if none is checked.
  static QString Checked(QMenu *aMenu)
  {
    for (QAction *a : aMenu->actions())
      if (a->isChecked())
        return a->text();
    return {};
  }
  // The explorer's options command, with aScript working the dialog while it runs.
  static void RunOptionsCommand(QWidget *aSender, bool aShowToolsTab,
                                const std::function<void(TFormIEOptions &)> &aScript)
  {
    // The timer is queued before the command and fires once the dialog's own event loop runs. The
    // lambda captures by reference, so it has to run before this function returns.
    QTimer::singleShot(0, [&] {
      TFormIEOptions *d = nullptr;
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *o = qobject_cast<TFormIEOptions *>(w); o && o->isVisible())
          d = o;
      // ASSERT leaves only this lambda, not the calling test.
      ASSERT_TRUE(d) << "the dialog is not shown";
      aScript(*d);
      // A script that leaves early, for example through a failed ASSERT, would keep the dialog
      // open and the command below would never return. Rejecting it here ends the loop.
      if (d->isVisible())
        d->reject();
    });
    ShowOptionsWindow(aSender, aShowToolsTab);
  }
  // A picture file whose EXIF orientation turns it by 90 degrees.
  QString OrientedJpeg(const QString &aName) const
  {
    // The length is passed explicitly because the data contains zero bytes, at which the
    // constructor without a length would stop.
    const QByteArray lTiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
    const QByteArray lApp1 = QByteArray("Exif\0\0", 6) + lTiff;
    // The segment length counts its own two bytes: 6 + 26 = 32 bytes of content give 34. The high
    // byte is fixed at zero, so the content has to stay small enough for the sum to fit in the low
    // byte.
    return fTemp.Write(aName, QByteArray("\xFF\xD8\xFF\xE1", 4) + char(0) + char(lApp1.size() + 2) + lApp1
                                  + QByteArray("\xFF\xD9", 2));
  }
};

// Each case runs the full round: store a value, open the dialog, compare the row shown, choose
// another row, press OK and compare what was stored.
TEST_F(IEOptions, ListsShowTheirSettingAndOKStoresTheRowChosen)
{
  // The accessors are lambdas without captures, so they fit plain function pointers, and they pass
  // each enum as an int32_t so that one table can serve settings of different types. Changing
  // where titles or links are stored asks for a refresh; the double click action and the email
  // method do not.
  struct {
    const char *Caption;
    void (*Set)(K &, int32_t);
    int32_t (*Get)(const K &);
    int32_t Stored;
    int ShownRow;
    const char *ShownText;
    int ChosenRow;
    int32_t Expected;
    bool Refresh;
  } const kCases[] = {
      {"Double click action:", [](K &s, int32_t v) { s.ImageDefaultAction = TImageDefaultAction(v); },
       [](const K &s) { return int32_t(s.ImageDefaultAction); }, daWindowsOpen, 2, "Open with default program", 0,
       daExternalEditor, false},
      {"Double click action:", [](K &s, int32_t v) { s.ImageDefaultAction = TImageDefaultAction(v); },
       [](const K &s) { return int32_t(s.ImageDefaultAction); }, daExternalEditor, 0, "Edit with external editor", 1,
       daViewFullScreen, false},
      {"Store Title 1 in:", [](K &s, int32_t v) { s.Title1Storage = TTitleStorage(v); },
       [](const K &s) { return int32_t(s.Title1Storage); }, tsKelnoDatabase, 0, "Kelno database", 1, tsIPTCCaption,
       true},
      {"Store Title 2 in:", [](K &s, int32_t v) { s.Title2Storage = TTitleStorage(v); },
       [](const K &s) { return int32_t(s.Title2Storage); }, tsIPTCHeadline, 1, "Image file (IPTC Headline field)", 0,
       tsKelnoDatabase, true},
      {"Store Link in:", [](K &s, int32_t v) { s.LinkStorage = TTitleStorage(v); },
       [](const K &s) { return int32_t(s.LinkStorage); }, tsIPTCSource, 1, "Image file (IPTC Source field)", 0,
       tsKelnoDatabase, true},
      {"Email method:", [](K &s, int32_t v) { s.EmailSendMethod = TEmailSendMethod(v); },
       [](const K &s) { return int32_t(s.EmailSendMethod); }, esmMAPISend, 1,
       "Default desktop email program, Compose in Kelno", 0, esmMAPI, false},
      // A stored value outside the list shows the first item.
      {"Email method:", [](K &s, int32_t v) { s.EmailSendMethod = TEmailSendMethod(v); },
       [](const K &s) { return int32_t(s.EmailSendMethod); }, 7, 0, "Default desktop email program", 1, esmMAPISend,
       false},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(std::string(c.Caption) + " " + std::to_string(c.Stored));
    // Settings are not reset between cases, so every case first sets the value it depends on.
    c.Set(Settings, c.Stored);
    TFormIEOptions d(nullptr);
    auto *lList = Find<QComboBox>(d, c.Caption);
    ASSERT_TRUE(lList);
    EXPECT_EQ(lList->currentIndex(), c.ShownRow);
    EXPECT_EQ(lList->currentText(), QLatin1String(c.ShownText));
    // The email cases choose rows 0 and 1, neither of which is SMTP, so the server checks do not
    // hold up OK.
    lList->setCurrentIndex(c.ChosenRow);
    EXPECT_EQ(c.Get(Settings), c.Stored) << "nothing is stored before OK";
    d.ButtonOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(c.Get(Settings), c.Expected);
    EXPECT_EQ(d.RefreshImageExplorer, c.Refresh);
  }
}

// The Cancel round comes first and goes through all the same changes. The OK round then opens with
// the original texts again, which shows that Cancel stored nothing.
TEST_F(IEOptions, SortMenusPickFieldsAndOnlyOKStoresTheSorts)
{
  Settings.ImageDefaultSort = {istEXIF, true, QStringLiteral("Exif.Image.Model")};
  Settings.FoldersDefaultSortType = fstDate;
  Settings.FoldersDefaultSortReversed = false;
  for (const bool lOK : {false, true}) {
    SCOPED_TRACE(lOK ? "OK" : "Cancel");
    TFormIEOptions d(nullptr);
    EXPECT_EQ(d.ButtonImagesSort->text(), QStringLiteral("by EXIF->Exif.Image.Model"));
    EXPECT_EQ(Checked(d.MenuImagesSort), QStringLiteral("by EXIF"));
    EXPECT_EQ(d.ButtonFoldersSort->text(), QStringLiteral("by Date"));
    // Collects the field name handed to the picker at each call. Four steps give three entries,
    // because sorting by image age needs no field and does not ask.
    QStringList lPickerStarts;
    struct {
      const char *Item;
      const char *Picked; // null: the picker is cancelled
      const char *Shown;
    } const kSteps[] = {
        {"by EXIF", "Exif.Photo.FNumber", "by EXIF->Exif.Photo.FNumber"},
        {"by IPTC", nullptr, "by IPTC"},
        {"by EXIF", "Exif.Photo.ISOSpeedRatings", "by EXIF->Exif.Photo.ISOSpeedRatings"},
        {"by Image Age", nullptr, "by Image Age"},
    };
    for (const auto &s : kSteps) {
      // Takes the place of the real field dialog. The string is both input and output: it arrives
      // holding the current field and leaves with the picked one, and returning false means
      // cancelled. It is set anew in each step because it refers to that step's row.
      d.FieldPicker = [&](TImagesSortType, QString &aField) {
        lPickerStarts << aField;
        if (s.Picked)
          aField = QLatin1String(s.Picked);
        return s.Picked != nullptr;
      };
      Choose(d.MenuImagesSort, s.Item);
      EXPECT_EQ(d.ButtonImagesSort->text(), QLatin1String(s.Shown)) << s.Item;
      // A cancelled picker still leaves the new sort type checked, only without a field: "by IPTC"
      // is shown with no arrow behind it.
      EXPECT_EQ(Checked(d.MenuImagesSort), QLatin1String(s.Item));
    }
    // The picker starts at the field kept; a cancelled one leaves none.
    EXPECT_EQ(lPickerStarts,
              (QStringList{QStringLiteral("Exif.Image.Model"), QStringLiteral("Exif.Photo.FNumber"), QString()}));
    // The button toggles. The images sort starts reversed and ends unreversed; the folders sort
    // goes the other way.
    d.ButtonImagesSortReversed->click();
    Choose(d.MenuFoldersSort, "by Folder Title");
    EXPECT_EQ(d.ButtonFoldersSort->text(), QStringLiteral("by Folder Title"));
    d.ButtonFoldersSortReversed->click();
    (lOK ? d.ButtonOK : d.ButtonCancel)->click();
  }
  // The field is empty although the step before picked one, since choosing a sort without a field
  // drops it.
  EXPECT_EQ(Settings.ImageDefaultSort, (TImageSortInfo{istImageAge, false, QString()}));
  EXPECT_EQ(Settings.FoldersDefaultSortType, fstFolderTitle);
  EXPECT_TRUE(Settings.FoldersDefaultSortReversed);
}

// Calls the storing step directly, without a dialog: it copies the edited settings over the
// current ones and reports which follow-up work the differences call for.
TEST_F(IEOptions, StoringSaysWhatTheChangesSetOff)
{
  // Snapshots go stale when their size changes but not when the timeout does. Auto-rotate is the
  // one row that both refreshes and reports a rotation change. The storage rows count as changes
  // only as long as Settings does not already hold tsKelnoDatabase.
  struct {
    const char *What;
    void (*Change)(K &);
    bool Refresh, Snapshots, AutoRotate;
  } const kCases[] = {
      {"nothing", [](K &) {}, false, false, false},
      {"Title 2 storage", [](K &s) { s.Title2Storage = tsKelnoDatabase; }, true, false, false},
      {"link storage", [](K &s) { s.LinkStorage = tsKelnoDatabase; }, true, false, false},
      {"e-mail method", [](K &s) { s.EmailSendMethod = esmSMTP; }, false, false, false},
      {"SMTP server", [](K &s) { s.SMTPServerName = QStringLiteral("mail.example.org"); }, false, false, false},
      {"movies", [](K &s) { s.ShowMovies = !s.ShowMovies; }, true, false, false},
      {"web pages", [](K &s) { s.ShowHTMLImages = !s.ShowHTMLImages; }, true, false, false},
      {"hints", [](K &s) { s.ShowImageHints = !s.ShowImageHints; }, false, false, false},
      {"snapshot width", [](K &s) { s.HTMLImageWidth += 50; }, false, true, false},
      {"snapshot maximum height", [](K &s) { s.HTMLImageMaxHeight += 100; }, false, true, false},
      {"snapshot timeout", [](K &s) { s.HTMLImageTimeout += 1; }, false, false, false},
      {"auto-rotate", [](K &s) { s.EXIFAutoRotate = !s.EXIFAutoRotate; }, true, false, true},
      {"minimum above maximum",
       [](K &s) {
         s.HTMLImageMinHeight = 800;
         s.HTMLImageMaxHeight = 600;
       },
       false, true, false},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.What);
    // Works on copies, so the program-wide Settings stay as they are and each case starts from the
    // same values.
    K lSettings = Settings;
    // Fixed heights make the cases independent of the defaults: raising the maximum by 100 gives
    // 1100 and leaves the minimum of 600 below it.
    lSettings.HTMLImageMinHeight = 600;
    lSettings.HTMLImageMaxHeight = 1000;
    K lEdited = lSettings;
    c.Change(lEdited);
    const TIEOptionsOutcome o = StoreIEOptions(lEdited, lSettings);
    EXPECT_EQ(o.RefreshImageExplorer, c.Refresh);
    EXPECT_EQ(o.WebSnapshotsStale, c.Snapshots);
    EXPECT_EQ(o.AutoRotateChanged, c.AutoRotate);
    // Storing lowers a minimum above the maximum to that maximum, so the expected values get the
    // same treatment: 800 and 600 become 600 and 600. For the other cases this changes nothing.
    lEdited.HTMLImageMinHeight = std::min(lEdited.HTMLImageMinHeight, lEdited.HTMLImageMaxHeight);
    // Walks the dialog's whole control table, so a control added later is compared as well. Rows
    // without a getter have no single value to compare and are skipped.
    for (const TIEOptionsControl &r : IEOptionsControls())
      if (r.Get) {
        EXPECT_EQ(r.Get(lSettings), r.Get(lEdited)) << r.Caption;
      }
  }
  // The loop above works out its expected minimum itself; here the result is pinned to plain
  // numbers.
  K lSettings = Settings, lEdited = Settings;
  lEdited.HTMLImageMinHeight = 800;
  lEdited.HTMLImageMaxHeight = 600;
  StoreIEOptions(lEdited, lSettings);
  EXPECT_EQ(lSettings.HTMLImageMinHeight, 600);
  EXPECT_EQ(lSettings.HTMLImageMaxHeight, 600);
}

// A value can be a valid member of its enum and still be invalid here: tsIPTCHeadline belongs to
// Title 2 and has no row in the Title 1 list.
TEST_F(IEOptions, SettingsNoListOrMenuHoldsAreInternalErrors)
{
  // An empty error means the settings are accepted. The texts are compared exactly, including the
  // double space in some of them. An unknown email method is no error, since its list falls back
  // to the first item.
  struct {
    void (*Change)(K &);
    const char *Error;
  } const kCases[] = {
      {[](K &) {}, ""},
      {[](K &s) { s.Title1Storage = tsIPTCHeadline; }, "Invalid Title1Storage type in  TFormIEOptions.SetGui."},
      {[](K &s) { s.Title2Storage = tsIPTCSource; }, "Invalid Title2Storage type in  TFormIEOptions.SetGui."},
      {[](K &s) { s.LinkStorage = tsIPTCCaption; }, "Invalid LinkStorage type in  TFormIEOptions.SetGui."},
      {[](K &s) { s.ImageDefaultSort.SortType = istWeDoNotUseThisOne; },
       "Unknown ImageDefaultSort.SortType in TFormIEOptions.SetGui."},
      {[](K &s) { s.FoldersDefaultSortType = TFoldersSortType(9); },
       "Unknown FoldersDefaultSortType.SortType in TFormIEOptions.SetGui."},
      {[](K &s) { s.EmailSendMethod = TEmailSendMethod(9); }, ""},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Error);
    // Starts each case from the same settings, so that only one of them is wrong and the message
    // cannot come from an earlier case.
    Settings = fSaved;
    c.Change(Settings);
    EXPECT_EQ(IEOptionsInvalidSetting(Settings), QLatin1String(c.Error));
    if (*c.Error) {
      // The check runs while the dialog is being constructed, so no half-filled dialog ever
      // appears.
      EXPECT_THROW(TFormIEOptions(nullptr), std::logic_error);
    }
  }
}

// A hand-edited settings file: each value the dialog edits is read as the
// dialog shows it. A choice the dialog has no item for takes the first item,
// or, where the dialog names what is unknown, the default, with that name
// logged once; the dialog then opens and can mend it.
TEST_F(IEOptions, ValuesReadFromTheSettingsFileAreHeldToWhatTheDialogShows)
{
  // One value written to the settings file and what has to come of it: Value goes into the file,
  // Read is expected in Settings after loading, and Now fetches it from there.
  struct TStored {
    QString Key, Name;
    int32_t Value, Read;
    const char *Logged; // null: nothing
    std::function<int32_t()> Now;
  };
  std::vector<TStored> lStored;
  int lRowCount = 0;
  const TOptionRow<K> *lRows = ProgramOptionRows(lRowCount);
  // Builds the cases from the dialog's own table, so a new spin box or list is covered without a
  // change here. The lambda lNow keeps a reference to c beyond this loop, so the table has to
  // outlive it.
  for (const TIEOptionsControl &c : IEOptionsControls()) {
    if (c.Kind != ockSpin && c.Kind != ockList)
      continue;
    // The dialog's table and the options file's table are joined by their getter: two rows belong
    // together when they hold the same function pointer. A control whose getter differs from the
    // stored option's is reported as stored nowhere.
    const TOptionRow<K> *lRow =
        std::find_if(lRows, lRows + lRowCount, [&c](const TOptionRow<K> &r) { return r.Get == c.Get; });
    // Has to stop the test, because the end pointer must not be dereferenced below.
    ASSERT_NE(lRow, lRows + lRowCount) << c.Caption << " is stored nowhere";
    const TOptionRow<K> &r = *lRow;
    const auto lNow = [&c] { return c.Get(Settings).toInt(); };
    const QString lKey = QLatin1String(r.Key), lName = QLatin1String(r.Name);
    if (c.Kind == ockSpin) {
      // The snapshot's minimum height is held to its maximum too, which the
      // file leaves at its default.
      const int32_t lHigh =
          lName == QLatin1String("HTMLImageMinHeight") ? std::min(c.Max, K().HTMLImageMaxHeight) : c.Max;
      // Numbers out of range are pulled to the nearest limit without a log entry: five below the
      // minimum reads as the minimum, and far above the maximum reads as the upper limit.
      lStored.push_back({lKey, lName, c.Min - 5, c.Min, nullptr, lNow});
      lStored.push_back({lKey, lName, c.Max + 999999, lHigh, nullptr, lNow});
    } else {
      // This relies on 99 being no item of any list. A list with an error text falls back to the
      // option's default and logs that text; one without takes its first item silently.
      lStored.push_back(
          {lKey, lName, 99, c.InvalidError ? r.Default.toInt() : c.Items.front().Value, c.InvalidError, lNow});
    }
  }
  // The two sorts are chosen from menus, not from list controls, so the loop above does not reach
  // them and they are added by hand.
  lStored.push_back({"Image Explorer", "ImageDefaultSort.SortType", 99, istName,
                     "Unknown ImageDefaultSort.SortType in TFormIEOptions.SetGui.",
                     [] { return int32_t(Settings.ImageDefaultSort.SortType); }});
  lStored.push_back({"Image Explorer", "FoldersDefaultSortType", istCustom - 1, fstName,
                     "Unknown FoldersDefaultSortType.SortType in TFormIEOptions.SetGui.",
                     [] { return int32_t(Settings.FoldersDefaultSortType); }});
  for (const TStored &v : lStored) {
    SCOPED_TRACE(v.Name.toStdString() + " = " + std::to_string(v.Value));
    Settings = fSaved;
    // Without the old log, the count below covers this load alone; without the old options file,
    // every setting but the one written is read as its default.
    QFile::remove(LogFileName());
    QFile::remove(TSettingsStore::DefaultFileName());
    {
      // The block ends the store's life before loading starts, so the loaders read the file and do
      // not compete with an open store.
      TSettingsStore lStore;
      lStore.WriteInteger(v.Key, v.Name, v.Value);
      lStore.Flush();
    }
    // The edited options are spread over several groups, so all four loaders run. An invalid value
    // must still be logged only once across them.
    LoadGUIOptions();
    LoadImageExplorerOptions();
    LoadImageDBOptions();
    LoadEnvironmentOptions();
    EXPECT_EQ(v.Now(), v.Read);
    const QString lLog = QFile::exists(LogFileName()) ? QString::fromUtf8(TTempFolder::Read(LogFileName())) : QString();
    // With no message expected, the search is for the dialog's class name, which occurs in each of
    // the error texts, so any such entry would count.
    EXPECT_EQ(lLog.count(QLatin1String(v.Logged ? v.Logged : "TFormIEOptions")), v.Logged ? 1 : 0)
        << lLog.toStdString();
    // The constructor throws for a bad value held in memory, as the test before shows, so getting
    // through here means loading has already replaced it.
    EXPECT_NO_THROW(TFormIEOptions(nullptr));
  }
}

// One dialog lives through the whole test, first switching the visible fields, then failing the
// checks on OK, and finally being accepted. The steps build on each other and cannot be reordered.
TEST_F(IEOptions, EmailPageShowsWhatTheMethodNeedsAndOKChecksTheServer)
{
  Settings.EmailSendMethod = esmMAPI;
  Settings.SMTPRequireAuthentication = false;
  Settings.SMTPServerName.clear();
  Settings.SMTPFromEmail.clear();
  TFormIEOptions d(nullptr, opEmail);
  // The page constants double as tab indexes, so their order has to follow that of the tabs.
  EXPECT_EQ(d.PageControl->currentIndex(), int(opEmail));
  auto *lServer = Find<QLineEdit>(d, "SMTP server name:");
  auto *lFrom = Find<QLineEdit>(d, "Your email address:");
  auto *lAccount = Find<QLineEdit>(d, "Account name:");
  auto *lPassword = Find<QLineEdit>(d, "Password:");
  auto *lMethod = Find<QComboBox>(d, "Email method:");
  auto *lAuthentication = Find<QCheckBox>(d, "My server requires authentication");
  ASSERT_TRUE(lServer && lFrom && lAccount && lPassword && lMethod && lAuthentication);
  EXPECT_EQ(lPassword->echoMode(), QLineEdit::Password);
  // The account fields need both SMTP and the authentication box. The last step shows them at once
  // because the box keeps its tick while another method is selected.
  struct {
    const char *What;
    std::function<void()> Do;
    bool ServerShown, AccountShown;
  } const kSteps[] = {
      {"no SMTP", [] {}, false, false},
      {"SMTP", [&] { lMethod->setCurrentIndex(2); }, true, false},
      {"authentication", [&] { lAuthentication->setChecked(true); }, true, true},
      {"back to the desktop's program", [&] { lMethod->setCurrentIndex(0); }, false, false},
      {"SMTP again", [&] { lMethod->setCurrentIndex(2); }, true, true},
  };
  for (const auto &s : kSteps) {
    SCOPED_TRACE(s.What);
    s.Do();
    // This dialog is never shown, so isVisible would be false throughout. isVisibleTo asks whether
    // the field would appear if the dialog did, which also needs the email page to be the current
    // tab.
    EXPECT_EQ(lServer->isVisibleTo(&d), s.ServerShown);
    EXPECT_EQ(lFrom->isVisibleTo(&d), s.ServerShown);
    EXPECT_EQ(lAccount->isVisibleTo(&d), s.AccountShown);
    EXPECT_EQ(lPassword->isVisibleTo(&d), s.AccountShown);
  }

  // Each missing part keeps the dialog open and stores nothing.
  struct {
    // A server name made only of spaces counts as missing. In each row one part is missing, so
    // each gives exactly one warning.
    const char *Server, *From, *Warning;
  } const kChecks[] = {
      {"", "me@example.org", "Please specify a valid SMTP server name."},
      {"  ", "me@example.org", "Please specify a valid SMTP server name."},
      {"mail.example.org", "", "Please specify a valid email address."},
  };
  for (const auto &c : kChecks) {
    SCOPED_TRACE(c.Warning);
    lServer->setText(QLatin1String(c.Server));
    lFrom->setText(QLatin1String(c.From));
    fDialogs.Asked.clear();
    // The answer has to be queued before the click, since the warning is answered during it.
    fDialogs.Push(mrOk);
    d.ButtonOK->click();
    // ASSERT, because the next line reads the first entry.
    ASSERT_EQ(fDialogs.Asked.size(), 1u);
    EXPECT_EQ(fDialogs.Asked[0].Msg, QLatin1String(c.Warning));
    EXPECT_NE(d.result(), QDialog::Accepted);
    // The list shows SMTP by now, yet the old method is still stored: the checks come before any
    // storing.
    EXPECT_EQ(Settings.EmailSendMethod, esmMAPI);
  }

  // The password is stored scrambled, in memory and in the options file.
  const QString lSecret = QStringLiteral("pa$$ wörd;1");
  // The server name is still the one from the last check above; only the address was left empty
  // there.
  lFrom->setText(QStringLiteral("me@example.org"));
  lAccount->setText(QStringLiteral("me"));
  lPassword->setText(lSecret);
  d.ButtonOK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(Settings.EmailSendMethod, esmSMTP);
  EXPECT_EQ(Settings.SMTPServerName, QStringLiteral("mail.example.org"));
  EXPECT_TRUE(Settings.SMTPRequireAuthentication);
  EXPECT_NE(Settings.SMTPPassword, lSecret);
  EXPECT_EQ(K8DecodeString(Settings.SMTPPassword), lSecret);
  // Read without any call to save, so OK itself has to have written the file.
  const QByteArray lStored = TTempFolder::Read(TSettingsStore::DefaultFileName());
  EXPECT_TRUE(lStored.contains("mail.example.org")) << "the options are saved";
  // Looks for the letters both as they are and percent-encoded, since the file may escape
  // characters outside ASCII.
  EXPECT_FALSE(lStored.contains("wörd") || lStored.contains("w%C3%B6rd")) << "the password is saved scrambled";
  // A new dialog starts from the stored, scrambled text and has to show the password decoded;
  // otherwise a second OK would scramble it twice.
  TFormIEOptions lAgain(nullptr, opEmail);
  EXPECT_EQ(Find<QLineEdit>(lAgain, "Password:")->text(), lSecret);
}

TEST_F(IEOptions, EXIFBoxesFollowAutoRotate)
{
  Settings.EXIFAutoRotate = true;
  Settings.EXIFSaveOrientationOnRotate = false;
  TFormIEOptions d(nullptr);
  auto *lAutoRotate = Find<QCheckBox>(d, kAutoRotate);
  auto *lSave = Find<QCheckBox>(d, "Update EXIF orientation field when rotating");
  auto *lConfirm = Find<QCheckBox>(d, "Confirm saving EXIF information");
  auto *lModified = Find<QCheckBox>(d, "Update file modification time when saving the EXIF information");
  ASSERT_TRUE(lAutoRotate && lSave && lConfirm && lModified);
  // Saving the orientation depends on auto-rotate, and the other two boxes depend on both. In the
  // last step the save box was ticked earlier, but with auto-rotate off that no longer counts.
  struct {
    const char *What;
    std::function<void()> Do;
    bool SaveEnabled, OthersEnabled;
  } const kSteps[] = {
      {"auto-rotate alone", [] {}, true, false},
      {"and the orientation saved", [&] { lSave->setChecked(true); }, true, true},
      {"auto-rotate off",
       [&] {
         // The warning appears as soon as the box changes, not on OK, so its answer has to be
         // waiting before setChecked.
         fDialogs.Push(mrOk);
         lAutoRotate->setChecked(false);
       },
       false, false},
  };
  for (const auto &s : kSteps) {
    SCOPED_TRACE(s.What);
    s.Do();
    EXPECT_EQ(lSave->isEnabled(), s.SaveEnabled);
    EXPECT_EQ(lConfirm->isEnabled(), s.OthersEnabled);
    EXPECT_EQ(lModified->isEnabled(), s.OthersEnabled);
  }
}

TEST_F(IEOptions, AutoRotateCancelResetsNothingAndOKResetsRotationsAndTheCache)
{
  TFormImageExplorer &e = Open();
  Show(Folder(QStringLiteral("pics"), 2));
  ASSERT_TRUE(LoadDone());
  TThumbnailCache &lCache = *e.ThumbnailCache();
  // The cache has to hold something first; otherwise finding it empty later would prove nothing.
  ASSERT_TRUE(WaitFor([&] { return lCache.RecordCount() > 0; }));
  // Lies outside the folder shown, so its rotation comes from the database calls below and not
  // from loading thumbnails.
  const QString lTagged = OrientedJpeg(QStringLiteral("other/tagged.jpg"));

  // A reset would give the tagged picture the rotation of its tag (when
  // auto-rotating) or none.
  struct {
    // The two cases start from opposite settings but both end with auto-rotate on: Cancel takes
    // back switching it off, OK lets it be switched on. 9000 is the tag's turn by 90 degrees.
    const char *What;
    bool AutoRotate;
    int Answer;
    bool Stored;
    int32_t Rotation;
    bool CacheEmptied, Refreshed;
  } const kCases[] = {
      {"Cancel", true, mrCancel, true, 0, false, false},
      {"OK", false, mrOk, true, 9000, true, true},
  };
  // Cancel has to come first, since it expects a filled cache and the OK case empties it.
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.What);
    Settings.EXIFAutoRotate = c.AutoRotate;
    // Stores a rotation of 0, which differs from the tag's. After Cancel it has to be still 0;
    // after OK the reset replaces it with 9000.
    DataModule1->SaveRotation(lTagged, 0, {}, {}, false);
    fDialogs.Asked.clear();
    fDialogs.Push(c.Answer);
    // Remembered so that a reload of the thumbnails shows as a higher count after the command
    // returns.
    const int lRuns = e.ThumbLoadRuns();
    RunOptionsCommand(&e, true, [&](TFormIEOptions &d) {
      EXPECT_EQ(d.PageControl->currentIndex(), int(opIPTCEXIF));
      QCheckBox *lBox = Find<QCheckBox>(d, kAutoRotate);
      ASSERT_TRUE(lBox);
      EXPECT_EQ(lBox->isChecked(), c.AutoRotate);
      lBox->setChecked(!c.AutoRotate);
      // On Cancel the box has already jumped back to its old state here, so the OK that follows
      // finds no change to store.
      EXPECT_EQ(lBox->isChecked(), c.Stored);
      d.ButtonOK->click();
      // Checked inside the script, right after OK, because the refresh that follows the dialog may
      // fill the cache again.
      EXPECT_EQ(lCache.RecordCount() == 0, c.CacheEmptied);
    });
    // Exactly one question: when the box is put back after Cancel, that change must not ask again.
    ASSERT_EQ(fDialogs.Asked.size(), 1u);
    EXPECT_EQ(fDialogs.Asked[0].Msg, QLatin1String(kAutoRotateWarning));
    EXPECT_EQ(Settings.EXIFAutoRotate, c.Stored);
    EXPECT_EQ(DataModule1->LoadImageRotationInfoFromDB(lTagged), c.Rotation);
    EXPECT_EQ(e.ThumbLoadRuns() > lRuns, c.Refreshed);
  }
}

} // namespace
