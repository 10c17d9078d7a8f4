#pragma once
// Where the user's markup stands as a browser builds its tree from it: in
// HTML, or in SVG or MathML (foreign content), and how the tokenizer reads
// the text after each start tag. It follows the tree builder's rules where
// they change that: foreign content with its integration points, breakout
// tags and self-closing tags, and the elements whose text is raw text. Where
// the outcome hangs on more than it keeps (the page around the markup, the
// insertion modes of tables, forms and lists inside foreign content), it
// says that it cannot be sure.

#include <QString>
#include <functional>
#include <vector>

enum TMarkupNamespace { mnHTML, mnSVG, mnMathML };

// How the tokenizer reads what follows a start tag.
enum TMarkupText {
  mtData,
  mtRawText,  // to the element's end tag: style, xmp, iframe, noembed, noframes, noscript
  mtRCData,   // the same, character references read: textarea, title
  mtScript,   // script, with its escapes ("<!--", "<script")
  mtPlainText // to the end of the page
};

struct TTagStep {
  bool Sure = true; // false: how the browser goes on from this tag is not known here
  TMarkupNamespace Namespace = mnHTML;
  TMarkupText Text = mtData;
};

class TMarkupTree {
public:
  // A start tag at aAt; aAttribute gives the value of one of its attributes
  // as the browser reads it (null when absent).
  TTagStep StartTag(const QString &aName, bool aSelfClosing, const std::function<QString(const char *)> &aAttribute,
                    qsizetype aAt);
  // An end tag; false when what it closes is not known here.
  bool EndTag(const QString &aName);
  // The adjusted current node is SVG or MathML: "<![CDATA[" opens a CDATA section.
  bool Foreign() const;
  // A br start tag here is an HTML element that leaves the tree as it is.
  bool TakesBreaks() const { return HTMLRules(QStringLiteral("br")); }
  // An SVG or MathML element is open: what follows is read inside it.
  bool ForeignOpen() const { return !fOpen.empty(); }
  // As at the start of the user's markup: in HTML, no select element open.
  bool Fresh() const { return fOpen.empty() && !fSelect; }
  // Where the outermost open SVG script or style element begins, whose text
  // is script or a style sheet read after its character references; -1: none.
  qsizetype ForeignCode() const;

private:
  struct TOpen {
    TMarkupNamespace Namespace;
    QString Name;
    bool HTMLIntegration; // an HTML integration point: foreignObject, desc or title in SVG, annotation-xml for HTML
    qsizetype At;
  };
  bool HTMLRules(const QString &aStartTag) const;
  TTagStep HTMLStartTag(const QString &aName, bool aSelfClosing, qsizetype aAt);
  TTagStep ForeignStartTag(const QString &aName, bool aSelfClosing,
                           const std::function<QString(const char *)> &aAttribute, qsizetype aAt);
  bool HTMLEndTag(const QString &aName);
  bool ForeignEndTag(const QString &aName);
  // Inside an integration point: whether an HTML element of this name is
  // open above it (with aButton, in button scope: not below a button,
  // applet, marquee or object either).
  bool OpenInside(std::initializer_list<const char *> aNames, bool aButton = false) const;
  void PopToIntegrationPoint();
  void PopTo(size_t aIndex);
  // The innermost open HTML element of that name inside the integration
  // point; fOpen.size(): none.
  size_t InnermostHTML(const QString &aName) const;

  // The open elements from the first foreign one on; empty in HTML content.
  std::vector<TOpen> fOpen;
  bool fSelect = false; // a select element is open, in HTML content
};
