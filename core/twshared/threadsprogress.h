#pragma once
// One bar per worker thread of a gallery run, keyed by thread id: a text, a
// base colour and a thin progress strip. Callers change a bar through its
// setters and then call InvalidateItem.

#include <QImage>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class TThreadsProgressPanel;

class TThreadProgressItem {
public:
  TThreadProgressItem() { Clear(); }
  void Clear();

  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool aValue) { fEnabled = aValue; }
  int32_t Progress100() const { return fProgress100; }
  void SetProgress100(int32_t aValue) { fProgress100 = std::clamp(aValue, 0, 100); }
  QString Text() const { return fText; }
  void SetText(const QString &aValue) { fText = aValue; }
  int32_t ThreadID() const { return fThreadID; }
  void SetThreadID(int32_t aValue) { fThreadID = aValue; }
  uint32_t BGColor() const { return fBGColor; } // ARGB
  void SetBGColor(uint32_t aValue);
  uint32_t BGColorDark() const { return fBGColorDark; }
  uint32_t BGColorLight() const { return fBGColorLight; }

private:
  bool fEnabled = true;
  int32_t fProgress100 = 0;
  QString fText;
  int32_t fThreadID = -1;
  uint32_t fBGColor = 0xFFFFFFFF;
  uint32_t fBGColorDark = 0;
  uint32_t fBGColorLight = 0;
};

class TThreadsProgressPanel : public QWidget {
  Q_OBJECT
public:
  // aOwner becomes the parent; without one, std::invalid_argument.
  explicit TThreadsProgressPanel(QWidget *aOwner);
  ~TThreadsProgressPanel() override;

  // A new bar, showing only its text until enabled.
  TThreadProgressItem *Add(int32_t aThreadID, const QString &aText, uint32_t aColor);
  void Clear();
  void DeleteByThreadID(int32_t aThreadID);
  TThreadProgressItem *GetItemByThreadID(int32_t aThreadID) const;
  int GetItemIndex(const TThreadProgressItem *aItem) const;
  int Count() const { return int(fItems.size()); }
  TThreadProgressItem *Item(int aIndex) const;
  void InvalidateItem(const TThreadProgressItem *aItem);
  // As high as its bars, at least one.
  void FitHeight();
  int ItemHeight() const { return fItemHeight; }

protected:
  void paintEvent(QPaintEvent *aEvent) override;

private:
  void CalcItemHeight();
  QRect ItemRect(int aIndex) const;

  QImage fBitmapPaint;
  std::vector<std::unique_ptr<TThreadProgressItem>> fItems;
  int32_t fTextHeight = 0;
  int32_t fItemHeight = 0;
};
