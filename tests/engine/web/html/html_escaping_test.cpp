/*
 * Pins the exact output of the escapers that append UTF-16 text to a string, one for each place it
 * can land: element content, attribute values, URL parts, script strings and CSS values. Results
 * are compared as UTF-8, and each table case starts from an empty string because the escapers
 * append.
 */
#include "engine/web/html/html_escaping.h"

#include <gtest/gtest.h>

#include "engine/web/html/html_writer_test_text.h"

namespace rp {
namespace {

using testing::Utf8;

TEST(HtmlEscaping, ElementContentShowsTheTextAsItStands) {
  struct Case {
    std::u16string_view text;
    // Without keepLineBreaks, a CR LF pair or a lone CR gives one BR tag; with it, the pair
    // shrinks to LF. With keepSpaces, the middle of three spaces becomes a no-break space entity.
    bool keepLineBreaks, keepSpaces;
    const char* markup;
  };
  const Case cases[] = {
      {u"a  b   c", false, true, "a  b &nbsp; c"},
      {u"a  b   c", false, false, "a  b   c"},
      {u"x\r\ny", false, false, "x<BR>y"},
      {u"x\r\ny", true, false, "x\ny"},
      {u"x\ry", false, false, "x<BR>y"},
      // An entity already spelled in the data is data too: the page must show it, not what it names.
      {u"&amp;&lt;&nbsp;", false, false, "&amp;amp;&amp;lt;&amp;nbsp;"},
      {u"<b>\"R&D\"</b>", false, false, "&lt;b&gt;&quot;R&amp;D&quot;&lt;/b&gt;"},
      {u"Zürich 東京", false, false, "Zürich 東京"},
  };
  for (const Case& c : cases) {
    std::u16string out;
    rpAppendHtmlEscaped(out, c.text, c.keepLineBreaks, c.keepSpaces);
    EXPECT_EQ(Utf8(out), c.markup) << Utf8(c.text);
  }
}

TEST(HtmlEscaping, AttributeValuesPostBackTheirText) {
  std::u16string out;
  rpAppendAttributeEscaped(out, u"line 1\nline 2\r\t'&nbsp;\"<>");
  EXPECT_EQ(Utf8(out), "line 1&#10;line 2&#13;&#9;&#39;&amp;nbsp;&quot;&lt;&gt;");
}

TEST(HtmlEscaping, UrlPartsKeepPlusSignsAndNonAsciiText) {
  struct Case {
    std::u16string_view text;
    const char* url;
  };
  // Escapes stand for UTF-8 bytes: U+00FC gives %C3%BC. A bare plus would be read as a space by
  // form decoding, hence %2B.
  const Case cases[] = {
      {u"a b/c+d", "a%20b%2Fc%2Bd"},
      {u"q=1&r=2#top", "q%3D1%26r%3D2%23top"},
      {u"tab\there\x7f", "tab%09here%7F"},
      {u"Zürich", "Z%C3%BCrich"},
      {u"東", "%E6%9D%B1"},
      {u"\U0001F600", "%F0%9F%98%80"},
      {u"\xD800x", "%EF%BF%BDx"},  // a lone surrogate
      {u"safe-._!*'(),$", "safe-._!*'(),$"},
  };
  for (const Case& c : cases) {
    std::u16string out;
    rpAppendUrlEscaped(out, c.text);
    EXPECT_EQ(Utf8(out), c.url) << Utf8(c.text);
  }
}

TEST(HtmlEscaping, ScriptStringsCannotEndTheStringOrTheScript) {
  struct Case {
    std::u16string_view text;
    const char* script;
  };
  const Case cases[] = {
      {u"say \"hi\"\n", "say \\\"hi\\\"\\n"},
      {u"</script><script>alert(1)</script>", "\\u003C/script\\u003E\\u003Cscript\\u003Ealert(1)\\u003C/script\\u003E"},
      {u"it's", "it\\u0027s"},
      {u"a\\b\r", "a\\\\b\\r"},
      {u"x\u2028y\u2029", "x\\u2028y\\u2029"},
  };
  for (const Case& c : cases) {
    std::u16string out;
    rpAppendScriptEscaped(out, c.text);
    EXPECT_EQ(Utf8(out), c.script) << Utf8(c.text);
  }
}

TEST(HtmlEscaping, CssValuesStayInsideTheirDeclaration) {
  std::u16string out;
  rpAppendCssEscaped(out, u"8pt \"Ar;ial}</style>\", sans-serif");
  EXPECT_EQ(Utf8(out), "8pt \"Ar\\3B ial\\7D \\3C /style\\3E \", sans-serif");
  out.clear();
  // The space after a hex escape ends it: without it, \A followed by b would read as the one
  // escape \Ab.
  rpAppendCssEscaped(out, u"a\nb\\");
  EXPECT_EQ(Utf8(out), "a\\A b\\5C ");
}

}  // namespace
}  // namespace rp
