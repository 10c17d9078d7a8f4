#pragma once
// Image effects: steps that change a 32-bit picture in place (borders,
// bevels, shadows, masks, frame pictures, rotations, captions, logos, colour
// changes), chains of them, and their storage in INI sections.
//
// Every picture that is built draws with its own copy of a chain, so effect
// objects are never shared between threads and are not locked.

#include "imaging/ImageTextPosition.h"
#include "imaging/ImagingTypes.h"
#include "imaging/twDropShadow.h"
#include "imaging/twImageborders/imagetexts.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBitmap32;
class TMemIniFile64;
class QWidget;

// Stored ordinals: never reorder.
enum TRandomType : int32_t { rtAllSame = 0, rtRandom = 1, rtRandomMaxOnly = 2 };
enum TImageSizeLocation : int32_t {
  islTopLeft = 0,
  islTopRight = 1,
  islCenter = 2,
  islBottomLeft = 3,
  islBottomRight = 4
};

class TImageEffect;
using TImageEffectNotify = std::function<void(TImageEffect *aSender)>;
// Replaces the title tags of the picture being built in aText.
using TImageEffectOnDrawText = std::function<void(TImageEffect *aSender, QString &aText)>;

// The effect editor's option frames are windows the designer makes; it
// installs these two hooks at start. The create hook returns the frame of the
// effect's kind, owned by aOwner and bound to the effect (for the kinds
// without settings an empty frame); the refresh hook copies the effect's
// values into its frame.
extern std::function<QWidget *(TImageEffect *aEffect, QWidget *aOwner)> CreateImageEffectFrameEvent;
extern std::function<void(TImageEffect *aEffect, QWidget *aFrame)> RefreshImageEffectFrameEvent;

// Where missing mask and frame pictures are looked for under the same file
// name; set by the designer when its window is made, on the user-interface
// thread. Gallery runs take them when they start (EffectPictureCache.h).
extern QString MaskImagesFolder;
extern QString OverlayImagesFolder;

class TImageEffect {
public:
  // A plain effect: kind ietParent, draws nothing.
  TImageEffect();
  virtual ~TImageEffect();
  TImageEffect(const TImageEffect &) = delete;
  TImageEffect &operator=(const TImageEffect &) = delete;

  virtual void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName);
  // The defaults of the kind.
  virtual void Clear();
  virtual void CreateOptionsForm(QWidget *aOwner);
  // Copies the settings of an effect of the same kind (only the base fields
  // of another kind); never the handlers, Bitmap or FormEdit.
  virtual void Assign(const TImageEffect &Source);
  // Draws on Bitmap; nothing when disabled. Raises when enabled without one.
  virtual void Draw();
  virtual int32_t GetImageEffectDeltaHeight() const;
  virtual int32_t GetImageEffectDeltaWidth() const;
  // Whether drawing would change anything.
  virtual bool IsDrawn() const;
  virtual void RefreshGUI();
  virtual void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const;

  // Fires OnChanged; the option frames call it after each edit, which also
  // ends a stand-in (SavedInstead).
  void DoChange();
  virtual void SetOnChanged(const TImageEffectNotify &aHandler) { fOnChanged = aHandler; }
  const TImageEffectNotify &OnChanged() const { return fOnChanged; }
  // Whether the section read last was in the current format (key "Type").
  bool UseNewLoad() const { return fUseNewLoad; }

  // The settings get their values from the constructor and Clear().
  TBitmap32 *Bitmap = nullptr; // not owned
  uint32_t Color;              // ARGB
  TImageEffectType EffectType;
  bool Enabled;
  QWidget *FormEdit = nullptr; // owned by the owner given to CreateOptionsForm
  QString Name;
  int32_t Transparency; // percent
  QString TypeName;
  int32_t Width; // pixels
  // While the effect editor shows a listed picture in place of a mask or
  // frame picture that is not listed, the effect as the gallery holds it: a
  // chain saves that (with the name and check mark given here) until the
  // user edits the effect. Copies of the effect do not take it.
  std::unique_ptr<TImageEffect> SavedInstead;

protected:
  TImageEffect(TImageEffectType aType, const char *aTypeName);
  // The base's check before drawing: false when disabled.
  bool BeginDraw() const;

private:
  TImageEffectNotify fOnChanged;
  bool fUseNewLoad = false;
};

// An effect of a kind this release does not know (one a later release
// wrote): it draws nothing, and keeps every key of its section as read, so
// that saving gives the file back what it held, with the name and the
// check mark the user changed here.
class TImageEffect_None : public TImageEffect {
public:
  TImageEffect_None();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  void Assign(const TImageEffect &Source) override;
  bool IsDrawn() const override { return false; }
  // Draws nothing; a run tells of an enabled one of a kind it does not know.
  void Draw() override;
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;

private:
  std::vector<std::pair<QString, QString>> fStoredKeys;
  QString fStoredName;
  bool fStoredEnabled = true;
};

class TImageEffect_SolidBorder : public TImageEffect {
public:
  TImageEffect_SolidBorder();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  void Clear() override;
  void Assign(const TImageEffect &Source) override;
  void Draw() override;
  int32_t GetImageEffectDeltaHeight() const override;
  int32_t GetImageEffectDeltaWidth() const override;
  bool IsDrawn() const override { return Enabled && Width > 0; }
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;

  bool DrawBottom, DrawLeft, DrawRight, DrawTop, OnImage;

protected:
  TImageEffect_SolidBorder(TImageEffectType aType, const char *aTypeName);
};

// The button edges lie on the picture: they add nothing to its size.
class TImageEffect_Button : public TImageEffect_SolidBorder {
public:
  TImageEffect_Button();
  void Clear() override;
  void Draw() override;
  int32_t GetImageEffectDeltaHeight() const override { return 0; }
  int32_t GetImageEffectDeltaWidth() const override { return 0; }

protected:
  TImageEffect_Button(TImageEffectType aType, const char *aTypeName);
};

class TImageEffect_3DBevel : public TImageEffect_Button {
public:
  TImageEffect_3DBevel();
};

class TImageEffect_InvertedButton : public TImageEffect_Button {
public:
  TImageEffect_InvertedButton();
};

class TImageEffect_DropShadow : public TImageEffect {
public:
  TImageEffect_DropShadow();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  void Clear() override;
  void Assign(const TImageEffect &Source) override;
  void Draw() override;
  int32_t GetImageEffectDeltaHeight() const override;
  int32_t GetImageEffectDeltaWidth() const override;
  bool IsDrawn() const override;
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;

  TDropShadowSettings DropShadowSettings;
};

class TImageEffect_Multi : public TImageEffect {
public:
  TImageEffect_Multi();
  ~TImageEffect_Multi() override;
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  // Frees the members and resets the chain's own fields.
  void Clear() override;
  void Assign(const TImageEffect &Source) override;
  void Draw() override;
  int32_t GetImageEffectDeltaHeight() const override;
  int32_t GetImageEffectDeltaWidth() const override;
  bool IsDrawn() const override;
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;

  // Take ownership and hand the chain's handlers to the effect.
  void Add(std::unique_ptr<TImageEffect> aImageEffect);
  void Insert(int aIndex, std::unique_ptr<TImageEffect> aImageEffect);
  // Frees the member; an index out of range changes nothing.
  void Delete(int aIndex);
  // Takes a member out without freeing it (for moving it elsewhere).
  std::unique_ptr<TImageEffect> Extract(int aIndex);
  int Count() const { return int(fEffects.size()); }
  TImageEffect *Items(int aIndex) const { return fEffects[size_t(aIndex)].get(); }
  const std::vector<std::unique_ptr<TImageEffect>> &Effects() const { return fEffects; }
  // Enabled members; 0 when the chain itself is disabled.
  int CountEnabled() const;

  // Set on the chain and every member (OnDrawText: the text members).
  void SetOnChanged(const TImageEffectNotify &aHandler) override;
  void SetOnDrawText(const TImageEffectOnDrawText &aHandler);
  const TImageEffectOnDrawText &OnDrawText() const { return fOnDrawText; }

private:
  void HandTo(TImageEffect &aEffect) const;

  std::vector<std::unique_ptr<TImageEffect>> fEffects;
  TImageEffectOnDrawText fOnDrawText;
};

class TImageEffect_Mask : public TImageEffect {
public:
  TImageEffect_Mask();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  void Clear() override;
  void Assign(const TImageEffect &Source) override;
  void Draw() override;
  bool IsDrawn() const override { return Enabled && !MaskFullFileName.isEmpty(); }
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;

  QString MaskFullFileName;
};

class TImageEffect_ImageOverlay : public TImageEffect {
public:
  TImageEffect_ImageOverlay();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  void Clear() override;
  void Assign(const TImageEffect &Source) override;
  void Draw() override;
  int32_t GetImageEffectDeltaHeight() const override;
  int32_t GetImageEffectDeltaWidth() const override;
  bool IsDrawn() const override { return Enabled && !FullFileName.isEmpty(); }
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;
  // The defaults kept beside a frame picture: the frame keys and the shadow,
  // without the file name and the base keys.
  void LoadFromIniOverlayOnly(const TMemIniFile64 &aIniFile, const QString &aSectionName);
  void SaveToIniOverlayOnly(TMemIniFile64 &aIniFile, const QString &aSectionName) const;

  bool BitmapOnTop;
  QString FullFileName;
  TMargins Margins;
  TImageSizeLocation Location;
  int32_t StretchSize;
  TDropShadowSettings DropShadowSettings;
};

class TImageEffect_Rotate : public TImageEffect {
public:
  TImageEffect_Rotate();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  void Clear() override;
  void Assign(const TImageEffect &Source) override;
  void Draw() override;
  bool IsDrawn() const override { return Enabled && Rotation != 0; }
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;

  TRandomType RandomType;
  TG32ResamplingFilter Resampler;
  int32_t Rotation; // degrees
};

class TImageEffect_Text : public TImageEffect {
public:
  TImageEffect_Text();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  void Clear() override;
  void Assign(const TImageEffect &Source) override;
  void Draw() override;
  bool IsDrawn() const override { return Enabled && !ImageText.Text.isEmpty(); }
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;

  void SetOnDrawText(const TImageEffectOnDrawText &aHandler) { fOnDrawText = aHandler; }
  TImageText ImageText;

private:
  TImageEffectOnDrawText fOnDrawText;
};

class TImageEffect_Logo : public TImageEffect {
public:
  TImageEffect_Logo();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  void Clear() override;
  void Assign(const TImageEffect &Source) override;
  void Draw() override;
  bool IsDrawn() const override;
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;

  QString FullFileName;
  TImageTextPosition Position;
  int32_t XOffSet, YOffSet;
  bool WaterMark;
  int32_t WatermarkIntensity;
  bool ReversedWaterMark;
  int32_t Rotation;
  double Scale;
};

class TImageEffect_GrayScale : public TImageEffect {
public:
  TImageEffect_GrayScale();
  void Draw() override;
};

class TImageEffect_Sepia : public TImageEffect {
public:
  TImageEffect_Sepia();
  void Draw() override;
};

class TImageEffect_GroundReflection : public TImageEffect {
public:
  TImageEffect_GroundReflection();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  void Clear() override;
  void Assign(const TImageEffect &Source) override;
  void Draw() override;
  int32_t GetImageEffectDeltaHeight() const override { return Enabled ? MirrorSize + SpacerHeight : 0; }
  bool IsDrawn() const override { return Enabled && MirrorSize > 0; }
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;

  int32_t MirrorSize;
  int32_t SpacerHeight;
};

class TImageEffect_3DProjection : public TImageEffect {
public:
  TImageEffect_3DProjection();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  void Clear() override;
  void Assign(const TImageEffect &Source) override;
  void Draw() override;
  bool IsDrawn() const override { return Enabled && TransformAmount != 0; }
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;

  TG32ResamplingFilter Resampler;
  TRandomType RandomType;
  int32_t TransformAmount; // -100 ... 100
};

class TImageEffect_ColorMixer : public TImageEffect {
public:
  TImageEffect_ColorMixer();
  void LoadFromIni(const TMemIniFile64 &aIniFile, const QString &aSectionName) override;
  void Clear() override;
  void Assign(const TImageEffect &Source) override;
  void Draw() override;
  bool IsDrawn() const override { return Enabled && ColorRotation != 0 && Intensity > 0; }
  void SaveToIni(TMemIniFile64 &aIniFile, const QString &aSectionName) const override;

  TRandomType RandomType;
  int32_t ColorRotation; // degrees
  int32_t Intensity;     // saturation of the new colours
};

// A new effect of the kind with its defaults; unknown kinds and ietParent
// give TImageEffect_None.
std::unique_ptr<TImageEffect> CreateImageEffect(TImageEffectType aEffectType);

// Reads an effect or a chain from a section into aImageEffect (not null),
// replacing the object when the stored kind differs. At top level the result
// is always a chain.
void LoadImageEffects(std::unique_ptr<TImageEffect> &aImageEffect, const TMemIniFile64 &aIniFile,
                      const QString &aSectionName, bool aIsTopLevel);

// Limits on what a file can ask for, so that a hostile file cannot make
// millions of effects, huge blurs or sizes that overflow.
constexpr int kMaxChainMembers = 1000;    // members of one chain
constexpr int kMaxEffectsPerLoad = 10000; // effects of one stored chain, nested ones included
constexpr int kMaxChainDepth = 16;        // chains inside chains
constexpr int kMaxBlurWidth = 1000;       // shadow blur radius and distance
constexpr int kMaxEffectPixels = 65500;   // widths, margins, offsets
