/*
 * Checks a list of named text templates and the EXIF and IPTC field names it extracts from the
 * selected one. The field lists follow both the selection and the current text of the selected
 * template, and are empty while nothing is selected.
 */
#include "core/ListInfoText.h"

#include <gtest/gtest.h>

TEST(ListInfoTextTest, ResetGivesTheBuiltInTemplates)
{
  TListInfoText lList;
  EXPECT_EQ(lList.SelectedIndex(), -1);
  // Reset must discard this entry, and it also selects the first template.
  lList.AddInfoText(QStringLiteral("Mine"))->SetText(QStringLiteral("<filename>"));
  lList.Reset();
  ASSERT_EQ(lList.Count(), 2);
  EXPECT_EQ(lList.GetItem(0)->Name, QStringLiteral("General"));
  EXPECT_EQ(lList.GetItem(1)->Name, QStringLiteral("Title 1 only"));
  EXPECT_EQ(lList.GetItem(1)->Text(), QStringLiteral("<FileTitle1>"));
  EXPECT_EQ(lList.SelectedIndex(), 0);
  EXPECT_TRUE(lList.GetSelectedText().startsWith(QStringLiteral("<FileIndex>: <filename>\r\n<FileTitle1>\r\n\r\n")));
  EXPECT_TRUE(lList.GetSelectedText().endsWith(QStringLiteral("\r\nCamera: <exif field=Model>")));
  EXPECT_EQ(lList.GetEXIFFields(),
            (QStringList{"DateTime", "ExposureTime", "ApertureValue", "ISOSpeedRatings", "Model"}));
  EXPECT_TRUE(lList.GetIPTCFields().isEmpty());
}

TEST(ListInfoTextTest, FieldListsFollowSelectionAndText)
{
  TListInfoText lList;
  TInfoText *lAge = lList.AddInfoText(QStringLiteral("Age"));
  lAge->SetText(QStringLiteral("<ImageAge> days"));
  TInfoText *lTags = lList.AddInfoText(QStringLiteral("Tags"));
  lTags->SetText(QStringLiteral("<EXIF Field=Make> <iptc field=\"Object Name\"> <Exif field=Make>"));
  EXPECT_TRUE(lList.GetEXIFFields().isEmpty()); // nothing selected

  lList.SetSelectedIndex(0);
  // The template names no EXIF field, but an image's age needs its date, so DateTime is listed.
  EXPECT_EQ(lList.GetEXIFFields(), QStringList{QStringLiteral("DateTime")});
  lList.SetSelectedIndex(1);
  // Tag names match in any case and a field used twice is listed twice.
  EXPECT_EQ(lList.GetEXIFFields(), (QStringList{"Make", "Make"}));
  EXPECT_EQ(lList.GetIPTCFields(), QStringList{QStringLiteral("Object Name")});
  lTags->SetText(QStringLiteral("<exif field=Model>"));
  EXPECT_EQ(lList.GetEXIFFields(), QStringList{QStringLiteral("Model")});

  // Deleting the selected text moves the selection to the one before.
  lList.Delete(1);
  EXPECT_EQ(lList.SelectedIndex(), 0);
  // With no entry left the index returns to -1 and the selected item is null.
  lList.Delete(0);
  EXPECT_EQ(lList.SelectedIndex(), -1);
  EXPECT_EQ(lList.GetSelected(), nullptr);
}
