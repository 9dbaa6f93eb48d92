// The doors of syntax generation: definitions from a statement or from a column description.

#include <optional>
#include <string>

#include "engine/api/export_support.h"
#include "engine/api/transaction_table.h"
#include "engine/control/host_text.h"
#include "engine/core/instance_table.h"
#include "engine/core/recovery.h"
#include "engine/data/host_database.h"
#include "engine/generate/syntax_generation.h"
#include "recordpane/generation.h"

namespace rp {
namespace {

// Keeps a null pointer apart from an empty text: null gives no value, while an empty text gives a
// value that is empty. The generators can thus tell a setting left out from one set to nothing.
std::optional<std::u16string> Optional(const RPChar* text) {
  return text != nullptr ? std::optional<std::u16string>(HostText(text)) : std::nullopt;
}

// A fixed-size text field of a description: up to its terminator, at most its size.
std::u16string Field(const RPChar (&field)[512]) {
  std::size_t length = 0;
  // The length is tested before the element, so a field filled to the end without a terminator
  // gives 512 characters and nothing past it is read.
  while (length < 512 && field[length] != 0) {
    ++length;
  }
  return std::u16string(reinterpret_cast<const char16_t*>(field), length);
}

// A null pointer means no font at all; a structure whose members are all null is still a font,
// with each text absent.
std::optional<RPGenFontTexts> FontTexts(const RPSyntaxFontTexts* texts) {
  if (texts == nullptr) {
    return std::nullopt;
  }
  // The texts are matched by position, so their order here must follow the members of
  // RPGenFontTexts.
  return RPGenFontTexts{Optional(texts->height),  Optional(texts->width),     Optional(texts->weight),
                        Optional(texts->italic),  Optional(texts->underline), Optional(texts->unused),
                        Optional(texts->charset), Optional(texts->pitch),     Optional(texts->family),
                        Optional(texts->face)};
}

// The host passes an array of two text pointers, and both are read whenever the array is given.
std::optional<std::pair<std::u16string, std::u16string>> Background(const RPChar* const* pair) {
  if (pair == nullptr) {
    return std::nullopt;
  }
  return std::pair{std::u16string(HostText(pair[0])), std::u16string(HostText(pair[1]))};
}

// Copies the host's texts into strings of its own, so they no longer depend on the host's memory.
// Missing blocks leave their part of the result at its defaults; the one refusal, an empty
// optional, is for a positive count without columns.
std::optional<RPGenDescription> ReadDescription(const RPSyntaxDesc& from) {
  RPGenDescription description;
  if (const RPSyntaxDescSettings* s = from.settings) {
    RPGenDescSettings& settings = description.settings;
    settings.sourceInstance =
        s->sourceInstance != nullptr ? ResolveInstance(reinterpret_cast<InstanceHandle>(s->sourceInstance)) : nullptr;
    // That a model is present is recorded by itself, because both change flags may be false for a
    // model that exists.
    if (s->crosstabModel != nullptr) {
      settings.hasCrosstabModel = true;
      settings.crosstabColumnsChanged = s->crosstabModel->columnsChanged != 0;
      settings.crosstabValuesChanged = s->crosstabModel->valuesChanged != 0;
    }
    settings.textFont = FontTexts(s->textFont);
    settings.textBackground = Background(s->textBackground);
    settings.textColour = Optional(s->textColor);
    settings.textBorder = Optional(s->textBorder);
    settings.textHeight = static_cast<std::int32_t>(s->textHeight);
    settings.columnFont = FontTexts(s->columnFont);
    settings.columnBackground = Background(s->columnBackground);
    settings.columnColour = Optional(s->columnColor);
    settings.columnHeight = static_cast<std::int32_t>(s->columnHeight);
    settings.columnBorder = Optional(s->columnBorder);
  }
  // The assembly decides whether there is a web service: without it the other service members are
  // not looked at.
  if (from.assembly != nullptr) {
    RPGenWebService service;
    service.assembly = HostText(from.assembly);
    service.nameSpace = HostText(from.nameSpace);
    service.className = HostText(from.className);
    service.method = HostText(from.method);
    service.methodDefinition = HostText(from.methodDefinition);
    service.structureName = HostText(from.structureName);
    service.inputParameters = HostText(from.inputParameters);
    // Of the service texts only this one keeps absent apart from empty.
    service.wsdl = Optional(from.wsdl);
    service.resultSetParameter = from.resultSetParameter;
    description.webService = std::move(service);
  }
  // A count of zero or less needs no columns and gives a description without entries, so null
  // columns pass in that case.
  if (from.count > 0 && from.columns == nullptr) {
    return std::nullopt;
  }
  // More than 1000 entries are refused by the generator with its message; only that many are read.
  const int count = from.count < 0 ? 0 : std::min<int>(from.count, 1001);
  // Reading one entry past the limit is enough for the generator to see that there are too many: a
  // count of 5000 reads 1001 entries, a count of 1000 reads all of them. The host's array must
  // hold as many as are read.
  for (int i = 0; i < count; ++i) {
    const RPSyntaxDescColumn& column = from.columns[i];
    RPGenDescEntry entry;
    entry.dbname = Field(column.dbname);
    entry.dbalias = Field(column.dbalias);
    entry.name = Field(column.name);
    entry.type = column.type;
    entry.length = column.length;
    entry.label = Optional(column.label);
    entry.decimals = column.decimals;
    entry.width = column.width;
    entry.expression = Optional(column.expression);
    // Only the value 1 marks a key column; other nonzero values do not, unlike the bold flag
    // below, where any nonzero value counts.
    entry.key = column.key == 1;
    // A column without this block keeps an empty source, which differs from a block whose texts
    // are all absent.
    if (const RPSyntaxSourceAttributes* a = column.sourceSettings) {
      RPGenSourceAttributes source;
      source.y = Optional(a->y);
      source.height = Optional(a->height);
      source.width = Optional(a->width);
      source.format = Optional(a->format);
      source.fontFace = Optional(a->fontFace);
      source.fontHeight = Optional(a->fontHeight);
      source.fontWeight = Optional(a->fontWeight);
      source.fontCharset = Optional(a->fontCharset);
      source.fontPitch = Optional(a->fontPitch);
      source.fontFamily = Optional(a->fontFamily);
      source.fontItalic = Optional(a->fontItalic);
      source.fontUnderline = Optional(a->fontUnderline);
      source.backgroundMode = Optional(a->backgroundMode);
      source.backgroundColour = Optional(a->backgroundColor);
      source.colour = Optional(a->color);
      source.alignment = Optional(a->alignment);
      source.border = Optional(a->border);
      source.editFlags = a->editFlags;
      source.editFormat = Optional(a->editFormat);
      source.spinRange = Optional(a->spinRangeOrDisplay);
      source.dropDownName = Optional(a->dropDownName);
      source.dropDownDataColumn = Optional(a->dropDownDataColumn);
      source.limit = a->limit;
      source.percentWidth = a->percentWidth;
      source.bold = a->bold != 0;
      entry.source = std::move(source);
    }
    description.entries.push_back(std::move(entry));
  }
  return description;
}

// The common end of both generation exports. The buffer, when given, must hold
// RP_SYNTAX_ERROR_CAPACITY characters and is emptied first, so an old message does not outlive the
// call. The message is copied whether or not syntax was made.
RPChar* Result(const std::optional<std::u16string>& made, const std::u16string& error, RPChar* errorText) {
  if (errorText != nullptr) {
    errorText[0] = 0;
    CopyMessage(error, errorText, RP_SYNTAX_ERROR_CAPACITY);
  }
  // Null means that no syntax was made; an empty syntax is still handed out as a text. The host
  // gives the text back through rpSyntaxFree.
  return made ? HandOutText(*made) : nullptr;
}

}  // namespace
}  // namespace rp

using namespace rp;

extern "C" {

RP_API RPChar* rpSyntaxFromSQL(void* /*pool*/, void* /*group*/, RPDbTransaction transaction, const RPChar* sql,
                               const void* arguments, const RPChar* style, RPChar* errorText) {
  return Guarded(static_cast<RPChar*>(nullptr), [&]() -> RPChar* {
    // A transaction that is not found does not end the call: the generator is then given a null
    // database and decides itself.
    RPTransaction* open = FindOpenTransaction(transaction);
    // The local optionals own the texts whose addresses are passed below, so they must live until
    // the generator returns. A text the host left out arrives as a null pointer.
    const std::optional<std::u16string> statement = Optional(sql);
    const std::optional<std::u16string> styleText = Optional(style);
    std::u16string error;
    const std::optional<std::u16string> made =
        rpSynGenerateFromSQL(open != nullptr ? open->db.get() : nullptr, statement ? &*statement : nullptr,
                             ReadArgumentTable(arguments), styleText ? &*styleText : nullptr, error);
    return Result(made, error, errorText);
  });
}

RP_API RPChar* rpSyntaxFromDesc(void* /*pool*/, void* /*group*/, const RPSyntaxDesc* description, const RPChar* sql,
                                const void* arguments, const RPChar* style, RPChar* errorText) {
  return Guarded(static_cast<RPChar*>(nullptr), [&]() -> RPChar* {
    // Emptied before the description is read, so a call that ends early does not leave the host
    // with an older message.
    if (errorText != nullptr) {
      errorText[0] = 0;
    }
    // A null description is taken as an empty one and still goes to the generator. Only a
    // description that ReadDescription refuses ends in the message below.
    const std::optional<RPGenDescription> read =
        description != nullptr ? ReadDescription(*description) : std::optional<RPGenDescription>(RPGenDescription{});
    if (!read) {
      return Result(std::nullopt, u"The description names columns but holds none.", errorText);
    }
    const std::optional<std::u16string> statement = Optional(sql);
    const std::optional<std::u16string> styleText = Optional(style);
    std::u16string error;
    const std::optional<std::u16string> made =
        rpSynGenerateFromDescription(*read, statement ? &*statement : nullptr, ReadArgumentTable(arguments),
                                     styleText ? &*styleText : nullptr, error);
    return Result(made, error, errorText);
  });
}

// Takes back the texts handed out by rpSyntaxFromSQL and rpSyntaxFromDesc; the pool argument is
// ignored here as it is there.
RP_API void rpSyntaxFree(void* /*pool*/, RPChar* syntax) {
  FreeHandedText(syntax);
}

}  // extern "C"
