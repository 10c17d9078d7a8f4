// The templates window: the kind with its once-per-window question, the
// simple templates made from the program's own, the sets, and editing a
// page in the editor the preferences name (a recording script).

#include "DesignerFixture.h"
#include "common/RecordingProgram.h"

#include "core/Globals.h"
#include "designer/FrmEnvironmentOptions.h"
#include "designer/FrmTemplates.h"
#include "generator/Templates.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Tests the templates window on folders below fTemp, so that sets and files can be created and
// deleted freely. SetUp provides one shipped set, the program's own templates as the originals,
// and a file outside the template folders that must survive. Open and CloseWindow bound the life
// of one window, which matters because a Yes to the templates question lasts that long. File,
// input and preferences dialogs are modal, so a zero timer set before the click operates them from
// inside their event loop.
class FrmTemplatesTest : public DesignerFixture {
protected:
  void SetUp() override
  {
    DesignerFixture::SetUp();
    Settings.KelnoAppDataPath = fTemp.File(QStringLiteral("data")) + QLatin1Char('/');
    Settings.TemplatesPath = fTemp.File(QStringLiteral("shipped")) + QLatin1Char('/');
    Settings.KelnoTemplatesType = attNone;
    Settings.OriginalTemplatesFolder = KelnoShippedDataPath() + QStringLiteral("DefaultTemplates");
    fTemp.Write(QStringLiteral("shipped/Shipped Set/indexpage.html"), "shipped");
    fTemp.Write(QStringLiteral("outside/keep.txt"), "keep");
  }
  TFormTemplates *Open()
  {
    fForm->ActionEditTemplates->trigger();
    return FormTemplates;
  }
  // close() only schedules the deletion; sending the deferred event makes it happen now, so
  // FormTemplates is null and the next Open builds a new window.
  static void CloseWindow()
  {
    FormTemplates->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

} // namespace

// Switching templates on asks for confirmation. No falls back to none, not to the kind that was
// set before, and a Yes is not asked for again in the same window.
TEST_F(FrmTemplatesTest, RefusingTheQuestionSelectsNoneAndOneYesServesTheWindowsLife)
{
  Settings.KelnoTemplatesType = attSimple;
  TFormTemplates *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->RBSimple->isChecked());
  EXPECT_TRUE(fDialogs.Asked.empty()); // showing the kind asks nothing
  // The kind was simple before this click, yet after the refusal it is none and the pages are
  // hidden.
  fDialogs.Push(mrNo);
  w->RBAdvanced->click();
  EXPECT_EQ(Settings.KelnoTemplatesType, attNone);
  EXPECT_TRUE(w->RBNone->isChecked());
  EXPECT_TRUE(w->PageControl->isHidden());
  fDialogs.Push(mrYes);
  w->RBAdvanced->click();
  EXPECT_EQ(Settings.KelnoTemplatesType, attAdvanced);
  EXPECT_EQ(w->PageControl->currentWidget(), w->TabAdvanced);
  // Changing from advanced to simple adds no question after the Yes: two were asked in all, one
  // refused and one accepted.
  w->RBSimple->click();
  EXPECT_EQ(Settings.KelnoTemplatesType, attSimple);
  EXPECT_EQ(fDialogs.Asked.size(), 2u);

  CloseWindow();
  ASSERT_EQ(FormTemplates, nullptr);
  w = Open();
  // Choosing none needs no confirmation. It gives the new window a starting point from which the
  // next click switches templates on again, and that asks for the third time.
  w->RBNone->click();
  fDialogs.Push(mrYes);
  w->RBAdvanced->click();
  EXPECT_EQ(fDialogs.Asked.size(), 3u);
  EXPECT_TRUE(fDialogs.Asked.back().Msg.startsWith(QStringLiteral("Are you sure you want to use templates?")));
}

// Create saves a copy of the program's own template under a chosen name, then puts that name into
// the edit and into Settings.
TEST_F(FrmTemplatesTest, CreateWritesTheProgramsTemplateWithByteOrderMarkIntoTheEdit)
{
  Settings.UseIndexTemplate = false;
  TFormTemplates *w = Open();
  EXPECT_FALSE(w->ButtonCreate[0]->isEnabled());
  // The Create button is enabled only while the template is in use, so the box is ticked first;
  // click() on a disabled button would do nothing.
  w->CBUseTemplate[0]->click();
  EXPECT_TRUE(Settings.UseIndexTemplate);
  ASSERT_TRUE(w->ButtonCreate[0]->isEnabled());
  const QString lTarget = fTemp.File(QStringLiteral("my_index.html"));
  QString lProposed;
  QTimer::singleShot(0, fForm, [&] {
    auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    lProposed = d->selectedFiles().value(0);
    d->selectFile(lTarget);
    static_cast<QDialog *>(d)->accept();
  });
  w->ButtonCreate[0]->click();
  // The dialog may or may not add the ending to the proposed name, so both forms are accepted.
  EXPECT_TRUE(lProposed.endsWith(QStringLiteral("index_page_template"))
              || lProposed.endsWith(QStringLiteral("index_page_template.html")))
      << lProposed.toStdString();
  const QByteArray lBytes = TTempFolder::Read(lTarget);
  // These three bytes are the UTF-8 byte order mark. They are looked for in the raw file; the
  // comparison below goes through ReadTemplateFile and so compares the texts as the program reads
  // them.
  EXPECT_TRUE(lBytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(ReadTemplateFile(lTarget),
            ReadTemplateFile(QDir(Settings.OriginalTemplatesFolder).filePath(QStringLiteral("indexpage.html"))));
  EXPECT_EQ(w->EditTemplate[0]->text(), lTarget);
  EXPECT_EQ(Settings.TemplateIndexFileName, lTarget);
}

// A missing editor does not end the command: after the message the preferences open, and the page
// is then edited with the program chosen there.
TEST_F(FrmTemplatesTest, EditWithAMissingEditorShowsTheErrorAndThePreferencesThenStartsTheEditor)
{
  const QString lPage = fTemp.Write(QStringLiteral("page.html"), "<html></html>");
  const QString lOut = fTemp.File(QStringLiteral("edited.txt"));
  const QString lEditor = RecordingProgram(fTemp, QStringLiteral("editor.sh"), lOut);
  Settings.HTMLEditorType = hetOther;
  Settings.HTMLEditorFileName = fTemp.File(QStringLiteral("no-such-editor"));
  Settings.UseIndexTemplate = true;
  Settings.TemplateIndexFileName = lPage;
  TFormTemplates *w = Open();
  bool lOnBrowsersPage = false;
  // The message is answered from fDialogs, so the modal window found here is the preferences.
  // Their browsers page must be in front, as it holds the editor's path.
  QTimer::singleShot(0, fForm, [&] {
    auto *d = qobject_cast<TFormEnvironmentOptions *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    lOnBrowsersPage = d->PageControl->currentWidget() == d->TabBrowsers;
    d->EditHTMLEditor->setText(lEditor);
    d->ButtonOK->click();
  });
  fDialogs.Push(mrOk);
  w->ButtonEdit[0]->click();
  ASSERT_EQ(fDialogs.Asked.size(), 1u);
  EXPECT_EQ(fDialogs.Asked[0].Msg, QStringLiteral("Specified editor \"%1\" does not exist. Specify a valid editor in "
                                                  "the Zed Ired Ozizize Options window.")
                                       .arg(fTemp.File(QStringLiteral("no-such-editor"))));
  EXPECT_TRUE(lOnBrowsersPage);
  EXPECT_EQ(Settings.HTMLEditorFileName, lEditor);
  // The editor is a separate process, so its output has to be waited for. One recorded line with
  // the page's path means it was started once, with that single argument.
  EXPECT_EQ(WaitForRecordedLines(lOut), QStringList{lPage});
}

TEST_F(FrmTemplatesTest, SetsAreMadeFromTheInputBoxAndAForeignNameDeletesNothing)
{
  TFormTemplates *w = Open();
  QTimer::singleShot(0, fForm, [] {
    auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->setTextValue(QStringLiteral("Fresh"));
    d->accept();
  });
  w->ButtonSetNew->click();
  // The two entries are the new set and the "Shipped Set" from SetUp, with "Fresh" first.
  EXPECT_EQ(w->ListTemplateSets->count(), 2);
  EXPECT_EQ(w->ListTemplateSets->item(0)->text(), QStringLiteral("Fresh"));
  EXPECT_TRUE(QFileInfo(UserTemplatesPath() + QStringLiteral("Fresh/indexpage.html")).isFile());
  // Creating a set does not choose it. No name is stored yet, so there is nothing to delete.
  EXPECT_FALSE(w->ButtonSetDelete->isEnabled());
  EXPECT_FALSE(w->LabelNoSetChosen->isHidden()) << "no set chosen: the window says the defaults are used";

  // A set name from someone else's gallery file.
  Settings.TemplateName = QStringLiteral("../outside");
  w->SetGUI();
  // The button follows the stored name, not the existence of a set: any name that is not empty
  // enables it, so the refusal has to come from the deletion itself.
  ASSERT_TRUE(w->ButtonSetDelete->isEnabled());
  EXPECT_FALSE(w->LabelNoSetChosen->isHidden());
  fDialogs.Push(mrYes); // the question
  fDialogs.Push(mrOk);  // the refusal
  w->ButtonSetDelete->click();
  // Two messages, the question and then the refusal. The name would lead out of the sets folder,
  // so nothing is deleted and the setting stays as it was.
  ASSERT_EQ(fDialogs.Asked.size(), 2u);
  EXPECT_TRUE(fDialogs.Asked[1].Msg.startsWith(QStringLiteral("Cannot delete template set.")));
  EXPECT_EQ(TTempFolder::Read(fTemp.File(QStringLiteral("outside/keep.txt"))), QByteArray("keep"));
  EXPECT_EQ(Settings.TemplateName, QStringLiteral("../outside"));

  // Clicking a set chooses it; deleting it keeps the name.
  w->ListTemplateSets->itemClicked(w->ListTemplateSets->item(0));
  // Choosing a listed set replaces the foreign name, and the label about the defaults goes away
  // because this set exists.
  EXPECT_EQ(Settings.TemplateName, QStringLiteral("Fresh"));
  EXPECT_TRUE(w->LabelNoSetChosen->isHidden());
  // One answer is enough this time, since a set of the user's own is deleted after the question
  // without a further message.
  fDialogs.Push(mrYes);
  w->ButtonSetDelete->click();
  EXPECT_FALSE(QFileInfo::exists(UserTemplatesPath() + QStringLiteral("Fresh")));
  EXPECT_EQ(Settings.TemplateName, QStringLiteral("Fresh"));
  EXPECT_FALSE(w->LabelNoSetChosen->isHidden()) << "the chosen set is gone";
  // The name is still stored, so the button stays enabled even though the folder is gone; only the
  // shipped set is left in the list.
  EXPECT_TRUE(w->ButtonSetDelete->isEnabled());
  EXPECT_EQ(w->ListTemplateSets->count(), 1);
}
