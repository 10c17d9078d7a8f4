/*
 * Lists the page encodings a user can choose from and checks a text against their stored values.
 */
#include "core/HTMLEncodings.h"

// The row count is repeated in the header, and both must change together with the rows. One row
// too many does not compile, but one too few does, leaving null pointers in the last row.
const THTMLEncoding HTMLEncodings[25] = {
    {"[None]", ""},
    {"Arabic (iso-8859-6)", "iso-8859-6"},
    {"Baltic (windows-1257)", "windows-1257"},
    {"Baltic (ISO-8859-13)", "iso-8859-13"},
    {"Central European (MacCE)", "x-mac-ce"},
    {"Central European (Windows-1250)", "windows-1250"},
    {"Central European (iso-8859-2)", "iso-8859-2"},
    {"Cyrillic (KOI8-R)", "koi8-r"},
    {"Cyrillic (MacCyrillic)", "x-mac-cyrillic"},
    {"Cyrillic (iso-8859-5)", "iso-8859-5"},
    {"Cyrillic (windows-1251)", "windows-1251"},
    {"Estonian (ISO-8859-15)", "iso-8859-15"},
    {"Greek (MacGreek)", "x-mac-greek"},
    {"Greek (Windows-1253)", "windows-1253"},
    {"Greek (iso-8859-7)", "iso-8859-7"},
    {"Japanese (EUC)", "euc-jp"},
    {"Japanese (JIS)", "iso-2022-jp"},
    {"Japanese (Shift_JIS)", "Shift_jis"},
    {"Korean (EUC-KR)", "euc-kr"},
    {"Simplified Chinese (GB2312)", "gb2312"},
    {"Traditional Chinese (Big 5)", "big5"},
    {"Turkish (ISO-8859-9)", "iso-8859-9"},
    {"Unicode (UTF-8)", "utf-8"},
    {"Western (Latin1)", "iso-8859-1"},
    {"Windows-1252", "Windows-1252"},
};

bool IsValidHTMLEncoding(const QString &anEncoding)
{
  // Only the stored value counts, not the shown name, and letter case must match: "utf-8" is
  // found, "UTF-8" and "Unicode (UTF-8)" are not.
  for (const THTMLEncoding &e : HTMLEncodings)
    if (anEncoding == QLatin1String(e.Value))
      return true;
  return false;
}
