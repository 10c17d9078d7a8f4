// The rules behind the EXIF, IPTC and JPEG comment windows, on real JPEG
// files read back with exiv2, rdjpgcom and the file times.

#include "MetadataTestFiles.h"
#include "core/KelnoErrors.h"
#include "database/DataModuleHooks.h"
#include "explorer/ExifRows.h"
#include "explorer/IPTCFields.h"
#include "explorer/IPTCTemplates.h"
#include "explorer/MetadataFiles.h"
#include "metadata/TwExif.h"

namespace {

// IPTC data set numbers, named where the tests below use them more than once. SetString, GetString
// and SetRepeatable take such a number directly, while the field table and the lists that run
// parallel to it take a position, which FieldIndex supplies.
constexpr int kCaption = 120, kCity = 90, kUrgency = 10, kKeywords = 25, kCategories = 20, kHeadline = 105;

// Searches the field table for a data set number and returns its position. The same position
// indexes TIPTCFieldValues and the list of ticks, so no test depends on the order of the table.
// The result is used as an index unchecked, so a data set named in a test must be in the table; -1
// is not a usable position.
int FieldIndex(int aDataSet)
{
  for (int i = 0; i < IPTCFields().size(); ++i)
    if (IPTCFields()[i].DataSet == aDataSet)
      return i;
  return -1;
}

// Copies the global Settings when a test's fixture is built and puts them back when it is
// destroyed. GoogleTest builds a new fixture for each test, so a test may change a setting without
// affecting the next one, even when an ASSERT leaves its body early.
class MetadataRules : public ::testing::Test {
protected:
  ~MetadataRules() override { Settings = fSaved; }
  TTempFolder fTemp;
  TKelnoSettings fSaved = Settings;
};

// A progress window that asks to cancel once a number of files was reached.
class TCancellingProgress : public TDBProgress {
public:
  explicit TCancellingProgress(int aAfter) : fAfter(aAfter) {}
  void SetLabel(const QString &aLabel) override { Labels.append(aLabel); }
  void SetPosition(int aPosition) override { Positions.append(aPosition); }
  // Counts the labels received, not the positions. With a limit of 1 this is false until the first
  // SetLabel and true from then on; with 1000, a run over two files never gets there.
  bool Cancelled() const override { return Labels.count() >= fAfter; }
  QStringList Labels;
  QList<int> Positions;

private:
  int fAfter;
};

} // namespace

// Sends four kinds of value through the field rules into one JPEG, then reads them back twice:
// through TIPTCData, which must return the text that was entered, and through exiv2, which shows
// what the file itself stores.
TEST_F(MetadataRules, ChoicesAndDatesReachTheFileAsTheirStoredValues)
{
  const QString f = JpegWithIPTC(fTemp.Path(), "a.jpg", {});
  const struct {
    int DataSet;
    QString Value, Key, Stored;
  } kCases[] = {
      {kUrgency, "1", "Iptc.Application2.Urgency", "1"},
      {75, "p", "Iptc.Application2.ObjectCycle", "p"},
      {30, "2024-02-29", "Iptc.Application2.ReleaseDate", "2024-02-29"},
      {80, "Ann\nBen", "Iptc.Application2.Byline", "Ann"},
  };
  // All the cases are written into one set of data and saved once, so this also shows that the
  // fields do not disturb each other.
  TIPTCData d;
  for (const auto &c : kCases)
    WriteIPTCField(d, IPTCFields()[FieldIndex(c.DataSet)], c.Value);
  SaveIPTCData(d, f);
  TIPTCData lRead;
  lRead.LoadFromGraphic(f);
  for (const auto &c : kCases) {
    EXPECT_EQ(ReadIPTCField(lRead, IPTCFields()[FieldIndex(c.DataSet)]), c.Value) << c.Key.toStdString();
    EXPECT_EQ(Exiv2Value(f, c.Key), c.Stored) << c.Key.toStdString();
  }
  // The exiv2 comparison above covers only "Ann" for the by-line. The text "Ann\nBen" holds one
  // value per line, and this checks that both became separate entries.
  EXPECT_EQ(lRead.GetRepeatable(80), QStringList({"Ann", "Ben"}));
}

// Stored values go in with SetString, past the field rules, so that they can be ones the window
// would not offer. Urgency "8" is read as it stands, whereas object cycle "x" is read as empty.
TEST_F(MetadataRules, ReadingValuesTheListsDoNotOfferShowsNothingAndCreationTimeSurvivesARoundTrip)
{
  TIPTCData d;
  d.SetString(kUrgency, "8");
  d.SetString(75, "x");
  WriteIPTCField(d, IPTCFields()[FieldIndex(55)], "2020-05-06T07:08:09");
  const TIPTCFieldValues v = ReadIPTCFields(d);
  EXPECT_EQ(v[FieldIndex(kUrgency)], "8");
  EXPECT_EQ(v[FieldIndex(75)], "");
  EXPECT_EQ(v[FieldIndex(55)], "2020-05-06T07:08:09");
  // Writing what was read changes nothing: opening and closing asks nothing.
  const QString lBefore = GetUniqueCCR_IPTC_ID(d);
  // The first write changes the data, because v holds an empty object cycle where "x" was stored.
  // Only from then on is the round trip stable, so the second write is compared with lOnce and not
  // with lBefore.
  WriteIPTCFields(d, v);
  const QString lOnce = GetUniqueCCR_IPTC_ID(d);
  WriteIPTCFields(d, ReadIPTCFields(d));
  EXPECT_EQ(GetUniqueCCR_IPTC_ID(d), lOnce);
  EXPECT_NE(lBefore, lOnce) << "the object cycle the list lacks is dropped";
}

// The window's one value for data set 55 carries date and time together, while the picture keeps
// them apart in 55 and 60. These cases settle when 60 is written.
TEST_F(MetadataRules, ACreationDateIsWrittenWithATimeOnlyWhenThePictureHadOneOrOneIsSet)
{
  const struct {
    const char *Name;
    const char *StoredTime; // "" for none
    QString Value;
    bool TimeWritten;
  } kCases[] = {
      {"date only, a new date", "", "2021-03-04T00:00:00", false},
      {"date only, a time set", "", "2021-03-04T10:11:12", true},
      {"date and time, a new date", "154444", "2021-03-04T15:44:44", true},
  };
  const TIPTCField &lCreated = IPTCFields()[FieldIndex(55)];
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Name);
    TIPTCData d;
    d.SetString(55, "20200102");
    d.SetString(60, c.StoredTime);
    WriteIPTCField(d, lCreated, c.Value);
    EXPECT_EQ(d.GetString(55), "20210304");
    // Find gives a negative result for a data set that is absent. Midnight counts as no time if
    // the picture had none: "2021-03-04T00:00:00" leaves 60 out, and 10:11:12 adds it. A picture
    // that already had 154444 keeps a time along with its new date.
    EXPECT_EQ(d.Find(60) >= 0, c.TimeWritten);
  }
}

// Follows an edit of two pictures from the shared values to the files: load the intersection,
// change the values as a user would, and save only the ticked fields.
TEST_F(MetadataRules, SeveralPicturesShareTheirCityAndATickedCaptionIsAllThatIsWritten)
{
  Settings.IPTCUpdateFileModifiedTime = false;
  const QString a = JpegWithIPTC(fTemp.Path(), "a.jpg", {{kCity, "Oslo"}, {kCaption, "one"}, {kHeadline, "A"}});
  const QString b = JpegWithIPTC(fTemp.Path(), "b.jpg", {{kCity, "Oslo"}, {kCaption, "two"}, {kHeadline, "B"}});
  // A time far in the past, so that a save that touched the modification time would show in the
  // comparison at the end.
  const QDateTime lOld(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
  for (const QString &f : {a, b}) {
    QFile lFile(f);
    ASSERT_TRUE(lFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lFile.setFileTime(lOld, QFileDevice::FileModificationTime));
  }
  // Only what both files hold alike survives: the city is "Oslo" in each, but the captions "one"
  // and "two" differ, so the caption is read as empty.
  const TIPTCData lShared = LoadIPTCIntersection({a, b});
  TIPTCFieldValues v = ReadIPTCFields(lShared);
  EXPECT_EQ(v[FieldIndex(kCity)], "Oslo");
  EXPECT_EQ(v[FieldIndex(kCaption)], "");
  // The user types a caption and clears the headline, but unticks the headline.
  v[FieldIndex(kCaption)] = "Harbour";
  v[FieldIndex(kHeadline)] = "";
  // Runs parallel to the field table, with everything unticked except the caption. The emptied
  // headline must therefore not reach the files, which keep "A" and "B".
  QList<bool> lTicked(IPTCFields().size(), false);
  lTicked[FieldIndex(kCaption)] = true;
  TCancellingProgress lProgress(1000);
  SaveTickedIPTCFields(lProgress, {a, b}, v, lTicked);
  for (const auto &[f, lHeadline] : {std::pair{a, "A"}, std::pair{b, "B"}}) {
    EXPECT_EQ(Exiv2Value(f, "Iptc.Application2.Caption"), "Harbour");
    EXPECT_EQ(Exiv2Value(f, "Iptc.Application2.City"), "Oslo");
    EXPECT_EQ(Exiv2Value(f, "Iptc.Application2.Headline"), lHeadline);
    EXPECT_EQ(QFileInfo(f).lastModified().toUTC(), lOld);
  }
  // Two files bring the position to 45 and then 90, half of that range each, which leaves 95 for
  // the end of the run.
  EXPECT_EQ(lProgress.Positions, QList<int>({45, 90, 95}));
  EXPECT_EQ(lProgress.Labels, QStringList({"Updating a.jpg", "Updating b.jpg", "Finishing"}));
}

// Cancelling is noticed between files, not within one. The progress reports a cancel as soon as
// the first label is set, yet the first file is still handed to the writer; the second and third
// are not. The writer here only records names.
TEST_F(MetadataRules, ACancelledWriteStopsBeforeTheNextFile)
{
  const QStringList lFiles = {JpegWithIPTC(fTemp.Path(), "a.jpg", {}), JpegWithIPTC(fTemp.Path(), "b.jpg", {}),
                              JpegWithIPTC(fTemp.Path(), "c.jpg", {})};
  TCancellingProgress lProgress(1);
  QStringList lWritten;
  try {
    WriteFilesWithProgress(lProgress, lFiles, [&](const QString &f) { lWritten.append(f); });
    // Reached only if no exception came; without it a run that ignored the cancel would skip the
    // check of the message.
    FAIL() << "no cancel";
  } catch (const EKelnoException &e) {
    EXPECT_EQ(e.Message(), "Image IPTC update aborted by user.");
  }
  EXPECT_EQ(lWritten, QStringList({lFiles[0]}));
}

// The file type is judged without regard to case, as "b.JPEG" stays in, and the remaining files
// keep their order. ReadOnlyDropped stays false, because the PNG was left out for its type and not
// for its permissions.
TEST_F(MetadataRules, OnlyWritableJpegFilesTakePartAndTheCaptionSaysHowMany)
{
  const QString a = JpegWithIPTC(fTemp.Path(), "a.jpg", {}), b = JpegWithIPTC(fTemp.Path(), "b.JPEG", {});
  const QString png = fTemp.Write("c.png", "not read");
  const TEditableFiles lFiles = SelectEditableJpegFiles({a, png, b});
  EXPECT_EQ(lFiles.Files, QStringList({a, b}));
  EXPECT_FALSE(lFiles.ReadOnlyDropped);
  const QString kPrefix = "Multi Image IPTC Information - ";
  // The second half of the caption appears only when some pictures dropped out, and its wording
  // follows the number that remain: 1 takes the singular text, 2 the plural.
  const struct {
    int Given, Remaining;
    QString Caption;
  } kCases[] = {
      {3, 2, kPrefix + "3 images, 2 images support IPTC"},
      {3, 1, kPrefix + "3 images, 1 image supports IPTC"},
      {2, 2, kPrefix + "2 images"},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(MultiFileCaption(kPrefix, c.Given, c.Remaining, " image supports IPTC", " images support IPTC"),
              c.Caption);
}

TEST_F(MetadataRules, PicturesShareACommentOnlyWhenEveryOneHoldsIt)
{
  QStringList lFiles;
  for (const char *n : {"a.jpg", "b.jpg", "c.jpg"}) {
    lFiles.append(JpegWithIPTC(fTemp.Path(), n, {}));
    SaveJpegComment(lFiles.last(), "Holiday");
  }
  // Read with a separate tool first, so that the checks below do not rest on SaveJpegComment and
  // SharedJpegComment agreeing only with each other.
  ASSERT_EQ(Rdjpgcom(lFiles[2]), "Holiday");
  EXPECT_EQ(SharedJpegComment(lFiles), "Holiday");
  SaveJpegComment(lFiles[1], "Work");
  EXPECT_EQ(SharedJpegComment(lFiles), "");
  EXPECT_EQ(SharedJpegComment(lFiles.mid(2)), "Holiday");
  SaveJpegComment(lFiles[0], "");
  SaveJpegComment(lFiles[1], "");
  // Two pictures with an empty comment give the same result as two whose comments differ, so an
  // empty string does not tell a caller which of the two it was.
  EXPECT_EQ(SharedJpegComment(lFiles.mid(0, 2)), "");
}

// ---- templates

TEST_F(MetadataRules, TemplateOptionsComeFromTheTemplateWhereItHasThem)
{
  // Left without its closing tag on purpose: each case adds its options element and then closes
  // the document.
  const QString kHead = "<?xml version=\"1.0\"?><IPTC_data><tag><name>City</name><data>Rome</data><id>90</id></tag>";
  const QStringList kAllTicked = {"cleartags=True", "addkeywords=True", "addsupcategories=True"};
  const struct {
    QString Options;
    QStringList Expected;
  } kCases[] = {
      {"", kAllTicked}, // no options element: the window's values stay
      {"<options><cleartags>true</cleartags><addkeywords>false</addkeywords><addsupcategories>false</addsupcategories>"
       "</options>",
       {"cleartags=True", "addkeywords=False", "addsupcategories=False"}},
      {"<options/>", {"cleartags=False", "addkeywords=True", "addsupcategories=True"}}, // missing values: defaults
      {"<options><addkeywords>FALSE</addkeywords></options>",
       {"cleartags=False", "addkeywords=False", "addsupcategories=True"}},
  };
  for (const auto &c : kCases) {
    // Started afresh for each case, since ReadIPTCTemplateOptions edits the list in place and
    // would otherwise carry one case's values into the next.
    QStringList lList = kAllTicked;
    EXPECT_TRUE(ReadIPTCTemplateOptions(kHead + c.Options + "</IPTC_data>", lList));
    EXPECT_EQ(lList, c.Expected) << c.Options.toStdString();
  }
  QStringList lList = kAllTicked;
  // Empty text is reported as a failure and leaves the list as it was, unlike a readable template
  // without options, which succeeds.
  EXPECT_FALSE(ReadIPTCTemplateOptions("", lList));
  EXPECT_EQ(lList, kAllTicked);
  const TIPTCTemplateOptions o = IPTCOptionsFromList({"cleartags=false", "addkeywords=yes", "addsupcategories=False"});
  EXPECT_FALSE(o.ClearCurrent);
  EXPECT_TRUE(o.AddKeywords) << "anything but False ticks";
  EXPECT_FALSE(o.AddSupCategories);
}

TEST_F(MetadataRules, TemplatesAddOrReplaceKeywordsAndCanClearEverything)
{
  // Set before the first call of IPTCTemplatesPath(), so that the template is saved and listed
  // under the temporary folder.
  Settings.UserLayoutsPath = fTemp.Path() + "/Layouts/";
  TIPTCData lTemplate;
  lTemplate.SetRepeatable(kKeywords, {"sea", "boat"});
  lTemplate.SetString(kCity, "Bergen");
  const QString lFile = IPTCTemplateFileName(IPTCTemplatesPath(), "Coast");
  QDir().mkpath(IPTCTemplatesPath());
  SaveIPTCTemplate(lFile, lTemplate, IPTCLoadOptions({IloAddKeywords}));
  EXPECT_TRUE(TTempFolder::Read(lFile).startsWith("\xEF\xBB\xBF<?xml")) << "UTF-8 with a byte-order mark";
  EXPECT_EQ(IPTCTemplateNames(IPTCTemplatesPath()), QStringList({"Coast"}));
  const QString lXML = ReadIPTCTemplateText(lFile);

  // Builds a new picture for each case, because ApplyIPTCTemplate changes the data it is given.
  const auto Picture = [] {
    TIPTCData d;
    d.SetRepeatable(kKeywords, {"boat", "rain"});
    d.SetRepeatable(kCategories, {"Travel"});
    d.SetString(kCaption, "Quay");
    return d;
  };
  // With IloAddKeywords the template's keywords come first and the picture's others follow: "sea",
  // "boat" and then "rain", with "boat" kept once. Without it they replace the picture's.
  // IloClearCurrent empties the picture first, so "rain" and the caption are gone even though
  // keywords are to be added. The options passed here decide, not those saved in the template.
  const struct {
    TIPTCLoadOptions Options;
    QStringList Keywords;
    QString Caption;
  } kCases[] = {
      {IPTCLoadOptions({IloAddKeywords}), {"sea", "boat", "rain"}, "Quay"},
      {0, {"sea", "boat"}, "Quay"},
      {IPTCLoadOptions({IloClearCurrent, IloAddKeywords}), {"sea", "boat"}, ""},
  };
  for (const auto &c : kCases) {
    TIPTCData d = Picture();
    ApplyIPTCTemplate(d, lXML, c.Options);
    EXPECT_EQ(d.GetRepeatable(kKeywords), c.Keywords);
    EXPECT_EQ(d.GetString(kCaption), c.Caption);
    EXPECT_EQ(d.GetString(kCity), "Bergen");
  }
}

TEST_F(MetadataRules, ABrokenTemplateChangesNoField)
{
  TIPTCData d;
  d.SetString(kCaption, "Quay");
  // The closing tag of the root is missing, but the City tag before it is complete. Neither that
  // city nor the clearing asked for by IloClearCurrent may take effect, so the text has to be
  // parsed to its end before any field changes.
  const QString lBroken = "<?xml version=\"1.0\"?><IPTC_data><tag><name>City</name><data>Rome</data></tag>";
  EXPECT_THROW(ApplyIPTCTemplate(d, lBroken, IPTCLoadOptions({IloClearCurrent})), EKelnoException);
  EXPECT_EQ(d.GetString(kCaption), "Quay");
  EXPECT_EQ(d.GetString(kCity), "");
}

TEST_F(MetadataRules, TemplateTextWithoutAMarkIsReadAsUtf8OrWindows1252)
{
  const QString kXML = "<IPTC_data><tag><name>City</name><data>%1</data></tag></IPTC_data>";
  // The same name in two encodings: C3 BC is the UTF-8 form of the u with diaeresis, and a lone FC
  // is that letter in Windows-1252 but is not valid UTF-8, which is what lets the reader tell them
  // apart.
  const struct {
    QByteArray Bytes;
    QString City;
  } kCases[] = {
      {kXML.arg("Z\xC3\xBCrich").toUtf8(), QString::fromUtf8("Z\xC3\xBCrich")},
      {QByteArray("<IPTC_data><tag><name>City</name><data>Z\xFCrich</data></tag></IPTC_data>"),
       QString::fromUtf8("Z\xC3\xBCrich")},
  };
  for (const auto &c : kCases) {
    TIPTCData d;
    ApplyIPTCTemplate(d, ReadIPTCTemplateText(fTemp.Write("t.xml", c.Bytes)), 0);
    EXPECT_EQ(d.GetString(kCity), c.City);
  }
}

TEST_F(MetadataRules, TemplateNamesAreTheFileNamesAndAMissingFolderListsNone)
{
  QStringList lNames = {"Coast", "City"};
  // The result is the position of the name in the list, whether it was found or appended. Names
  // are compared with case, so "coast" is added as a third entry at 2.
  EXPECT_EQ(AddIPTCTemplateName(lNames, "Coast"), 0);
  EXPECT_EQ(AddIPTCTemplateName(lNames, "coast"), 2) << "another file";
  EXPECT_EQ(lNames, QStringList({"Coast", "City", "coast"}));
  EXPECT_TRUE(IPTCTemplateNames(fTemp.Path() + "/none/").isEmpty());
  // Listing must not create the folder it was asked about.
  EXPECT_FALSE(QFileInfo::exists(fTemp.Path() + "/none"));
}

// ---- EXIF rows

TEST_F(MetadataRules, ExifRowsHideUnknownTagsOnRequest)
{
  TExifInfo lInfo;
  TEXIFTag t;
  // Mixes the ways a tag counts as unknown (a value of "Unknown (3)", the name "UnknownTag", a
  // blank name) with known tags, on both the maker and the general side.
  const struct {
    const char *Name, *Value;
    bool Maker, Unknown;
  } kTags[] = {{"Make", "Canon", false, false},
               {"Flash", "Unknown (3)", true, true},
               {"UnknownTag", "4", true, true},
               {" ", "5", false, true},
               {"ISO", "100", true, false}};
  for (const auto &k : kTags) {
    t.Name = QLatin1String(k.Name);
    t.ValueString = QLatin1String(k.Value);
    t.IsMakerTag = k.Maker;
    lInfo.Tags.append(t);
    EXPECT_EQ(ExifTagUnknown(t.Name, t.ValueString), k.Unknown) << k.Name;
  }
  const auto Names = [](const QList<TExifRow> &aRows) {
    QStringList n;
    for (const TExifRow &r : aRows)
      n.append(r.Name);
    return n;
  };
  // Maker tags are grouped under their own header after the general ones, each group in the order
  // of the tags. Hiding the unknown ones drops "Flash", "UnknownTag" and the blank name.
  EXPECT_EQ(Names(ExifAllRows(lInfo, true)), QStringList({"General Information", "Make", "Vendor Information", "ISO"}));
  EXPECT_EQ(Names(ExifAllRows(lInfo, false)),
            QStringList({"General Information", "Make", " ", "Vendor Information", "Flash", "UnknownTag", "ISO"}));
  // The general header stays even with no tags, but the vendor header does not appear without a
  // vendor row.
  EXPECT_EQ(Names(ExifAllRows(TExifInfo(), true)), QStringList({"General Information"}));
  EXPECT_EQ(Names(ExifSummaryRows(lInfo, {})), QStringList({"No EXIF info available"}));
  const QList<TExifRow> lSummary = ExifSummaryRows(lInfo, {"ISO", "Model"});
  // A requested name that the picture lacks still gets a row. "Model" has no value, so its text is
  // the bare name, without a colon.
  EXPECT_EQ(Names(lSummary), QStringList({"Summary", "ISO", "Model"}));
  EXPECT_EQ(ExifRowText(lSummary[1]), "ISO: 100");
  EXPECT_EQ(ExifRowText(lSummary[2]), "Model");
  // The start of a name is enough to find its row, and the header counts as row 0, which puts
  // "Model" at 2. An empty search finds nothing, rather than matching the first row.
  EXPECT_EQ(FindExifRow(lSummary, "Mod"), 2);
  EXPECT_EQ(FindExifRow(lSummary, ""), -1);
}

TEST_F(MetadataRules, APictureWithoutExifOrAPngListsOnlyTheHeader)
{
  const QString lJpeg = JpegWithIPTC(fTemp.Path(), "plain.jpg", {});
  QImage lImage(8, 8, QImage::Format_RGB32);
  lImage.fill(Qt::red);
  const QString lPng = fTemp.File("p.png");
  ASSERT_TRUE(lImage.save(lPng));
  for (const QString &f : {lJpeg, lPng}) {
    TExifInfo lInfo;
    // Loading may throw or simply return for a file without EXIF. Either is accepted, since what
    // matters is the rows made from lInfo afterwards.
    try {
      lInfo.LoadFromFile(f, hptEXIF);
    } catch (const std::exception &) {
    }
    const QList<TExifRow> lRows = ExifAllRows(lInfo, true);
    ASSERT_EQ(lRows.size(), 1) << f.toStdString();
    EXPECT_TRUE(lRows[0].Header);
  }
}
