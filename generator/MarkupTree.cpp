#include "generator/MarkupTree.h"

#include <algorithm>

namespace {

bool OneOf(const QString &aName, std::initializer_list<const char *> aNames)
{
  return std::any_of(aNames.begin(), aNames.end(), [&](const char *n) { return aName == QLatin1String(n); });
}

// The start tags that leave SVG and MathML for HTML.
bool Breakout(const QString &aName, const std::function<QString(const char *)> &aAttribute)
{
  if (aName == QLatin1String("font"))
    return !aAttribute("color").isNull() || !aAttribute("face").isNull() || !aAttribute("size").isNull();
  return OneOf(aName,
               {"b",     "big",   "blockquote", "body",   "br",   "center", "code",  "dd", "div",  "dl",   "dt",
                "em",    "embed", "h1",         "h2",     "h3",   "h4",     "h5",    "h6", "head", "hr",   "i",
                "img",   "li",    "listing",    "menu",   "meta", "nobr",   "ol",    "p",  "pre",  "ruby", "s",
                "small", "span",  "strong",     "strike", "sub",  "sup",    "table", "tt", "u",    "ul",   "var"});
}

TMarkupText TextOf(const QString &aName)
{
  if (aName == QLatin1String("script"))
    return mtScript;
  if (OneOf(aName, {"style", "xmp", "iframe", "noembed", "noframes", "noscript"}))
    return mtRawText;
  if (OneOf(aName, {"textarea", "title"}))
    return mtRCData;
  return aName == QLatin1String("plaintext") ? mtPlainText : mtData;
}

bool Heading(const QString &aName)
{
  return OneOf(aName, {"h1", "h2", "h3", "h4", "h5", "h6"});
}

// Start tags that close an open p element first.
bool ClosesP(const QString &aName)
{
  return Heading(aName)
         || OneOf(aName, {"address", "article", "aside",    "blockquote", "center", "details", "dialog",  "dir",
                          "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "header",  "hgroup",
                          "main",    "menu",    "nav",      "ol",         "p",      "search",  "section", "summary",
                          "ul",      "pre",     "listing",  "plaintext",  "hr",     "xmp"});
}

bool Void(const QString &aName)
{
  return OneOf(aName, {"area", "br", "embed", "img", "keygen", "wbr", "input", "param", "source", "track", "hr",
                       "image", "base", "basefont", "bgsound", "link", "meta"});
}

// Elements that end the search of an end tag for its element.
bool Special(const QString &aName)
{
  return ClosesP(aName) || Void(aName)
         || OneOf(aName,
                  {"applet",   "body",     "button", "caption", "col",    "colgroup", "dd",    "dt",      "form",
                   "frame",    "frameset", "head",   "html",    "iframe", "li",       "main",  "marquee", "noembed",
                   "noframes", "noscript", "object", "script",  "select", "style",    "table", "tbody",   "td",
                   "template", "textarea", "tfoot",  "th",      "thead",  "title",    "tr"});
}

// End tags that the adoption agency handles, whose outcome hangs on the
// page's list of formatting elements.
bool Formatting(const QString &aName)
{
  return OneOf(aName,
               {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
}

// Start tags whose steps in HTML content inside SVG or MathML hang on what
// is not kept here: the page's form, the insertion modes of tables, selects
// and ruby, the page's own root elements.
bool UnsureInside(const QString &aName)
{
  return OneOf(aName, {"body",  "caption",  "col",    "colgroup", "form",  "frame", "frameset", "head",
                       "html",  "optgroup", "option", "rb",       "rp",    "rt",    "rtc",      "select",
                       "table", "tbody",    "td",     "template", "tfoot", "th",    "thead",    "tr"});
}

bool MathMLTextIntegration(TMarkupNamespace aNamespace, const QString &aName)
{
  return aNamespace == mnMathML && OneOf(aName, {"mi", "mo", "mn", "ms", "mtext"});
}

bool HTMLIntegration(TMarkupNamespace aNamespace, const QString &aName,
                     const std::function<QString(const char *)> &aAttribute)
{
  if (aNamespace == mnSVG)
    return OneOf(aName, {"foreignobject", "desc", "title"});
  if (aNamespace != mnMathML || aName != QLatin1String("annotation-xml"))
    return false;
  const QString lEncoding = aAttribute("encoding");
  return lEncoding.compare(QLatin1String("text/html"), Qt::CaseInsensitive) == 0
         || lEncoding.compare(QLatin1String("application/xhtml+xml"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool TMarkupTree::HTMLRules(const QString &aStartTag) const
{
  if (fOpen.empty() || fOpen.back().Namespace == mnHTML)
    return true;
  const TOpen &t = fOpen.back();
  if (aStartTag.isNull())
    return false;
  if (MathMLTextIntegration(t.Namespace, t.Name))
    return !OneOf(aStartTag, {"mglyph", "malignmark"});
  if (t.Namespace == mnMathML && t.Name == QLatin1String("annotation-xml") && aStartTag == QLatin1String("svg"))
    return true;
  return t.HTMLIntegration;
}

bool TMarkupTree::OpenInside(std::initializer_list<const char *> aNames, bool aButton) const
{
  for (auto it = fOpen.rbegin(); it != fOpen.rend() && it->Namespace == mnHTML; ++it) {
    if (OneOf(it->Name, aNames))
      return true;
    if (aButton && OneOf(it->Name, {"button", "applet", "marquee", "object"}))
      return false;
  }
  return false;
}

void TMarkupTree::PopTo(size_t aIndex)
{
  fOpen.resize(aIndex);
}

size_t TMarkupTree::InnermostHTML(const QString &aName) const
{
  for (size_t k = fOpen.size(); k-- > 0 && fOpen[k].Namespace == mnHTML;)
    if (fOpen[k].Name == aName)
      return k;
  return fOpen.size();
}

void TMarkupTree::PopToIntegrationPoint()
{
  while (!fOpen.empty() && fOpen.back().Namespace != mnHTML && !fOpen.back().HTMLIntegration
         && !MathMLTextIntegration(fOpen.back().Namespace, fOpen.back().Name))
    fOpen.pop_back();
}

TTagStep TMarkupTree::HTMLStartTag(const QString &aName, bool aSelfClosing, qsizetype aAt)
{
  TTagStep lStep;
  lStep.Text = TextOf(aName);
  const bool lForeignRoot = aName == QLatin1String("svg") || aName == QLatin1String("math");
  if (fOpen.empty()) {
    // A frameset replaces the page's body or is dropped, as the page around
    // decides. Inside a select, browsers that keep the older rules drop the
    // elements whose text would be raw text, and SVG and MathML.
    const bool lDroppedInSelect =
        lForeignRoot || lStep.Text == mtRawText || lStep.Text == mtPlainText || aName == QLatin1String("title");
    if (aName == QLatin1String("frameset") || (fSelect && lDroppedInSelect))
      return {false};
    fSelect = fSelect || aName == QLatin1String("select");
  } else {
    const TOpen &lCurrent = fOpen.back();
    const bool lClosesP = ClosesP(aName) && OpenInside({"p"}, true);
    const bool lCloses =
        (Heading(aName) && (lClosesP || (lCurrent.Namespace == mnHTML && Heading(lCurrent.Name))))
        || (aName == QLatin1String("li") && OpenInside({"li"}))
        || ((aName == QLatin1String("dd") || aName == QLatin1String("dt")) && OpenInside({"dd", "dt"}))
        || (aName == QLatin1String("button") && OpenInside({"button"}))
        || ((aName == QLatin1String("a") || aName == QLatin1String("nobr")) && OpenInside({"a", "nobr"}));
    if (UnsureInside(aName) || lCloses)
      return {false};
    // The open p closes, with what stands inside it.
    if (lClosesP)
      PopTo(InnermostHTML(QStringLiteral("p")));
    if (!lForeignRoot && !Void(aName))
      fOpen.push_back({mnHTML, aName, false, aAt});
  }
  if (lForeignRoot) {
    lStep.Namespace = aName == QLatin1String("svg") ? mnSVG : mnMathML;
    if (!aSelfClosing)
      fOpen.push_back({lStep.Namespace, aName, false, aAt});
  }
  return lStep;
}

TTagStep TMarkupTree::ForeignStartTag(const QString &aName, bool aSelfClosing,
                                      const std::function<QString(const char *)> &aAttribute, qsizetype aAt)
{
  if (Breakout(aName, aAttribute)) {
    PopToIntegrationPoint();
    return HTMLStartTag(aName, aSelfClosing, aAt);
  }
  // Foreign content has no raw text; a self-closing tag closes its element.
  TTagStep lStep;
  lStep.Namespace = fOpen.back().Namespace;
  if (!aSelfClosing)
    fOpen.push_back({lStep.Namespace, aName, HTMLIntegration(lStep.Namespace, aName, aAttribute), aAt});
  return lStep;
}

bool TMarkupTree::HTMLEndTag(const QString &aName)
{
  if (fOpen.empty()) {
    fSelect = fSelect && aName != QLatin1String("select");
    return true;
  }
  if (fOpen.back().Namespace == mnHTML && fOpen.back().Name == aName) {
    fOpen.pop_back();
    return true;
  }
  // "</br>" makes a br element; "</p>" with no p open an empty one.
  if (aName == QLatin1String("br") || (aName == QLatin1String("p") && !OpenInside({"p"}, true)))
    return true;
  if (Formatting(aName) || aName == QLatin1String("template"))
    return false;
  // Inside an integration point, which bounds every scope, an end tag finds
  // its element there or is ignored; special elements on the way stop it.
  const size_t k = InnermostHTML(aName);
  if (k == fOpen.size())
    return true;
  for (size_t j = k + 1; j < fOpen.size(); ++j)
    if (Special(fOpen[j].Name))
      return false;
  PopTo(k);
  return true;
}

bool TMarkupTree::ForeignEndTag(const QString &aName)
{
  if (aName == QLatin1String("br") || aName == QLatin1String("p")) {
    PopToIntegrationPoint();
    return HTMLEndTag(aName);
  }
  // The innermost open element of that name closes, unless HTML stands
  // between: then the HTML rules decide, with all that is open below.
  for (size_t k = fOpen.size(); k-- > 0;) {
    if (fOpen[k].Namespace == mnHTML)
      return false;
    if (fOpen[k].Name == aName) {
      fOpen.resize(k);
      return true;
    }
  }
  return false;
}

TTagStep TMarkupTree::StartTag(const QString &aName, bool aSelfClosing,
                               const std::function<QString(const char *)> &aAttribute, qsizetype aAt)
{
  return HTMLRules(aName) ? HTMLStartTag(aName, aSelfClosing, aAt)
                          : ForeignStartTag(aName, aSelfClosing, aAttribute, aAt);
}

bool TMarkupTree::EndTag(const QString &aName)
{
  return HTMLRules(QString()) ? HTMLEndTag(aName) : ForeignEndTag(aName);
}

bool TMarkupTree::Foreign() const
{
  return !fOpen.empty() && fOpen.back().Namespace != mnHTML;
}

qsizetype TMarkupTree::ForeignCode() const
{
  for (const TOpen &o : fOpen)
    if (o.Namespace == mnSVG && (o.Name == QLatin1String("script") || o.Name == QLatin1String("style")))
      return o.At;
  return -1;
}
