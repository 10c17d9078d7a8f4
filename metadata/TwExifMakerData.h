#pragma once
// The maker-note tables of the table-driven makers, their formatters, and
// the walk that names, formats and appends the entries of such a note.

#include "metadata/TwExif.h"

class TExifParse;

// One maker table row. Desc is a longer label (none: the same as Name);
// Options is a code list "1:Color,2:Monochrome".
struct TTagEntry {
  uint16_t Tag;
  const char *Name;
  const char *Desc;
  const char *Options;
  void (*FormatFunction)(TTIFFTag &aTag);
};

struct TMakerTable {
  const TTagEntry *Rows;
  int Count;
};

extern const TMakerTable Nikon1Table, Nikon2Table, Olympus1Table, Casio1Table, Fuji1Table, Epson1Table, Sanyo1Table,
    MinoltaTable;

// The table of a dialect; none for Canon and unknown makers.
const TMakerTable *MakerTableOf(TExifMaker aMaker);

// Hands the maker-note walk and the Canon finder to the EXIF readers.
void InstallMakerNoteDecoders();

// Chooses the dialect's directory and walks it within aParse; installed as
// the container's maker-note decoder.
void ProcessExifMakerData(TExifInfo &aInfo, TExifParse &aParse);
// Names aTag from the dialect's table; the row found, or none.
const TTagEntry *LookupMakerTagData(const TExifInfo &aInfo, TTIFFTag &aTag);
void FormatAndAddMakerTag(TExifInfo &aInfo, TTIFFTag &aTag);
QString FormatNumber(const QByteArray &aRawData, TEXIFRawDataType aDataFormat, const QString &aOptions,
                     bool aMotorolaOrder);
// One maker tag per line "name=value".
void AddMakerCSVList(TExifInfo &aInfo, const QString &aList);

QString DecodeField(const QString &aOptions, const QString &aIndex);
QString FormatExifNumber(TByteView aBuffer, TEXIFRawDataType aExifDataFormat, bool aMotorolaOrder);
double RationalToFloat(const QString &aInput);

QString ExifFormat_Nikon1TableTags(TTIFFTag &aTag);
QString ExifFormat_Nikon2TableTags(TTIFFTag &aTag);
void FormatNikonLensInformation(TTIFFTag &aTag);
