// The metadata field pickers and the date-format picker, driven on the
// offscreen platform.

#include "MetaTestUtil.h"
#include "WriterTestUtil.h"
#include "common/TestUtil.h"
#include "core/UserDefs.h"
#include "metadata/FrmDateFormat.h"
#include "metadata/FrmExifFieldSource.h"
#include "metadata/FrmSelectEXIFFields.h"
#include "metadata/FrmSelectExifField.h"
#include "metadata/FrmSelectIPTCField.h"
#include "metadata/FrmSelectIPTCFields.h"
#include "metadata/KelnoExif.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// Drives the field pickers and the date-format picker as a user would, by clicking buttons,
// highlighting entries and setting text, then compares the lists, the caller's variables and the
// remembered settings. The multi-field pickers get a pointer to the caller's list before they are
// shown, work on their own Selected and Available lists, and write back on OK. Tests of blocking
// calls queue their clicks with WhenModal first, as nothing after such a call runs until the
// window closes. FormSettings is shared by the windows and is reset around each test.
QStringList Entries(const QListWidget *aList)
{
  QStringList lEntries;
  for (int i = 0; i < aList->count(); ++i)
    lEntries.append(aList->item(i)->text());
  return lEntries;
}

// Takes its list by value, so the caller's copy keeps its order.
QStringList Reversed(QStringList aList)
{
  std::reverse(aList.begin(), aList.end());
  return aList;
}

void Highlight(QListWidget *aList, const QStringList &aNames)
{
  // Starts from an empty selection, so exactly the given names end up highlighted. A name must be
  // present in the list, since first() needs a match.
  aList->clearSelection();
  for (const QString &lName : aNames)
    aList->findItems(lName, Qt::MatchExactly).first()->setSelected(true);
}

// Runs aStep on the modal window once it is shown.
void WhenModal(std::function<void(QWidget *)> aStep)
{
  // The timer fires once the modal window's own event loop is running, so this must be called
  // before the call that opens the window. aStep has to close the window, or that call does not
  // return.
  QTimer::singleShot(0, [aStep] {
    QWidget *lModal = QApplication::activeModalWidget();
    ASSERT_NE(lModal, nullptr);
    aStep(lModal);
  });
}

// The names in the reader's own order, which is what an unsorted EXIF list shows.
QStringList GeneralNames()
{
  QStringList lNames;
  GetEXIFGeneralFieldNames(lNames);
  return lNames;
}

QStringList SortedIPTCNames()
{
  QStringList lNames;
  GetIPTCFieldNames(lNames);
  SortFieldNames(lNames);
  return lNames;
}

class FieldPickersTest : public ::testing::Test {
protected:
  // Sizes and the sort choice live in one global, so a test that changes them would otherwise
  // alter the next one's windows.
  void SetUp() override { FormSettings = TFormSettings(); }
  void TearDown() override { FormSettings = TFormSettings(); }
};

TEST_F(FieldPickersTest, SingleExifPickerHighlightsTheGivenName)
{
  TFormSelectExifField lForm;
  // A given name is matched without regard to case. An unknown or empty one falls back to
  // ImageDescription, or to ApertureValue when the list is sorted.
  const struct {
    const char *Given;
    bool Alphabetically;
    const char *Highlighted;
  } kCases[] = {
      {"exposuretime", false, "ExposureTime"},
      {"NoSuchField", false, "ImageDescription"},
      {"NoSuchField", true, "ApertureValue"},
      {"", false, "ImageDescription"},
  };
  for (const auto &c : kCases) {
    // The form is reused, so the name and the sort choice must be set before FillList builds the
    // list and places the highlight.
    lForm.ExifFieldName = QString::fromLatin1(c.Given);
    lForm.FieldSource->SetSortByName(c.Alphabetically);
    lForm.FillList();
    EXPECT_EQ(lForm.HighlightedField(), QString::fromLatin1(c.Highlighted)) << c.Given;
  }
  EXPECT_EQ(lForm.ListBoxFields->count(), 38);
  lForm.ListBoxFields->clearSelection();
  lForm.ButtonOK->click();
  // OK with nothing highlighted empties the name here; the IPTC picker below keeps it instead.
  EXPECT_EQ(lForm.ExifFieldName, QString());
}

TEST_F(FieldPickersTest, ExifSourceOffersThePicturesFields)
{
  TTempFolder lFolder;
  TTiffBuilder b;
  b.AddAscii(0, 271, "Canon");
  b.AddShort(0, 274, 1);
  const QString lFile = lFolder.Write("f.jpg", RealJpeg(ExifSegment(b.Build())));
  const QString lBroken = lFolder.Write("broken.jpg", "not a picture");

  TFormSelectExifField lForm;
  lForm.ExifFieldName = QStringLiteral("orientation");
  lForm.show();
  TExifFieldSource *lSource = lForm.FieldSource;
  EXPECT_FALSE(lSource->EditFileName->isEnabled());
  // One call switches the source to the file, enables the edit box and refills the list.
  lSource->UseFile(lFile);
  EXPECT_TRUE(lSource->RadioFileFields->isChecked());
  EXPECT_TRUE(lSource->EditFileName->isEnabled());
  // Just the two tags written into the picture are offered, not the 38 default names.
  EXPECT_EQ(Entries(lForm.ListBoxFields), (QStringList{"Make", "Orientation"}));
  EXPECT_EQ(lForm.HighlightedField(), "Orientation");
  EXPECT_EQ(lSource->BrowseStartFolder(), lFolder.Path());

  // A picture without readable EXIF offers nothing.
  lSource->EditFileName->setText(lBroken);
  // Changing the text is enough to refill the list; no button is pressed.
  EXPECT_EQ(lForm.ListBoxFields->count(), 0);
  lSource->RadioDefaultFields->click();
  EXPECT_EQ(lForm.ListBoxFields->count(), 38);
  EXPECT_FALSE(lSource->EditFileName->isEnabled());
}

TEST_F(FieldPickersTest, SelectFunctionsCopyTheNameOnlyOnOK)
{
  // Both functions share a contract: true and a new name on OK, false and an untouched name on
  // cancel.
  const struct {
    std::function<bool(QString &)> Select;
    const char *Chosen;
  } kPickers[] = {{SelectExifField, "Flash"}, {SelectIPTCField, "Keywords"}};
  for (const auto &p : kPickers) {
    QString lName = QStringLiteral("Unchanged");
    WhenModal([](QWidget *aForm) { qobject_cast<QDialog *>(aForm)->reject(); });
    EXPECT_FALSE(p.Select(lName));
    EXPECT_EQ(lName, "Unchanged");

    WhenModal([&p](QWidget *aForm) {
      // Holds for both pickers, as each form is used here through the common base
      // TFormSelectFieldBase.
      auto *lForm = static_cast<TFormSelectFieldBase *>(aForm);
      lForm->ListBoxFields->setCurrentItem(lForm->ListBoxFields->findItems(p.Chosen, Qt::MatchExactly).first());
      lForm->ButtonOK->click();
    });
    EXPECT_TRUE(p.Select(lName));
    EXPECT_EQ(lName, QString::fromLatin1(p.Chosen));
  }
}

TEST_F(FieldPickersTest, SingleIPTCPickerStartsAtTheFirstName)
{
  TFormSelectIPTCField lForm;
  lForm.IPTCFieldName = QStringLiteral("Caption");
  lForm.show();
  EXPECT_EQ(Entries(lForm.ListBoxFields), SortedIPTCNames());
  // The given "Caption" does not set the highlight, unlike in the EXIF picker: the first sorted
  // name has it.
  EXPECT_EQ(lForm.HighlightedField(), SortedIPTCNames().first());
  // No highlight keeps the name.
  lForm.ListBoxFields->clearSelection();
  lForm.ButtonOK->click();
  EXPECT_EQ(lForm.IPTCFieldName, "Caption");
}

TEST_F(FieldPickersTest, ListsStartFromTheCallersNames)
{
  QStringList lExifNames{"Flash", "Foo"};
  TFormSelectEXIFFields lExif;
  lExif.EXIFFieldNames = &lExifNames;
  lExif.show();
  // "Foo" is no known field, yet the EXIF picker keeps it among the selected names.
  EXPECT_EQ(Entries(lExif.ListSelected), (QStringList{"Flash", "Foo"}));
  QStringList lRest = GeneralNames();
  lRest.removeAll("Flash");
  EXPECT_EQ(Entries(lExif.ListAvailable), lRest);

  // Sorted when drag ordering is off and "Alphabetically" is remembered.
  FormSettings.FormSelectExifSortByName = true;
  QStringList lUnsorted{"Model", "flash", "Make"};
  TFormSelectEXIFFields lSorted;
  lSorted.EXIFFieldNames = &lUnsorted;
  lSorted.AllowDragToOrder = false;
  lSorted.show();
  // The sort ignores case; by character code "flash" would come after "Model".
  EXPECT_EQ(Entries(lSorted.ListSelected), (QStringList{"flash", "Make", "Model"}));
  EXPECT_EQ(Entries(lSorted.ListAvailable).first(), "ApertureValue");
  // "flash" in the caller's list also takes "Flash" out of the available names.
  EXPECT_FALSE(Entries(lSorted.ListAvailable).contains("Flash"));

  QStringList lIPTCNames{"Caption", "Foo", "keywords"};
  TFormSelectIPTCFields lIPTC;
  lIPTC.FieldNames = &lIPTCNames;
  lIPTC.show();
  // The IPTC picker drops the unknown "Foo", but leaves "keywords" spelled as the caller gave it.
  EXPECT_EQ(Entries(lIPTC.ListSelected), (QStringList{"Caption", "keywords"}));
  QStringList lOthers = SortedIPTCNames();
  lOthers.removeAll("Caption");
  lOthers.removeAll("Keywords");
  EXPECT_EQ(Entries(lIPTC.ListAvailable), lOthers);
  lIPTC.ButtonOK->click();
  // OK writes the shown list back, so the dropped "Foo" disappears from the caller's list too.
  EXPECT_EQ(lIPTCNames, (QStringList{"Caption", "keywords"}));
}

TEST_F(FieldPickersTest, MovedEntriesArriveLastToFirst)
{
  QStringList lNames;
  TFormSelectEXIFFields lForm;
  lForm.EXIFFieldNames = &lNames;
  lForm.show();
  lForm.ButtonAddAll->click();
  // Entries are moved from the last to the first and appended, which turns the order round.
  EXPECT_EQ(Entries(lForm.ListSelected), Reversed(GeneralNames()));
  EXPECT_EQ(lForm.ListAvailable->count(), 0);

  // The order of the names here does not matter, just their places in the list. Selected now runs
  // backwards, Flash before Model before Make, so taking them from the end gives Make, Model,
  // Flash.
  Highlight(lForm.ListSelected, {"Make", "Flash", "Model"});
  lForm.ButtonRemove->click();
  // Unsorted "Available": in reverse of their places in "Selected".
  EXPECT_EQ(Entries(lForm.ListAvailable), (QStringList{"Make", "Model", "Flash"}));
  Highlight(lForm.ListAvailable, {"Make", "Flash"});
  lForm.ButtonAdd->click();
  // 38 names less the 3 removed leave 35, so mid(35) holds just the new arrivals. Flash stood
  // below Make in Available and therefore comes first.
  EXPECT_EQ(Entries(lForm.ListSelected).mid(35), (QStringList{"Flash", "Make"}));

  // IPTC "Available" stays sorted whatever comes back.
  QStringList lIPTCNames;
  TFormSelectIPTCFields lIPTC;
  lIPTC.FieldNames = &lIPTCNames;
  lIPTC.show();
  lIPTC.ButtonAddAll->click();
  EXPECT_EQ(Entries(lIPTC.ListSelected), Reversed(SortedIPTCNames()));
  Highlight(lIPTC.ListSelected, {"Caption", "Keywords", "City"});
  lIPTC.ButtonRemove->click();
  EXPECT_EQ(Entries(lIPTC.ListAvailable), (QStringList{"Caption", "City", "Keywords"}));
  lIPTC.ButtonRemoveAll->click();
  EXPECT_EQ(Entries(lIPTC.ListAvailable), SortedIPTCNames());
}

TEST_F(FieldPickersTest, OKRewritesTheCallersListAndCancelLeavesIt)
{
  // The same edits are made in both rounds; the closing button alone decides whether they reach
  // lNames.
  for (const bool lOK : {false, true}) {
    QStringList lNames{"Make", "Model"};
    TFormSelectEXIFFields lForm;
    lForm.EXIFFieldNames = &lNames;
    WhenModal([lOK](QWidget *aForm) {
      auto *lForm = static_cast<TFormSelectEXIFFields *>(aForm);
      // Removing Make leaves Model, and Flash is appended behind it, which gives the list expected
      // after OK.
      Highlight(lForm->ListSelected, {"Make"});
      lForm->ButtonRemove->click();
      Highlight(lForm->ListAvailable, {"Flash"});
      lForm->ButtonAdd->click();
      (lOK ? lForm->ButtonOK : lForm->ButtonCancel)->click();
    });
    EXPECT_EQ(lForm.exec(), lOK ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(lNames, lOK ? QStringList({"Model", "Flash"}) : QStringList({"Make", "Model"}));
  }
}

TEST_F(FieldPickersTest, ShowingWithoutTheCallersListIsAnInternalError)
{
  TFormSelectEXIFFields lExif;
  TFormSelectIPTCFields lIPTC;
  const struct {
    QDialog *Form;
    const char *Message;
  } kCases[] = {
      {&lExif, "Internal error: EXIFFIeldNames may not be nil. Assign it before showing the window"},
      {&lIPTC, "Internal error: FieldNames may not be nil. Assign it before showing the window"},
  };
  for (const auto &c : kCases) {
    try {
      // The caller's list was not assigned, so showing the window throws, and the exception must
      // pass out of exec() to the handler here.
      c.Form->exec();
      ADD_FAILURE() << "no error";
    } catch (const std::logic_error &e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromLatin1(c.Message));
    }
    // The failed attempt must not leave the window on the screen.
    EXPECT_FALSE(c.Form->isVisible());
  }
}

TEST_F(FieldPickersTest, DropMovesAnEntryOntoAnother)
{
  QStringList lNames{"A", "B", "C", "D"};
  TFormSelectEXIFFields lExif;
  lExif.EXIFFieldNames = &lNames;
  lExif.show();
  // The drops build on one another. From ABCD, moving entry 0 to place 2 gives BCAD, and moving
  // entry 3 to place 0 gives DBCA. The rest are refused and change nothing: onto itself, onto no
  // entry (-1), and from index 4 where the last is 3.
  const struct {
    int Source, Target;
    bool Moved;
    const char *After;
  } kDrops[] = {
      {0, 2, true, "BCAD"}, {3, 0, true, "DBCA"}, {1, 1, false, "DBCA"}, {1, -1, false, "DBCA"}, {4, 0, false, "DBCA"},
  };
  for (const auto &d : kDrops) {
    EXPECT_EQ(lExif.DropOnEntry(d.Source, d.Target), d.Moved) << d.Source << ">" << d.Target;
    EXPECT_EQ(Entries(lExif.ListSelected).join(QString()), QString::fromLatin1(d.After));
  }
  lExif.AllowDragToOrder = false;
  // With drag ordering off, even valid indices are refused.
  EXPECT_FALSE(lExif.DropOnEntry(0, 1));
}

TEST_F(FieldPickersTest, SizeAndArrangeChoiceAreRemembered)
{
  FormSettings.FormSelectExifFieldsWidth = 300; // below the minimum
  FormSettings.FormSelectExifFieldsHeight = 520;
  FormSettings.FormSelectIPTCFieldsWidth = 480;
  FormSettings.FormSelectIPTCFieldsHeight = 350;
  QStringList lNames;
  {
    TFormSelectEXIFFields lForm;
    lForm.EXIFFieldNames = &lNames;
    lForm.show();
    // The stored width of 300 is too small and is replaced by 560, while the height of 520 is
    // kept: the two are judged separately.
    EXPECT_EQ(lForm.size(), QSize(560, 520));
    lForm.FieldSource->RadioAlphabetically->click();
    // 450 is narrower than 560 but still allowed, so it must be stored as it is.
    lForm.resize(450, 460);
    // Hiding the window is what stores the size; neither OK nor Cancel is pressed.
    lForm.hide();
  }
  EXPECT_TRUE(FormSettings.FormSelectExifSortByName);
  EXPECT_EQ(FormSettings.FormSelectExifFieldsWidth, 450);
  EXPECT_EQ(FormSettings.FormSelectExifFieldsHeight, 460);
  TFormSelectIPTCFields lIPTC;
  lIPTC.FieldNames = &lNames;
  lIPTC.show();
  // The IPTC window has its own pair of settings, untouched by the EXIF window's resize.
  EXPECT_EQ(lIPTC.size(), QSize(480, 350));
}

TEST_F(FieldPickersTest, ANewSourceKeepsTheSelection)
{
  QStringList lNames{"Make"};
  TFormSelectEXIFFields lForm;
  lForm.EXIFFieldNames = &lNames;
  lForm.show();
  Highlight(lForm.ListAvailable, {"Flash"});
  lForm.ButtonAdd->click();
  lForm.FieldSource->RadioAlphabetically->click();
  // Switching the order rebuilds Available alone. Selected keeps its order, with the entry not yet
  // confirmed.
  EXPECT_EQ(Entries(lForm.ListSelected), (QStringList{"Make", "Flash"}));
  EXPECT_EQ(Entries(lForm.ListAvailable).first(), "ApertureValue");
  EXPECT_FALSE(Entries(lForm.ListAvailable).contains("Flash"));
  // OK was not pressed, so the caller's list is still as it was.
  EXPECT_EQ(lNames, QStringList{"Make"});
}

TEST_F(FieldPickersTest, DateFormatPickerShowsItsKind)
{
  const struct {
    TDateFormatType Type;
    const char *Caption, *Label;
    int Count;
  } kKinds[] = {
      {dftDate, "Select Date Format", "Date format:", 14},
      {dftTime, "Select Time Format", "Time format:", 12},
      {dftDateTime, "Select Date/Time Format", "Date/Time format:", 14},
  };
  for (const auto &k : kKinds) {
    TFormDateFormat lForm;
    lForm.DateFormatType = k.Type;
    // One format for the three kinds: a format handed in by the caller is shown as given, whatever
    // kind the window offers.
    lForm.DateFormat = QStringLiteral("HH-nn");
    lForm.show();
    EXPECT_EQ(lForm.windowTitle(), QString::fromLatin1(k.Caption));
    EXPECT_EQ(lForm.LabelFormat->text(), QString::fromLatin1(k.Label));
    EXPECT_EQ(lForm.ComboBoxFormat->count(), k.Count);
    EXPECT_EQ(lForm.ComboBoxFormat->currentText(), "HH-nn");
    // The example follows the clock, so its shape is tested and not its digits: two for the hour,
    // a hyphen, two for the minutes.
    EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d$").match(lForm.EditExample->text()).hasMatch())
        << lForm.EditExample->text().toStdString();
  }
}

TEST_F(FieldPickersTest, DateFormatFollowsTheBox)
{
  TFormDateFormat lForm;
  lForm.DateFormatType = dftDate;
  lForm.DateFormat = QStringLiteral("yyyy");
  lForm.show();
  EXPECT_EQ(lForm.EditExample->text(), QString::number(QDate::currentDate().year()));
  // Words in single quotes are literal text, so the example starts with "Week " and not with date
  // parts.
  lForm.ComboBoxFormat->setCurrentIndex(lForm.ComboBoxFormat->findText("'Week' ww iiii - 'Day of week' e"));
  EXPECT_EQ(lForm.DateFormat, "'Week' ww iiii - 'Day of week' e");
  EXPECT_TRUE(lForm.EditExample->text().startsWith("Week "));
  // Typing a format has the same effect as picking one: DateFormat and the example follow at once.
  lForm.ComboBoxFormat->setEditText(QStringLiteral("'typed' yy"));
  EXPECT_EQ(lForm.DateFormat, "'typed' yy");
  // yy gives the last two digits of the year, so 2031 would show as "typed 31".
  EXPECT_EQ(lForm.EditExample->text(), "typed " + QString::number(QDate::currentDate().year() % 100));
}

} // namespace
