/*
 * Turns the detail, footer, summary and header clauses into band records, and finds the record
 * that a band name stands for. The clause parsers gather attributes in a BandAttributes, which
 * ReadBandAttributes fills word by word, and change the record only after the whole clause was
 * read without an error. Section texts go to the instance's rich text settings, not to the record.
 * The detail, footer, summary and first header records must already exist; rpCompile makes them
 * before it reads any clause.
 */
#include "engine/core/band_clause.h"

#include <algorithm>
#include <string>

#include "engine/core/band_background_reader.h"
#include "engine/core/band_keywords.h"
#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/syntax_reader.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;

namespace {

// What a band clause gathered.
struct BandAttributes {
  RPBandBackground background;
  std::int32_t height = 0;
  bool heightAutosize = false;
  AttrRef pointer;
  // Unset when the clause has no text word; an empty text is set and does replace the section's
  // text.
  std::optional<std::u16string> text;
};

// Reads a band clause's attributes into `into`, starting from what it holds. Returns 0 or 1.
int ReadBandAttributes(RPCompileContext& context, std::span<const RPKeywordEntry> keywords, bool header, bool hasText,
                       BandAttributes& into) {
  const bool richText = context.instance->presentationStyle == PresentationStyle::RichText;
  for (;;) {
    // Background attributes are tried first on each round. A negative result leaves the input in
    // place, so the word read below sees the same attribute.
    const int background = rpParseBandBackground(context, into.background, u"");
    if (background == 0) {
      return 1;
    }
    if (background > 0) {
      continue;
    }
    auto word = rpSyntaxReadWord(context);
    // No further word means the attributes have ended; the closing ")" stays for the clause loop.
    if (!word) {
      return 0;
    }
    const std::int16_t code = rpKeywordLookup(*word, keywords);
    // An unknown word must be turned away here, because rpBandAttributeOf uses the code of a
    // header clause as an array index.
    if (code < 0 || !rpSyntaxExpectEquals(context)) {
      return 1;
    }
    bool error = false;
    switch (rpBandAttributeOf(header, code)) {
      case BandAttribute::Height:
        error = !rpSyntaxReadLong(context, into.height);
        break;
      case BandAttribute::HeightAutosize:
        into.heightAutosize = rpSyntaxReadBool(context, error);
        // A rich text definition refuses this word whatever its value, so even switching autosize
        // off is an error there.
        error = error || richText;
        break;
      case BandAttribute::Pointer:
        // In the rich text style a band with a section text cannot have a pointer. The summary has
        // no section, so its pointer is still accepted.
        if (richText && hasText) {
          return 1;
        }
        into.pointer = rpSyntaxRegisterReferences(context, rpSyntaxReadAttrExpr(context, attr_kind::kPointer));
        if (!into.pointer) {
          return 1;
        }
        context.instance->state.Set(State::PointerTracking);
        break;
      case BandAttribute::Text:
        into.text = rpSyntaxReadString(context);
        // Text is the reverse case: only the rich text style accepts it. The value is already
        // stored by then, but callers drop `into` on an error.
        error = !into.text || !richText;
        break;
    }
    if (error) {
      return 1;
    }
  }
}

void StoreInto(RPBandRecord& record, BandAttributes& attributes) {
  record.background = std::move(attributes.background);
  record.height = attributes.height;
  record.heightAutosize = attributes.heightAutosize;
  record.pointer = std::move(attributes.pointer);
}

void KeepSectionText(RPInstance& instance, std::u16string RPRichTextSettings::*section, BandAttributes& attributes) {
  if (!attributes.text) {
    return;
  }
  if (!instance.richText) {
    instance.richText = std::make_unique<RPRichTextSettings>();
  }
  (*instance.richText).*section = std::move(*attributes.text);
}

// Starts a clause from the record's present values, so attributes that the clause leaves out keep
// them.
BandAttributes AttributesOf(RPBandRecord& record) {
  BandAttributes attributes;
  attributes.background = record.background;
  attributes.height = record.height;
  attributes.heightAutosize = record.heightAutosize;
  attributes.pointer = record.pointer;
  return attributes;
}

// `section` names the rich text member that receives the band's text; null means that the band has
// none, as for the summary.
int ParseSingleBand(RPCompileContext& context, RPBandRecord& record, std::span<const RPKeywordEntry> keywords,
                    std::u16string RPRichTextSettings::*section) {
  BandAttributes attributes = AttributesOf(record);
  if (ReadBandAttributes(context, keywords, false, section != nullptr, attributes) != 0) {
    return 1;
  }
  if (section != nullptr) {
    KeepSectionText(*context.instance, section, attributes);
  }
  StoreInto(record, attributes);
  return 0;
}

}  // namespace

int rpParseDetailClause(RPCompileContext& context) {
  return ParseSingleBand(context, *context.instance->detail, kDetailBandKeywords, &RPRichTextSettings::detailText);
}

int rpParseFooterClause(RPCompileContext& context) {
  return ParseSingleBand(context, *context.instance->footer, kDetailBandKeywords, &RPRichTextSettings::footerText);
}

int rpParseSummaryClause(RPCompileContext& context) {
  return ParseSingleBand(context, *context.instance->summary, kSummaryBandKeywords, nullptr);
}

int rpParseHeaderClause(RPCompileContext& context, std::int32_t index) {
  RPInstance& instance = *context.instance;
  // The upper limit keeps index - 1 within 16 bits: 0x8000 is 32768, stored as 32767.
  if (index < 1 || index > 0x8000) {
    return 1;
  }
  BandAttributes attributes;
  // The first header exists before its clause and is updated in place. Any other index starts from
  // default attributes and gets a new record.
  if (index == 1) {
    attributes = AttributesOf(*instance.headers.front());
  }
  if (ReadBandAttributes(context, kHeaderBandKeywords, true, true, attributes) != 0) {
    return 1;
  }
  KeepSectionText(instance, &RPRichTextSettings::headerText, attributes);
  const auto headerIndex = static_cast<std::int16_t>(index - 1);
  RPBandRecord* record = nullptr;
  if (index == 1) {
    record = instance.headers.front().get();
  } else {
    auto made = std::make_unique<RPBandRecord>();
    record = made.get();
    // Keeps the list ordered by headerIndex, with the first header always in front. With stored
    // indexes 0, 1 and 3, the clause header[3] has headerIndex 2 and goes before the 3.
    auto at = std::find_if(instance.headers.begin() + 1, instance.headers.end(),
                           [&](const auto& h) { return h->headerIndex >= headerIndex; });
    instance.headers.insert(at, std::move(made));
    // The chain pointers follow the list order, so they are set again for the whole list after an
    // insertion. The records are held by pointer and do not move when the vector grows, so
    // `record` stays valid.
    for (std::size_t i = 0; i < instance.headers.size(); ++i) {
      instance.headers[i]->previous = i > 0 ? instance.headers[i - 1].get() : nullptr;
      instance.headers[i]->next = i + 1 < instance.headers.size() ? instance.headers[i + 1].get() : nullptr;
    }
  }
  StoreInto(*record, attributes);
  record->headerIndex = headerIndex;
  // While rpCompile reads clauses the presentation is not there yet, so this applies only to a
  // header added to an instance that already has one.
  if (index > 1 && instance.presentation) {
    instance.presentation->EnsureBandObject(record);
  }
  return 0;
}

RPBandRecord* rpSyntaxReadBandName(RPSyntaxInput& input, bool compiling, bool& notFound, std::u16string* name) {
  RPInstance& instance = *input.instance;
  bool error = false;
  const std::u16string word = rpSyntaxReadWordLower(input, error);
  // Set before the first return, so that every early exit reports that nothing was found.
  notFound = true;
  if (error) {
    return nullptr;
  }
  if (name != nullptr) *name = word;
  std::int32_t index = 0;
  bool indexed = false;
  if (auto open = input.tokenizer->Next(TokenKind::Punctuation)) {
    if (open->text != u"[") {
      // Punctuation other than "[" belongs to whatever follows the name and is given back.
      input.tokenizer->Unget(*open);
    } else {
      auto close = std::optional<runtime::Token>();
      if (!rpSyntaxReadLong(input, index) || !(close = input.tokenizer->Next(TokenKind::Punctuation)) ||
          close->text != u"]") {
        return nullptr;
      }
      indexed = true;
      if (name != nullptr) {
        *name += u"[" + runtime::shNumberText(index) + u"]";
      }
    }
  }
  RPBandRecord* record = nullptr;
  if (word == u"detail") {
    record = instance.detail.get();
  } else if (word == u"header") {
    record = instance.headers.front().get();
  } else if (word == u"footer") {
    record = instance.footer.get();
  } else if (word == u"summary") {
    record = instance.summary.get();
  } else if (word == u"background" || word == u"foreground") {
    // These two bands are optional, so naming one creates its record on first use.
    auto& slot = word == u"background" ? instance.background : instance.foreground;
    if (!slot) {
      slot = std::make_unique<RPBandRecord>();
      if (instance.presentation) {
        instance.presentation->EnsureBandObject(slot.get());
      }
    }
    record = slot.get();
  } else {
    const bool header = word.starts_with(u"header.");
    const bool trailer = word.starts_with(u"trailer.");
    std::int32_t number = 0;
    if (header || trailer) {
      number = rpSyntaxWholeNumber(std::u16string_view(word).substr(header ? 7 : 8));
      // After a compile, names count from 1 and levels from 0: "trailer.1" then looks for level 0,
      // while during a compile it looks for level 1.
      if (!compiling) {
        number -= 1;
      }
    }
    for (const auto& group : instance.groups) {
      if (group->level == number) {
        record = header ? group->header.get() : trailer ? group->trailer.get() : nullptr;
        break;
      }
    }
  }
  if (indexed) {
    // Only the plain word "header" may carry an index; "detail[1]" or "header.1[2]" finds nothing.
    if (record != instance.headers.front().get()) {
      return nullptr;
    }
    record = nullptr;
    for (const auto& h : instance.headers) {
      // headerIndex counts from 0, so "header[2]" matches the record that holds 1. Without such a
      // record the result stays null.
      if (h->headerIndex + 1 == index) {
        record = h.get();
      }
    }
  }
  notFound = record == nullptr;
  return record;
}

}  // namespace rp
