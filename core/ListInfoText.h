#pragma once
// The explorer's thumbnail info-text templates and the one in use.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TListInfoText;

class TInfoText {
public:
  explicit TInfoText(TListInfoText *aOwner) : fOwner(aOwner) {}
  QString Name;
  const QString &Text() const { return fText; }
  // A different text makes the owner's field lists stale.
  void SetText(const QString &aValue);

private:
  friend class TListInfoText;
  TListInfoText *fOwner;
  QString fText; // lines separated by CR LF
};

class TListInfoText {
public:
  int Count() const { return int(fItems.size()); }
  TInfoText *GetItem(int aIndex) const { return fItems.at(size_t(aIndex)).get(); }
  TInfoText *AddInfoText(const QString &aName);
  // Frees the text; a selection at or after it moves back by one.
  void Delete(int aIndex);
  // Frees every text; the selected index stays.
  void Clear();
  // The two built-in templates, the first selected.
  void Reset();

  int SelectedIndex() const { return fSelectedIndex; }
  void SetSelectedIndex(int aValue);
  TInfoText *GetSelected() const;
  QString GetSelectedText() const;

  // The "Field" arguments of the selected template's EXIF and IPTC tags, in
  // order; "DateTime" joins the EXIF list when the template shows the age.
  const QStringList &GetEXIFFields();
  const QStringList &GetIPTCFields();

private:
  friend class TInfoText;
  void UpdateEXIFIPTCFields();

  std::vector<std::unique_ptr<TInfoText>> fItems;
  int fSelectedIndex = -1;
  QStringList fEXIFFields;
  QStringList fIPTCFields;
  bool EXIFFieldsNeedUpdate = true;
};
