#pragma once
// Records made in code for the image list tests, and a stand-in for the
// picture geometry, the stored order and the effect chain.

#include "core/ImageInfoList.h"
#include "core/ImageServices.h"

#include <QHash>
#include <QSize>
#include <algorithm>
#include <initializer_list>

// Fits into the box keeping the aspect ratio, margins added; records calls.
class TTestImageServices : public TImageServicesIntf {
public:
  TTestImageServices() { fPrevious = SetImageServices(this); }
  ~TTestImageServices() override { SetImageServices(fPrevious); }
  void ScaleHeightWidth(int aHeightIn, int aWidthIn, int aMaxHeight, int aMaxWidth, int aBorderDeltaHeight,
                        int aBorderDeltaWidth, int &aHeightOut, int &aWidthOut, bool, bool, bool) override
  {
    ++ScaleCalls;
    LastIn = {aWidthIn, aHeightIn};
    const double f =
        std::min(double(aMaxWidth - aBorderDeltaWidth) / aWidthIn, double(aMaxHeight - aBorderDeltaHeight) / aHeightIn);
    aWidthOut = int(aWidthIn * f + 0.5) + aBorderDeltaWidth;
    aHeightOut = int(aHeightIn * f + 0.5) + aBorderDeltaHeight;
  }
  void EffectChainDeltas(const TEffectChain *aChain, int &aDeltaHeight, int &aDeltaWidth) override
  {
    aDeltaHeight = aDeltaWidth = aChain ? 10 : 0;
  }
  bool GetCustomSortIndex(const QString &aFullFileName, int32_t &aSortIndex) override
  {
    if (!Order.contains(aFullFileName))
      return false;
    aSortIndex = Order.value(aFullFileName);
    return true;
  }
  int ScaleCalls = 0;
  QSize LastIn;
  QHash<QString, int32_t> Order;

private:
  TImageServicesIntf *fPrevious = nullptr;
};

// A chain that only knows its name; copies are separate objects.
class TTestChain : public TEffectChain {
public:
  explicit TTestChain(QString aName) : Name(std::move(aName)) {}
  std::unique_ptr<TEffectChain> Clone() const override { return std::make_unique<TTestChain>(Name); }
  void Clear() override { Name.clear(); }
  void SaveToIni(TMemIniFile64 &, const QString &) const override {}
  void LoadFromIni(const TMemIniFile64 &, const QString &) override {}
  QString Name;
};

// A record of aList named aFileName, selected, as a folder scan leaves it.
inline TKelnoImageInfo *AddRecord(TImageInfoList &aList, const QString &aFileName)
{
  auto *r = new TKelnoImageInfo;
  r->Clear();
  r->ImageList = &aList;
  r->FileName = aFileName;
  aList.Add(r);
  ++aList.SelCount;
  return r;
}

inline QStringList FileNames(const TImageInfoList &aList)
{
  QStringList l;
  aList.GetFileList(l);
  return l;
}
