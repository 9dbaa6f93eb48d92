/*
 * Compiles a definition text into a new instance: it makes the standard bands, skips the header
 * lines, checks the release, has the clauses read and then creates the presentation. The bands
 * come first because the band clause parsers write into existing records. Errors end in Fail,
 * which hands over or shows the message, and the unfinished instance is destroyed when rpCompile
 * returns null.
 */
#include "engine/core/compile.h"

#include <charconv>
#include <string>

#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/object_name_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/core/screen_metrics.h"
#include "engine/core/syntax_reader.h"
#include "engine/expr/expr_context.h"
#include "platform/window/message_box.h"
#include "runtime/script/script_context.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;

namespace {

constexpr std::u16string_view kHeaderLine = u"$KFExport";
constexpr std::size_t kSyntaxErrorLength = 255;

// The release statement's number; 0 when the statement is missing or has no ";".
float ReadRelease(RPSyntaxInput& input) {
  runtime::Tokenizer& lexer = *input.tokenizer;
  auto word = lexer.Next(TokenKind::Word);
  if (!word) {
    return 0.0F;
  }
  if (runtime::shCompareKeyword(word->text, u"release") != 0) {
    lexer.Unget(*word);
    return 0.0F;
  }
  float value = 0.0F;
  // A whole number is tried before a decimal one, so "release 11;" takes this branch and "release
  // 10.5;" the next.
  if (auto whole = lexer.Next(TokenKind::WholeNumber)) {
    value = static_cast<float>(rpSyntaxWholeNumber(whole->text));
  } else if (auto number = lexer.Next(TokenKind::Number)) {
    std::string ascii(number->text.begin(), number->text.end());
    double parsed = 0.0;
    // A failed conversion leaves 0.0, which is not a known release and so is rejected by the
    // caller.
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    value = static_cast<float>(parsed);
  } else {
    return 0.0F;
  }
  auto semicolon = lexer.Next(TokenKind::Punctuation);
  if (!semicolon || semicolon->text != u";") {
    return 0.0F;
  }
  return value;
}

bool IsKnownRelease(float release) {
  constexpr float kReleases[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 10.5F, 11, 11.5F};
  for (float known : kReleases) {
    // Exact comparison works here because the whole numbers, 10.5 and 11.5 all have exact binary
    // forms.
    if (release == known) {
      return true;
    }
  }
  return false;
}

// The text behind the header lines; nothing when a header line has no line feed.
std::optional<std::u16string_view> SkipHeaderLines(std::u16string_view text) {
  // Each round drops one whole line with its line feed, so any number of header lines may precede
  // the release statement.
  while (text.starts_with(kHeaderLine)) {
    const std::size_t end = text.find(u'\n');
    if (end == std::u16string_view::npos) {
      return std::nullopt;
    }
    text.remove_prefix(end + 1);
  }
  return text;
}

std::unique_ptr<RPBandRecord> NewStandardBand(bool standard) {
  auto band = std::make_unique<RPBandRecord>();
  band->madeAsStandard = standard;
  band->madeByCompile = true;
  return band;
}

// The caller's string takes precedence over the message box. The result is always null, so callers
// can return it directly.
std::unique_ptr<RPInstance> Fail(RPInstance& instance, std::u16string message, std::u16string* errorText) {
  if (errorText != nullptr) {
    *errorText = std::move(message);
  } else if (!instance.state2.Has(State2::NoMessageBoxes)) {
    const std::u16string title =
        runtime::MessageText(runtime::string_id::kRecordpaneError130).value_or(std::u16string());
    platform::MessageBox(platform::Hwnd{}, message, title, platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
  }
  return nullptr;
}

std::u16string ReleaseMessage() {
  return runtime::MessageText(runtime::string_id::kRecordpaneSyntaxHasIncorrectReleaseNumber).value_or(u"");
}

}  // namespace

std::unique_ptr<RPInstance> rpCompile(std::u16string_view text, std::u16string* errorText,
                                      runtime::ScriptContext* script) {
  // An empty text is no syntax error: the result is null and `errorText` stays as it was.
  if (text.empty()) {
    return nullptr;
  }
  auto instance = std::make_unique<RPInstance>();
  instance->script = script;
  // Set before anything can fail, since Fail reads this flag to decide whether a message box may
  // appear.
  if (script != nullptr && script->NoDialog()) {
    instance->state2.Set(State2::NoMessageBoxes);
  }
  rpTakeScreenMetrics(*instance);
  instance->detail = NewStandardBand(true);
  instance->footer = NewStandardBand(false);
  instance->headers.push_back(NewStandardBand(false));
  instance->summary = NewStandardBand(true);

  const auto body = SkipHeaderLines(text);
  // A header line without an end gets the same message as a bad release number, because no release
  // statement can be reached.
  if (!body) {
    return Fail(*instance, ReleaseMessage(), errorText);
  }
  runtime::Tokenizer lexer{std::u16string(*body)};
  RPCompileContext context;
  context.tokenizer = &lexer;
  context.instance = instance.get();
  context.registerNames = true;
  context.pending = true;
  // Expressions of the compile find the objects named so far; the presentation's table answers afterwards.
  const RPObjectNameLookup compileNames(context.objectNames);
  const RPObjectNamesInUse namesInUse(*instance, compileNames);
  context.release = ReadRelease(context);
  if (!IsKnownRelease(context.release)) {
    return Fail(*instance, ReleaseMessage(), errorText);
  }
  // A clause that fails records the compile's error text, which decides below.
  (void)rpCompileClauses(context);
  // This also runs after a failed clause; the error text is looked at only further down.
  rpCreatePresentation(*instance);
  if (IsGridStyle(instance->presentationStyle)) {
    instance->presentation->RebuildGridLayout();
  }
  // The instance outlives this call but compileNames does not, so the expression context must let
  // go of the lookup before the return.
  if (instance->exprContext) {
    instance->exprContext->objectNames = nullptr;
  }
  // Success is judged by the recorded text alone, not by the code that rpCompileClauses returned.
  if (context.errorText.empty()) {
    return instance;
  }
  if (context.errorText.size() > kSyntaxErrorLength) {
    context.errorText.resize(kSyntaxErrorLength);
  }
  return Fail(*instance, std::move(context.errorText), errorText);
}

}  // namespace rp
