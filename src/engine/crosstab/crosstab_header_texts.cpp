#include "engine/crosstab/crosstab_header_texts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/name_generation.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/crosstab/crosstab_names.h"
#include "engine/crosstab/crosstab_syntax.h"
#include "engine/data/table_record.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/text_gob.h"
#include "platform/text/line_breaker.h"
#include "runtime/syntax/syntax_escape.h"
#include "runtime/text/label_from_name.h"
#include "runtime/text/text_basics.h"
#include "runtime/text/trim.h"

namespace rp {
namespace {

std::u16string Source(const AttrRef& value) {
  return value ? value->source : std::u16string();
}

std::int64_t NumberOf(const AttrRef& value) {
  const std::u16string text = Source(value);
  std::int64_t number = 0;
  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
  }
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    number = number * 10 + (text[i] - u'0');
  }
  return negative ? -number : number;
}

std::u16string TrimmedRight(std::u16string text) {
  runtime::shTrimRight(text);
  return text;
}

class HeaderWriter {
 public:
  HeaderWriter(RPInstance& generated, RPInstance& definition, const RPCrosstabBuild& build,
               const RPCrosstabSyntax& written)
      : generated_(generated), definition_(definition), build_(build), written_(written) {
    if (!generated.headers.empty() && generated.headers.back()) {
      for (const auto& object : generated.headers.back()->objects) {
        if (object->kind == ObjectKind::Text && object->part != nullptr) {
          labels_.push_back(&object->KindPart<RPTextPart>());
        }
      }
    }
  }

  // Adds `text` to header band `band` (from 1) at the head of the grid columns first .. last.
  void Add(int band, std::int32_t first, std::int32_t last, const std::u16string& text) {
    if (band < 1 || band >= static_cast<int>(generated_.headers.size()) || first < 0 || last < first ||
        static_cast<std::size_t>(last) >= labels_.size()) {
      return;
    }
    // The text starts over the first column of the run and reaches one pixel past the right end of its last: the
    // grid keeps the widths of upper header bands and puts each text in the column it starts in.
    const RPTextPart& left = *labels_[static_cast<std::size_t>(first)];
    const std::int64_t x = NumberOf(left.x);
    std::int64_t width = NumberOf(left.width);
    if (last > first) {
      const RPTextPart& right = *labels_[static_cast<std::size_t>(last)];
      width = NumberOf(right.x) + NumberOf(right.width) - x + rpPixelsToUnitsX(generated_, 1);
    }
    // A text attribute reads a tab as the start of an expression: in a header a tab is a blank.
    std::u16string shown = text;
    std::replace(shown.begin(), shown.end(), u'\t', u' ');
    std::u16string request = u"create text(band=header[" + runtime::shNumberText(band) + u"] text=\"" +
                             runtime::EscapeSyntaxText(shown) + u"\" x=\"" + runtime::shNumberText(x) + u"\" y=\"" +
                             Source(left.y) + u"\" width=\"" + runtime::shNumberText(width) + u"\" height=\"" +
                             Source(left.height) + u"\"";
    // The text looks like the label under it: its font, colours, background and border.
    const auto attribute = [&request](std::u16string_view key, const AttrRef& value) {
      if (value) request += u" " + std::u16string(key) + u"=\"" + runtime::EscapeSyntaxText(value->source) + u"\"";
    };
    if (left.font) {
      const RPFontRecord& font = *left.font;
      attribute(u"font.face", font.face);
      attribute(u"font.height", font.height);
      attribute(u"font.weight", font.weight);
      attribute(u"font.family", font.family);
      attribute(u"font.pitch", font.pitch);
      attribute(u"font.charset", font.charset);
      attribute(u"font.italic", font.italic);
      attribute(u"font.underline", font.underline);
      attribute(u"font.strikethrough", font.strikethrough);
    }
    attribute(u"color", left.colour);
    attribute(u"background.mode", left.background.mode);
    attribute(u"background.color", left.background.colour);
    attribute(u"border", left.border);
    // Centred over the run of columns it heads, whichever way the label under it is aligned.
    request += u" alignment=\"2\"";
    request += u")";
    generated_.presentation->ModifyRequest(request);
  }

  void Write();

 private:
  std::int32_t Column(std::int32_t entry) const {
    return entry >= 0 && static_cast<std::size_t>(entry) < written_.entryColumns.size()
               ? written_.entryColumns[static_cast<std::size_t>(entry)]
               : -1;
  }
  const std::vector<std::u16string>& HeaderValues(std::int32_t entry) const {
    static const std::vector<std::u16string> none;
    const RPTableRecord& table = *generated_.table;
    return entry + 1 < table.ColumnCount() ? table.columns[static_cast<std::size_t>(entry + 1)].headerValues : none;
  }
  // The label of a field or value: its text in label form, or a free object name when it is no plain name.
  std::u16string Label(const std::u16string& text) {
    if (!rpCrosstabIsComplexName(text)) {
      return TrimmedRight(text);
    }
    return rpGenUniqueObjectName(definition_, nullptr, &nameCounter_);
  }

  RPInstance& generated_;
  RPInstance& definition_;
  const RPCrosstabBuild& build_;
  const RPCrosstabSyntax& written_;
  std::vector<const RPTextPart*> labels_;
  std::uint32_t nameCounter_ = 1;
};

void HeaderWriter::Write() {
  const RPCrosstabLists lists = rpCrosstabListsOf(build_);
  const std::vector<const RPAttrValue*>& columns = lists.columns;
  const std::vector<const RPAttrValue*>& values = lists.values;
  if (columns.empty() || values.empty()) {
    return;
  }
  const auto F = static_cast<std::int32_t>(columns.size());
  const auto V = static_cast<std::int32_t>(values.size());
  const std::int32_t R = build_.firstValueEntry;
  const std::int32_t N = build_.EntryCount();
  if (V == 1) {
    Add(1, 0, 0, rpCrosstabValueLabel(nullptr, values.front()->source));
  }
  for (std::int32_t i = 0; i < F; ++i) {
    const std::u16string& text = columns[static_cast<std::size_t>(i)]->source;
    Add(1, i + 1, i + 1, rpCrosstabIsComplexName(text) ? Label(text) : runtime::shLabelFromName(text));
  }
  // The header values of each level, one text over each run of value columns that they head.
  for (std::int32_t level = 0; level < F; ++level) {
    if (level == F - 1 && V == 1) {
      continue;
    }
    for (std::int32_t c = R; c < N && Column(c) >= 0;) {
      const std::vector<std::u16string>& heads = HeaderValues(c);
      if (static_cast<std::size_t>(level) >= heads.size()) {
        break;
      }
      std::int32_t last = c;
      while (last + 1 < N && Column(last + 1) == Column(last) + 1 && HeaderValues(last + 1).size() == heads.size() &&
             std::equal(heads.begin(), heads.begin() + level + 1, HeaderValues(last + 1).begin())) {
        ++last;
      }
      Add(level + 2, Column(c), Column(last), platform::EscapePrefixes(heads[static_cast<std::size_t>(level)]));
      c = last + 1;
    }
  }
  // The labels of the subtotal columns behind each group, and of the grand totals.
  std::int32_t grandTotal = -1;
  for (std::int32_t k = R; k < N && Column(k) >= 0; ++k) {
    const RPCrosstabEntry& entry = build_.entries[static_cast<std::size_t>(k)];
    std::int32_t g = Column(k) + 1;
    for (std::int32_t m = 1; m <= entry.groupEnds; ++m) {
      const std::int32_t field = F - 1 - m;
      const std::u16string head =
          field >= 0 && static_cast<std::size_t>(field) < entry.items.size() ? entry.items[field].text : u"";
      for (const RPAttrValue* value : values) {
        if (rpCrosstabIsAggregateValue(value->source)) {
          Add(2, g, g,
              TrimmedRight(platform::EscapePrefixes(TrimmedRight(head)) + u" " +
                           Label(rpCrosstabValueLabel(nullptr, value->source))));
          ++g;
        }
      }
    }
    grandTotal = g;
  }
  if (V != 1 && grandTotal >= 0) {
    for (const RPAttrValue* value : values) {
      if (rpCrosstabIsAggregateValue(value->source)) {
        Add(2, grandTotal, grandTotal, TrimmedRight(u"Total " + Label(rpCrosstabValueLabel(nullptr, value->source))));
        ++grandTotal;
      }
    }
  }
}

}  // namespace

void rpCrosstabAddHeaderTexts(RPInstance& generated, RPInstance& definition, const RPCrosstabBuild& build,
                              const RPCrosstabSyntax& written) {
  if (!generated.table || !generated.presentation || build.crosstab == nullptr) {
    return;
  }
  HeaderWriter(generated, definition, build, written).Write();
}

}  // namespace rp
