/*
 * Edits the feed's file name and website location and opens the titles window at the feed's title.
 * Both edits store at every change by the user, and the fSettingGUI check keeps FillControls from
 * writing back.
 */
#include "designer/FrmRSSFeedOptions.h"

#include "core/Globals.h"
#include "designer/FrmTitles.h"
#include "designer/OptionWindows.h"
#include "designer/TitleRules.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormRSSFeedOptions *FormRSSFeedOptions = nullptr;

namespace {

constexpr int32_t kRSSFeedOptionsHelp = 17400;

} // namespace

TFormRSSFeedOptions::TFormRSSFeedOptions(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("RSS Feed Options"), kRSSFeedOptionsHelp)
{
  setObjectName(QStringLiteral("FormRSSFeedOptions"));
  SetApplicationOwned();
  auto *lLayout = new QVBoxLayout(this);
  auto *lForm = new QFormLayout;
  EditRSSFileName = new QLineEdit(this);
  EditWebsiteLocation = new QLineEdit(this);
  EditWebsiteLocation->setMinimumWidth(320);
  // Shown only while the edit is empty; it is not part of the edit's text and so is not stored.
  EditWebsiteLocation->setPlaceholderText(QStringLiteral("https://www.example.com/gallery/"));
  lForm->addRow(QStringLiteral("RSS feed filename:"), EditRSSFileName);
  lForm->addRow(QStringLiteral("Website location:"), EditWebsiteLocation);
  lLayout->addLayout(lForm);
  ButtonEditFeedTitles = new QPushButton(QStringLiteral("Edit Feed Titles ..."), this);
  // Keeps Enter in one of the edits from pressing this button by way of Qt's automatic default
  // button.
  ButtonEditFeedTitles->setAutoDefault(false);
  auto *lTitlesRow = new QHBoxLayout;
  lTitlesRow->addStretch(1);
  lTitlesRow->addWidget(ButtonEditFeedTitles);
  lLayout->addLayout(lTitlesRow);
  lLayout->addLayout(CreateButtonRow());

  connect(EditRSSFileName, &QLineEdit::textChanged, this, [this](const QString &aText) {
    if (!fSettingGUI)
      Settings.RSSFileName = aText;
  });
  // The setting receives the result of RSSWebsiteLocationFromText, while the edit keeps the text
  // as typed. The two can therefore differ until the window is filled again.
  connect(EditWebsiteLocation, &QLineEdit::textChanged, this, [this](const QString &aText) {
    if (!fSettingGUI)
      Settings.RSSWebsiteLocation = RSSWebsiteLocationFromText(aText);
  });
  connect(ButtonEditFeedTitles, &QPushButton::clicked, this, [this] { EditFeedTitles(); });
}

void TFormRSSFeedOptions::FillControls()
{
  EditRSSFileName->setText(Settings.RSSFileName);
  EditWebsiteLocation->setText(Settings.RSSWebsiteLocation);
}

void TFormRSSFeedOptions::EditFeedTitles()
{
  // This window is passed as the opener, unlike in ShowFormRSSFeedOptions, which passes none. The
  // call returns the titles window, so the feed's title can be selected once it is open.
  OpenOptionWindow<TFormTitles, FormTitles>(this)->SelectFeedTitle();
}

TFormRSSFeedOptions *ShowFormRSSFeedOptions()
{
  return OpenOptionWindow<TFormRSSFeedOptions, FormRSSFeedOptions>(nullptr);
}
