// The object clause written back: the items of every attribute row in the vocabulary's order.
#include "engine/gobs/gob.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/modify_context.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/gob_parts.h"
#include "engine/gobs/tooltip.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;
using namespace gob_parts;

// Empty text writes nothing at all, not an empty pair of quotes. The trailing blank separates this
// item from the next, so the writers can be called one after another.
void rpWriteTextItem(RPSyntaxOutput& output, std::u16string_view keyword, std::u16string_view text) {
  if (text.empty()) {
    return;
  }
  output.Append(keyword);
  output.Append(u'=');
  output.AppendQuoted(text);
  output.Append(u' ');
}

void rpWriteYesNoItem(RPSyntaxOutput& output, std::u16string_view keyword, bool on) {
  output.Append(keyword);
  output.AppendAscii(on ? "=yes " : "=no ");
}

// With skipZero a zero is left out: role 0 writes nothing, while role 42 gives "accessiblerole=42
// ". Without it the zero is written.
void rpWriteNumberItem(RPSyntaxOutput& output, std::u16string_view keyword, std::int32_t value, bool skipZero) {
  if (skipZero && value == 0) {
    return;
  }
  output.Append(keyword);
  output.Format("={} ", value);
}

RPAnswer rpDescribeWidthAutosize(RPSyntaxOutput& output, const RPObjectRecord& record, bool richText) {
  if (!richText) {
    return RPAnswer::Refused;
  }
  rpSyntaxWriteLong(output, record.flags.Has(ObjectFlag::WidthAutosize) ? 1 : 0);
  return RPAnswer::Done;
}

// The rich text test comes first, so for other objects the value is not even read. On a refusal
// the flag keeps its state; any non-zero number sets it and is described back as 1.
RPAnswer rpModifyWidthAutosize(RPModifyContext& context, RPObjectRecord& record, bool richText) {
  std::int32_t value = 0;
  if (!richText || !RPObject::ReadCoordinate(context, value)) {
    return RPAnswer::Refused;
  }
  record.flags.Set(ObjectFlag::WidthAutosize, value != 0);
  return RPAnswer::Done;
}

// Writes the closing parenthesis and line end too, so it has to be the last call for the object's
// clause.
void rpWriteAccessibleEnd(RPSyntaxOutput& output, const AttrRef& description, const AttrRef& name, std::int32_t role) {
  rpSyntaxWriteQuoted(output, description, u"accessibledescription");
  rpSyntaxWriteQuoted(output, name, u"accessiblename");
  rpWriteNumberItem(output, u"accessiblerole", role, true);
  output.AppendAscii(")\r\n");
}

// The order is fixed: common items, attribute groups in the table's write order, then the rows
// marked as written. A gob without a record writes nothing.
void RPGob::WriteSyntax(RPSyntaxOutput& output) {
  if (record_ == nullptr) {
    return;
  }
  output.Append(table_.clause);
  output.Append(u'(');
  WriteCommonSyntax(output, *record_);
  for (AttributeGroup group : table_.writeOrder) {
    // A group the object does not have gives null and is passed over.
    if (RPObject* object = AttributeObject(group)) {
      object->WriteSyntax(output);
    }
  }
  for (const GobRow& row : table_.rows) {
    if (!row.written) {
      continue;
    }
    switch (row.read) {
      case GobRead::Value:
        // Asking with false keeps writing from creating a slot in the record.
        if (AttrRef* slot = row.slot(*record_, false)) {
          rpWriteAttributeQuoted(output, *slot, {}, row.keyword);
        }
        break;
      case GobRead::LinkArgs: {
        // PartsOf returns a temporary, but the pointer copied from it leads into the record's part
        // and stays valid after the temporary is gone.
        const std::unique_ptr<RPHtmlLink>* link = PartsOf(*record_).htmlLink;
        WriteHtmlLinkSyntax(output, link != nullptr ? link->get() : nullptr);
        break;
      }
      case GobRead::Number:
        if (const std::int32_t value = *row.number(*record_); value != 0) {
          for (char16_t c : row.keyword) {
            output.Append(runtime::shFoldKeywordChar(c));
          }
          output.Format("={} ", value);
        }
        break;
      // Rows of other read types write nothing here; name, band and the common flags were already
      // written by WriteCommonSyntax.
      default:
        break;
    }
  }
  output.AppendAscii(")\r\n");
}

void RPGob::WriteCommonSyntax(RPSyntaxOutput& output, const RPObjectRecord& record) {
  if (!record.name.empty()) {
    output.AppendAscii("name=");
    output.Append(record.name);
    output.Append(u' ');
  }
  // A label source hidden behind its copies is written with its own visibility.
  const AttrRef* visible = &record.visible;
  if (output.instance != nullptr && output.instance->presentation) {
    if (const AttrRef* own = output.instance->presentation->OwnVisibility(record)) visible = own;
  }
  const std::pair<std::string_view, const AttrRef*> quoted[] = {
      {"visible=", visible}, {"pointer=", &record.pointer}, {"tag=", &record.tag}};
  for (const auto& [name, value] : quoted) {
    if (*value) {
      output.AppendAscii(name);
      output.AppendQuoted((*value)->source);
      output.Append(u' ');
    }
  }
  const std::pair<ObjectFlag, std::string_view> flags[] = {
      {ObjectFlag::Moveable, "moveable=1 "},     {ObjectFlag::SizeToDisplay, "sizetodisplay=1 "},
      {ObjectFlag::Resizeable, "resizeable=1 "}, {ObjectFlag::RightToLeft, "righttoleft=1 "},
      {ObjectFlag::SlideLeft, "slideleft=yes "}, {ObjectFlag::HeightAutosize, "height.autosize=yes "},
      {ObjectFlag::HideSnaked, "hidesnaked=1 "},
  };
  // Only flags that are set appear; a flag that is off is shown by its absence.
  for (const auto& [flag, text] : flags) {
    if (record.flags.Has(flag)) {
      output.AppendAscii(text);
    }
  }
  if (record.flags.Has(ObjectFlag::SlideUpAllAbove)) {
    output.AppendAscii("slideup=allabove ");
  } else if (record.flags.Has(ObjectFlag::SlideUpDirectlyAbove)) {
    output.AppendAscii("slideup=directlyabove ");
  }
  const RPInstance* instance = output.instance;
  const RPBandRecord* band = record.band;
  // Without an instance the band cannot be identified, so the clause is left without a band item.
  if (instance == nullptr || band == nullptr) {
    return;
  }
  // The band is recognised by address, not by name, against each band the instance holds.
  if (band == instance->detail.get()) {
    output.AppendAscii("band=detail ");
  } else if (std::any_of(instance->headers.begin(), instance->headers.end(),
                         [&](const auto& h) { return h.get() == band; })) {
    if (instance->headers.size() == 1) {
      output.AppendAscii("band=header ");
    } else {
      // Stored indexes count from 0 and written ones from 1, so headerIndex 1 among two headers
      // gives "header[2]". A sole header is written without a number.
      output.Format("band=header[{}] ", band->headerIndex + 1);
    }
  } else if (band == instance->footer.get()) {
    output.AppendAscii("band=footer ");
  } else if (band == instance->summary.get()) {
    output.AppendAscii("band=summary ");
  } else if (band == instance->foreground.get()) {
    output.AppendAscii("band=foreground ");
  } else if (band == instance->background.get()) {
    output.AppendAscii("band=background ");
  } else {
    // Group levels shift in the same way: level 0 is written as header.1 or trailer.1. A band that
    // matches no group writes no item.
    for (const auto& group : instance->groups) {
      if (group->header.get() == band || group->trailer.get() == band) {
        if (group->header.get() == band) {
          output.Format("band=header.{} ", group->level + 1);
        } else {
          output.Format("band=trailer.{} ", group->level + 1);
        }
        break;
      }
    }
  }
}

void RPGob::WriteHtmlLinkSyntax(RPSyntaxOutput& output, const RPHtmlLink* link) {
  if (link == nullptr) {
    return;
  }
  rpSyntaxWriteQuoted(output, link->link, u"html.link");
  // The flag decides, not the text, so arguments given as an empty string are still written.
  if (link->hasArguments) {
    output.AppendAscii(" html.linkArgs=");
    output.AppendQuoted(link->arguments);
    output.Append(u' ');
  }
  rpSyntaxWriteQuoted(output, link->target, u"html.linkTarget");
}

}  // namespace rp
