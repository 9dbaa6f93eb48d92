// The regional formats that the client script and the column definitions carry: date, time and currency display
// formats and the short-date, time and currency edit masks, read from the regional settings on every call.

#include "engine/web/html_renderer.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/settings/settings.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

std::u16string Regional(std::u16string_view key, std::u16string_view defaultValue, std::size_t capacity) {
  return runtime::shReadLocaleString(u"", key, defaultValue, capacity);
}

int RegionalInt(std::u16string_view key, int defaultValue) {
  int value = defaultValue;
  runtime::shReadLocaleInt(u"", key, defaultValue, value);
  return value;
}

// "#,##0" and, with digits, "." and that many "0".
std::u16string CurrencyNumberPart(int digits) {
  std::u16string n = u"#,##0";
  if (digits > 0) {
    n.push_back(u'.');
    n.append(static_cast<std::size_t>(digits), u'0');
  }
  return n;
}

}  // namespace

void rpLocalizeNumberFormat(std::u16string& format) {
  const std::u16string thousand = Regional(u"sThousand", u",", 10);
  const std::u16string decimal = Regional(u"sDecimal", u".", 10);
  // An empty setting keeps the character as it is.
  const char16_t t = thousand.empty() ? u',' : thousand[0];
  const char16_t d = decimal.empty() ? u'.' : decimal[0];
  for (char16_t& c : format) {
    if (c == u',') {
      c = t;
    } else if (c == u'.') {
      c = d;
    }
  }
}

std::u16string RPHTMLRenderer::GetClientDateFormat(bool longForm) {
  return longForm ? Regional(u"sLongDate", u"mmmm d, yyyy", 100) : Regional(u"sShortDate", u"m/d/yy", 100);
}

std::u16string RPHTMLRenderer::RegionalText(std::u16string_view key, std::u16string_view fallback) {
  return Regional(key, fallback, 10);
}

std::u16string RPHTMLRenderer::GetClientTimeFormat() {
  // The time pattern of the server's own "[TIME]", so that the page shows a time as the server does.
  return runtime::CurrentRegionalSettings().timeFormat;
}

void RPHTMLRenderer::GetPositiveCurrencyFormat(std::u16string& destination) {
  const std::u16string n = CurrencyNumberPart(RegionalInt(u"iCurrDigits", 2));
  const std::u16string symbol = Regional(u"sCurrency", u"$", 10);
  int position = RegionalInt(u"iCurrency", 0);
  if (position < 0 || position > 3) position = 0;
  switch (position) {
    case 0:
      destination += symbol + n;
      break;
    case 1:
      destination += n + symbol;
      break;
    case 2:
      destination += symbol + u" " + n;
      break;
    default:
      destination += n + u" " + symbol;
      break;
  }
  rpLocalizeNumberFormat(destination);
}

void RPHTMLRenderer::GetNegativeCurrencyFormat(std::u16string& destination) {
  const std::u16string n = CurrencyNumberPart(RegionalInt(u"iCurrDigits", 2));
  const std::u16string s = Regional(u"sCurrency", u"$", 10);
  int form = RegionalInt(u"iNegCurr", 0);
  if (form < 0 || form > 15) form = 0;
  const std::u16string forms[16] = {
      u"(" + s + n + u")",
      u"-" + s + n,
      s + u"-" + n,
      s + n + u"-",
      u"(" + n + s + u")",
      u"-" + n + s,
      n + u"-" + s,
      n + s + u"-",
      u"-" + n + u" " + s,
      u"-" + s + u" " + n,
      n + u" " + s + u"-",
      s + u" " + n + u"-",
      s + u" -" + n,
      n + u"- " + s,
      u"(" + s + u" " + n + u")",
      u"(" + n + u" " + s + u")",
  };
  destination += forms[form];
  rpLocalizeNumberFormat(destination);
}

std::u16string RPHTMLRenderer::GetShortDateMask() {
  const std::u16string s = Regional(u"sShortDate", u"mm/dd/yyyy", 100);
  std::u16string mask;
  // Per letter, m and d independently: the length of the run being copied, and whether a run of two or more was
  // met (after which no single letter is doubled). A run ends at a character that is neither m nor d, or at the end.
  struct Run {
    char16_t letter;
    int length = 0;
    bool longMet = false;
  } runs[2] = {{u'm'}, {u'd'}};
  auto endRuns = [&mask, &runs] {
    for (Run& run : runs) {
      if (run.length == 1 && !run.longMet) mask.push_back(run.letter);
      if (run.length >= 2) run.longMet = true;
      run.length = 0;
    }
  };
  for (const char16_t c : s) {
    const char16_t lower = runtime::shFoldKeywordChar(c);
    if (lower == u'm' || lower == u'd') {
      mask.push_back(lower);
      ++runs[lower == u'm' ? 0 : 1].length;
      continue;
    }
    endRuns();
    mask.push_back(c);
  }
  endRuns();
  return mask;
}

std::u16string RPHTMLRenderer::GetTimeMask(bool fractions) {
  const std::u16string s = Regional(u"sTime", u":", 10);
  if (fractions) return u"hh" + s + u"mm" + s + u"ss" + s + u"fff";
  if (RegionalInt(u"iTime", 1) == 1) return u"hh" + s + u"mm" + s + u"ss";
  return u"hh" + s + u"mm" + s + u"ss AM/PM";
}

void RPHTMLRenderer::BuildCurrencyMask(std::u16string_view editFormat, std::u16string& mask, std::u16string& suffix,
                                       bool& symbolLeads) {
  const int digits = RegionalInt(u"iCurrDigits", 2);
  int position = RegionalInt(u"iCurrency", 0);
  if (position < 0 || position > 3) position = 0;
  const std::u16string symbol = Regional(u"sCurrency", u"", 10);

  int n = 7;
  const std::size_t open = editFormat.find(u'(');
  if (open != std::u16string_view::npos) {
    const std::size_t close = editFormat.find(u')', open + 1);
    if (close != std::u16string_view::npos && close - open - 1 <= 38) {
      n = 0;
      for (std::size_t i = open + 1; i < close && editFormat[i] >= u'0' && editFormat[i] <= u'9'; ++i) {
        n = n * 10 + (editFormat[i] - u'0');
      }
      if (n < digits) n = digits;
    }
  }
  std::u16string m;
  const int k = n - digits;
  if (k > 0) {
    int groups = k / 3;
    int rest = k % 3;
    if (rest == 0) {
      rest = 3;
      --groups;
    }
    m.append(static_cast<std::size_t>(rest), u'#');
    for (int g = 0; g < groups; ++g) m += u",###";
  }
  if (digits > 0) {
    m.push_back(u'.');
    m.append(static_cast<std::size_t>(digits), u'0');
  }
  switch (position) {
    case 0:
      mask += symbol + m;
      suffix = symbol;
      symbolLeads = true;
      break;
    case 1:
      mask += m + symbol;
      suffix = symbol;
      symbolLeads = false;
      break;
    case 2:
      mask += symbol + u" " + m;
      suffix = symbol + u" ";
      symbolLeads = true;
      break;
    default:
      mask += m + u" " + symbol;
      suffix = u" " + symbol;
      symbolLeads = false;
      break;
  }
}

}  // namespace rp
