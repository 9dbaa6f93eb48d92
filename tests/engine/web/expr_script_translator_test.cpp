// The client twins of expressions: the same expressions evaluated by the engine and, translated, by a script
// engine over the same rows give the same values, nulls included; and the translated text cannot break out of
// its comment, string or script element.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode_table.h"
#include "engine/web/expr_script_translator.h"
#include "runtime/files/text_encoding.h"
#include "web_page_fixture.h"

namespace rp::testing {
namespace {

// Columns 1 id long, 2 name char(20), 3 amount number. Rows: (1, "Anna  ", 2.5) (2, null, null) (3, "o'Brien", -4).
constexpr std::string_view kDefinition =
    "release 11.5;\ndetail(height=20)\n"
    "table(column=(type=long name=id dbname=\"t.id\" key=yes) column=(type=char(20) name=name dbname=\"t.name\") "
    "column=(type=number name=amount dbname=\"t.amount\"))\n"
    "column(band=detail id=1 x=\"1\" y=\"1\" height=\"10\" width=\"20\" name=id)\n"
    "data(1, \"Anna  \", 2.5, 2, null, null, 3, \"o'Brien\", -4)\n";

class Translator : public ::testing::Test {
 protected:
  void SetUp() override {
    instance_ = CompileWithRows(kDefinition);
    ASSERT_NE(instance_, nullptr);
    // The second row modified and the third new, as the page's rows say.
    ASSERT_EQ(tblSetRowStatus(*instance_->table, 0, 2, 1), 0);
    ASSERT_EQ(tblSetRowStatus(*instance_->table, 0, 3, 2), 0);
  }

  AttrRef CompileText(std::string_view text) {
    AttrRef holder = rpCompileExprReport(*instance_, U(text), 175, false);
    EXPECT_NE(holder, nullptr) << text;
    return holder;
  }

  static ScriptResultKind KindOf(const RPExprNode* holder) {
    switch (rpExprResultKind(holder)) {
      case ValueKind::Boolean:
        return ScriptResultKind::Boolean;
      case ValueKind::String:
        return ScriptResultKind::String;
      case ValueKind::Time:
      case ValueKind::DateTime:
        return ScriptResultKind::DateTime;
      default:
        return ScriptResultKind::Number;
    }
  }

  // The function body, or "FAILED".
  std::string Body(std::string_view text, bool script40 = true, std::vector<std::u16string>* sections = nullptr) {
    AttrRef holder = CompileText(text);
    if (holder == nullptr) return "";
    RPExprScriptTranslator translator(instance_.get(), script40);
    const std::u16string* body = translator.Translate(KindOf(holder.get()), holder.get(), u"result", sections);
    return body == nullptr ? "FAILED" : runtime::Utf16ToUtf8(*body);
  }

  // The engine's value of the expression in every row: "null", a number in its shortest form, "true"/"false", or
  // the text in double quotes.
  std::vector<std::string> EngineValues(std::string_view text) {
    AttrRef holder = CompileText(text);
    std::vector<std::string> values;
    for (std::int32_t row = 0; row < instance_->table->primary->RowCount(); ++row) {
      ScopedValue<std::int32_t> evaluating(instance_->evaluationRow, row);
      switch (rpExprResultKind(holder.get())) {
        case ValueKind::Boolean: {
          const std::int16_t b = rpEvalBool(holder.get(), rpEvalContextFor(*instance_));
          values.push_back(b == 1 ? "true" : "false");
          break;
        }
        case ValueKind::String: {
          const TextRef s = rpEvalStrAttr(*instance_, holder.get());
          values.push_back(s.IsNull() ? "null" : "\"" + runtime::Utf16ToUtf8(s.View()) + "\"");
          break;
        }
        default: {
          // The tree itself: a holder makes a null number 0.
          const RPExprNode* tree = holder->expression ? holder->expression.get() : holder.get();
          const double d = rpEvalNumber(tree, rpEvalContextFor(*instance_));
          values.push_back(d == kNullNumber ? "null" : fmt::format("{}", d));
          break;
        }
      }
    }
    return values;
  }

  // The translated functions of `texts` run by Node over the page's rows; one line of values per expression.
  std::vector<std::vector<std::string>> ScriptValues(const std::vector<std::string>& texts) {
    std::string script =
        "var rows = [[{itemStatus: 0, original: [null, 1, 'Anna  ', 2.5]}, 1, 'Anna  ', 2.5],\n"
        "            [{itemStatus: 1, original: [null, 2, null, null]}, 2, null, null],\n"
        "            [{itemStatus: 2, original: [null, 3, \"o'Brien\", -4]}, 3, \"o'Brien\", -4]];\n"
        "var rp = {rows: rows, rowCount: 3, currRow: 0};\n"
        "function show(v) { return v === null || v === undefined ? 'null' : typeof v === 'string' ? "
        "'\"' + v + '\"' : String(v); }\n";
    for (std::size_t i = 0; i < texts.size(); ++i) {
      script += "function f" + std::to_string(i) + "(exprCtx)\n{\n    var result;\n" + Body(texts[i]) +
                "    return result;\n}\n";
      script += "console.log([0, 1, 2].map(function (r) { return show(f" + std::to_string(i) +
                "({row: r, rp: rp, currentText: ''})); }).join('|'));\n";
    }
    // The client library as the page has it, every section of it.
    std::string library;
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(RECORDPANE_SOURCE_DIR) + "/src/engine/resources/template")) {
      if (entry.path().extension() == ".js") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::ifstream in(file);
      library.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      library += "\n";
    }
    const std::string path = ::testing::TempDir() + "rp-translated.js";
    std::ofstream(path) << library << script;
    std::vector<std::vector<std::string>> lines;
    FILE* node = popen(("node " + path + " 2>&1").c_str(), "r");
    if (node == nullptr) return lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, node) != nullptr) {
      std::string line(buffer);
      if (!line.empty() && line.back() == '\n') line.pop_back();
      std::vector<std::string> values;
      for (std::size_t at = 0;;) {
        const std::size_t bar = line.find('|', at);
        values.push_back(line.substr(at, bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
      }
      lines.push_back(values);
    }
    pclose(node);
    return lines;
  }

  std::unique_ptr<RPInstance> instance_;
};

TEST_F(Translator, TranslatedExpressionsGiveTheEnginesValuesNullsIncluded) {
  if (!std::filesystem::exists("/usr/bin/node")) GTEST_SKIP() << "no script engine";
  const std::vector<std::string> texts = {
      "amount * 2 + id",
      "if(isnull(amount), -1, amount / 2)",
      "upper(name)",
      "name + '!'",
      "pos('banana', 'an')",
      "pos('banana', 'an', 3)",
      "pos('banana', 'x')",
      "lastpos('banana', 'an')",
      "getrow() * 10",
      "amount[1]",
      "amount[-1]",
      "name = 'Anna'",
      "amount > 0 and id < 3",
      "round(amount / 3, 2)",
      "len(name)",
      "if(id in (1, 3), 'odd', 'even')",
      "abs(amount) + mod(id, 2)",
      "left(name, 2) + '~\"\\\\'",
      "if(isrowmodified(), 'changed', if(isrownew(), 'new', 'as read'))",
      "pos(name, '')",
      "lastpos('banana' + name, 'na', 3)",
      "lastpos(name, 'n', id + 2)",
      "number(name + '7')",
      "number('12 kg' + name)",
      "long(string(amount))",
      "integer(string(id * 20000))",
      "real(name)",
      "len(lefttrim('~t ' + name))",
      "upper(name) = 'ANNA'",
  };
  const auto script = ScriptValues(texts);
  std::string shown;
  for (const auto& line : script) shown += (line.empty() ? std::string() : line.front()) + "\n";
  ASSERT_EQ(script.size(), texts.size()) << shown;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(script[i], EngineValues(texts[i])) << texts[i] << "\n" << Body(texts[i]);
  }
}

TEST_F(Translator, LayoutOfTemporariesGuardsAndLiterals) {
  EXPECT_EQ(Body("name"),
            "    /* name */\r\n"
            "    var temp0 = exprCtx.rp.rows[exprCtx.row][2];\r\n"
            "    if (temp0 == null)\r\n"
            "        result = null;\r\n"
            "    else\r\n"
            "        result = temp0;\r\n");
  EXPECT_EQ(Body("0.1"), "    /* 0.1 */\r\n    result = 0.10000000000000000555;\r\n");
  EXPECT_EQ(Body("amount > 5"),
            "    /* amount > 5 */\r\n"
            "    var temp0 = exprCtx.rp.rows[exprCtx.row][3];\r\n"
            "    var bool_temp1;\r\n"
            "    if (temp0 == null)\r\n"
            "        bool_temp1 = false;\r\n"
            "    else\r\n"
            "        bool_temp1 = (temp0 > 5);\r\n"
            "    result = bool_temp1;\r\n");
}

TEST_F(Translator, NoTextCanEndTheCommentTheStringOrTheScript) {
  const std::string body = Body("'*/ </script> <!--' + name");
  EXPECT_EQ(body.find("*/ <"), std::string::npos) << body;
  EXPECT_EQ(body.find("</script>"), std::string::npos) << body;
  EXPECT_NE(body.find("/* '*\\/ <\\/script> <!--' + name */"), std::string::npos) << body;
  EXPECT_NE(body.find("\"*/ \\u003C/script\\u003E \\u003C!--\""), std::string::npos) << body;
}

TEST_F(Translator, FormsWithoutAClientTwinAndTheSectionsThatAreNeeded) {
  struct Case {
    const char* text;
    bool script40;
    bool fails;
  };
  const Case cases[] = {
      {"sum(amount for all)", true, true}, {"match(name, '^A')", true, false}, {"match(name, '^A')", false, true},
      {"name like 'A%'", false, true},     {"char(65)", false, true},          {"describe('id.x')", true, true},
      {"fill(name, 3)", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Body(c.text, c.script40) == "FAILED", c.fails) << c.text;
  }
  std::vector<std::u16string> sections;
  Body("number(name) + long(name) + if(isnumber(name), 1, 0)", true, &sections);
  EXPECT_NE(std::find(sections.begin(), sections.end(), u"NumberManagement"), sections.end());
  sections.clear();
  Body("name = 'Anna'", true, &sections);
  EXPECT_EQ(sections, std::vector<std::u16string>{u"RP_RightTrim"});
  // The row's item status as the page keeps it: 1 modified, 2 new, 3 both.
  EXPECT_NE(Body("isrowmodified()").find("itemStatus & 1) != 0"), std::string::npos);
  EXPECT_NE(Body("isrownew()").find("itemStatus & 2) != 0"), std::string::npos);
}

}  // namespace
}  // namespace rp::testing
