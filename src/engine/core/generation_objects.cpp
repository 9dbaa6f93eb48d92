// The property objects of the "xhtmlgen(", "cssgen(", "xmlgen(", "xsltgen(" and "jsgen(" clauses, whose
// attributes all hold values, and their clause parsers.

#include <array>
#include <memory>

#include "engine/core/clause_parsers.h"
#include "engine/core/generator_records.h"
#include "engine/core/settings_object.h"
#include "engine/core/settings_objects.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using attr_kind::kBoolean;
using attr_kind::kString;

// Describes one clause for one record type, so that a single object class and a single parser
// serve all five clauses. It holds views, spans and a member pointer and owns nothing: the rows,
// keywords and texts it refers to must outlive it.
template <class Record>
struct GenerationClause {
  std::u16string_view prefix;  // the path prefix, also the clause keyword
  // Picks the owning pointer of this clause's record within the generator settings. A null pointer
  // there means the instance has no such record.
  std::unique_ptr<Record> RPGeneratorSettings::*record;
  std::span<const SettingRow<Record>> rows;  // in writing order
  std::span<const RPKeywordEntry> keywords;
  std::string_view close;  // what ends the written clause
};

// Ties a clause description to an instance: the base class gets the rows and keywords, while this
// class finds the record and writes the clause.
template <class Record>
class RPGenerationObject final : public RPSettingsObject<Record> {
 public:
  RPGenerationObject(RPInstance& instance, const GenerationClause<Record>& clause)
      : RPSettingsObject<Record>(instance, clause.rows, clause.keywords), clause_(clause) {}

  // Writes nothing when there is no record. Otherwise the prefix doubles as the keyword, so the
  // script clause comes out as "jsgen(", its values in row order, then the closing text.
  void WriteSyntax(RPSyntaxOutput& output) override {
    const Record* record = this->RecordOf();
    if (record == nullptr) {
      return;
    }
    output.Append(clause_.prefix);
    output.Append(u'(');
    rpWriteSettingValues(output, *record, clause_.rows);
    output.AppendAscii(clause_.close);
  }

 protected:
  // Gives null both when the instance has no generator settings and when the settings lack this
  // record. Looking up creates neither; it is ParseGenerationClause that makes a record.
  Record* RecordIn(RPInstance& instance) const override {
    const auto& generators = instance.generators;
    return generators ? ((*generators).*(clause_.record)).get() : nullptr;
  }

 private:
  // Kept by reference, so the clause must live longer than the object. The constants below have
  // static storage and meet this; a temporary clause would leave the reference dangling.
  const GenerationClause<Record>& clause_;
};

// The order of the rows is the order in which the values are written, so moving a row changes the
// written clause.
constexpr std::array<SettingRow<RPJSGenSettings>, 2> kJSGenRows{{
    {u"publishPath", &RPJSGenSettings::publishPath, kString, kString},
    {u"resourceBase", &RPJSGenSettings::resourceBase, kString, kString},
}};
// Derived from the rows at compile time, so a row added above brings its keyword along without a
// second list to maintain.
constexpr auto kJSGenKeywords = rpSettingKeywords(kJSGenRows);

constexpr std::array<SettingRow<RPXSLTGenSettings>, 2> kXSLTGenRows{{
    {u"publishPath", &RPXSLTGenSettings::publishPath, kString, kString},
    {u"resourceBase", &RPXSLTGenSettings::resourceBase, kString, kString},
}};
constexpr auto kXSLTGenKeywords = rpSettingKeywords(kXSLTGenRows);

// "inline" is a reserved word in C++, so the member behind that keyword is inlineData.
constexpr std::array<SettingRow<RPXMLGenSettings>, 3> kXMLGenRows{{
    {u"publishPath", &RPXMLGenSettings::publishPath, kString, kString},
    {u"resourceBase", &RPXMLGenSettings::resourceBase, kString, kString},
    {u"inline", &RPXMLGenSettings::inlineData, kBoolean, kBoolean},
}};
constexpr auto kXMLGenKeywords = rpSettingKeywords(kXMLGenRows);

constexpr std::array<SettingRow<RPCSSGenSettings>, 3> kCSSGenRows{{
    {u"publishPath", &RPCSSGenSettings::publishPath, kString, kString},
    {u"resourceBase", &RPCSSGenSettings::resourceBase, kString, kString},
    {u"sessionSpecific", &RPCSSGenSettings::sessionSpecific, kBoolean, kBoolean},
}};
constexpr auto kCSSGenKeywords = rpSettingKeywords(kCSSGenRows);

constexpr std::array<SettingRow<RPXHTMLGenSettings>, 1> kXHTMLGenRows{{
    {u"browser", &RPXHTMLGenSettings::browser, kString, kString},
}};
constexpr auto kXHTMLGenKeywords = rpSettingKeywords(kXHTMLGenRows);

// Ends the clause and its line; the XHTML clause has its own ending instead.
constexpr std::string_view kClauseEnd = ")\r\n";

constexpr GenerationClause<RPJSGenSettings> kJSGen{u"jsgen", &RPGeneratorSettings::jsGen, kJSGenRows, kJSGenKeywords,
                                                   kClauseEnd};
constexpr GenerationClause<RPXSLTGenSettings> kXSLTGen{u"xsltgen", &RPGeneratorSettings::xsltGen, kXSLTGenRows,
                                                       kXSLTGenKeywords, kClauseEnd};
constexpr GenerationClause<RPXMLGenSettings> kXMLGen{u"xmlgen", &RPGeneratorSettings::xmlGen, kXMLGenRows,
                                                     kXMLGenKeywords, kClauseEnd};
constexpr GenerationClause<RPCSSGenSettings> kCSSGen{u"cssgen", &RPGeneratorSettings::cssGen, kCSSGenRows,
                                                     kCSSGenKeywords, kClauseEnd};
// The XHTML generation clause ends with a blank: the next clause follows on the same line.
constexpr GenerationClause<RPXHTMLGenSettings> kXHTMLGen{u"xhtmlgen", &RPGeneratorSettings::xhtmlGen, kXHTMLGenRows,
                                                         kXHTMLGenKeywords, ") "};

// Hands `clause` on by reference to the new object, so call it only with a clause of static
// storage.
template <class Record>
RPSettingsEntry NewEntry(RPInstance& instance, const GenerationClause<Record>& clause) {
  return {clause.prefix, std::make_unique<RPGenerationObject<Record>>(instance, clause), clause.keywords};
}

// Reads the clause into the instance's record, made when it has none; the values apply when the whole clause was
// read. `own` answers the words that are not value rows.
template <class Record, class Own>
int ParseGenerationClause(RPCompileContext& context, const GenerationClause<Record>& clause, Own&& own) {
  // A reference to the owning pointer itself, so that the record made below is stored in the
  // instance's settings.
  auto& slot = rpGeneratorSettingsOf(*context.instance).*(clause.record);
  // An existing record is reused, so a repeated clause applies its values to the same record.
  if (!slot) {
    slot = std::make_unique<Record>();
  }
  // Collects the values apart from the record. An error returns before ApplyTo, so a clause that
  // breaks off halfway leaves the record's settings as they were.
  SettingValues<Record> values(clause.rows);
  if (const int error = rpParseSettingWords(context, clause.rows, clause.keywords, values, own); error != 0) {
    return error;
  }
  values.ApplyTo(*slot);
  return 0;
}

}  // namespace

RPSettingsEntry rpNewJSGenObject(RPInstance& instance) {
  return NewEntry(instance, kJSGen);
}
RPSettingsEntry rpNewXSLTGenObject(RPInstance& instance) {
  return NewEntry(instance, kXSLTGen);
}
RPSettingsEntry rpNewXMLGenObject(RPInstance& instance) {
  return NewEntry(instance, kXMLGen);
}
RPSettingsEntry rpNewCSSGenObject(RPInstance& instance) {
  return NewEntry(instance, kCSSGen);
}
RPSettingsEntry rpNewXHTMLGenObject(RPInstance& instance) {
  return NewEntry(instance, kXHTMLGen);
}

int rpParseJsGenClause(RPCompileContext& context) {
  return ParseGenerationClause(context, kJSGen, rpRefuseSettingWord);
}
int rpParseXsltGenClause(RPCompileContext& context) {
  return ParseGenerationClause(context, kXSLTGen, rpRefuseSettingWord);
}
int rpParseCssGenClause(RPCompileContext& context) {
  return ParseGenerationClause(context, kCSSGen, rpRefuseSettingWord);
}
int rpParseXhtmlGenClause(RPCompileContext& context) {
  return ParseGenerationClause(context, kXHTMLGen, rpRefuseSettingWord);
}
// The XML generation clause also accepts "paging=" and a number, which it drops.
int rpParseXmlGenClause(RPCompileContext& context) {
  // Returns 0 when the word was dealt with and 1 to refuse it. For "paging=1" the equals sign and
  // the number are read, the 1 goes into a local, and 0 is returned; the record never sees it, so
  // WriteSyntax does not write it back.
  return ParseGenerationClause(context, kXMLGen, [&](std::int16_t code, std::u16string_view word) {
    std::int32_t dropped = 0;
    // The order matters: the equals sign is asked for only once the word has proved to be
    // "paging", so no other word gets that far.
    if (code >= 0 || runtime::shCompareKeyword(word, u"paging") != 0 || !rpSyntaxExpectEquals(context)) {
      return 1;
    }
    return rpSyntaxReadLong(context, dropped) ? 0 : 1;
  });
}

}  // namespace rp
