/*
 * Turns the program's arguments into a CommandLine and builds the help text; no step is run here.
 * ParseCommandLine first reads the source, a definition file or the --db ... --from-sql form, and
 * then walks the steps left to right. The table behind Steps() gives each step's name and operand
 * count to the parser and its help to HelpText, so both follow one list. Bad usage gives nullopt
 * with a message in `error`.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace recordpane_cli {

// Type 11 has no name. HelpText prints the entries in the order they stand here.
const std::vector<SaveTypeName>& SaveTypeNames() {
  static const std::vector<SaveTypeName> names = {
      {"excel", 1, true}, {"text", 2, true},    {"csv", 3, true},         {"sylk", 4, true},    {"wks", 5, true},
      {"wk1", 6, true},   {"dif", 7, true},     {"dbase2", 8, false},     {"dbase3", 9, false}, {"sql", 10, false},
      {"tqr", 12, false}, {"wmf", 13, false},   {"htmltable", 14, false}, {"excel5", 15, true}, {"html", 16, false},
      {"xml", 17, false}, {"xslfo", 18, false}, {"pdf", 19, false},       {"excel8", 20, true}, {"emf", 21, false},
      {"xlsx", 22, true}, {"xlsb", 23, true},
  };
  return names;
}

namespace {

// The match is exact, and null means an unknown step. The parsed Step keeps this pointer, so the
// table behind Steps() must outlive the command line.
const StepForm* FindStep(std::string_view name) {
  for (const StepForm& form : Steps()) {
    if (form.name == name) {
      return &form;
    }
  }
  return nullptr;
}

// The usage lines stand in the description: steps are no options and may repeat in any order.
class StepFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* /*app*/, std::string /*name*/) const override { return ""; }
};

// A row number: decimal digits, at most nine of them.
bool IsRowNumber(std::string_view text) {
  // Nine digits reach 999999999 at most, which fits a 32-bit integer; ten might not. Signs and
  // blanks are refused, while 0 passes.
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsHelp(std::string_view arg) {
  return arg == "--help" || arg == "-h";
}

}  // namespace

// Arguments are judged in order, so the first problem or help request decides: "orders.rps --help
// --nonsense" gives help, while "orders.rps --nonsense --help" is an error. A --help standing
// where a step expects an operand is taken as that operand.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  if (args.empty()) {
    error = "a definition file is needed";
    return std::nullopt;
  }
  if (IsHelp(args[0])) {
    // The definition stays empty here, so `help` has to be tested before the other fields are
    // used.
    line.help = true;
    return line;
  }
  std::size_t next = 0;
  // The size is tested before args[2] is read. In "--db shop.sql --from-sql SQL STYLE --retrieve"
  // the source takes arguments 0 to 4, and the steps begin at 5. A shorter or different --db form
  // falls through to the error for a leading "--".
  const bool sqlForm = args[0] == "--db" && args.size() >= 5 && args[2] == "--from-sql";
  if (sqlForm) {
    line.db = args[1];
    line.fromSql = args[3];
    line.style = args[4];
    next = 5;
  } else if (args[0].starts_with("--")) {
    error = "the first argument must be a definition file, or --db TARGET --from-sql SQL STYLE";
    return std::nullopt;
  } else {
    line.definition = args[0];
    next = 1;
  }
  // An empty first argument does not begin with "--", so it was taken as a definition above and is
  // caught here.
  if (!sqlForm && line.definition.empty()) {
    error = "the definition file name is empty";
    return std::nullopt;
  }
  if (sqlForm && line.fromSql.empty()) {
    error = "the statement of --from-sql is empty";
    return std::nullopt;
  }
  while (next < args.size()) {
    if (IsHelp(args[next])) {
      // Steps read before the help request stay in the line.
      line.help = true;
      return line;
    }
    const StepForm* form = FindStep(args[next]);
    if (form == nullptr) {
      error = "unknown step \"" + args[next] + "\"";
      return std::nullopt;
    }
    // The step's own name counts as one. With 4 arguments and a step at index 2, one operand gives
    // 2 + 1 + 1 = 4 and fits; two give 5 and are refused.
    if (next + 1 + static_cast<std::size_t>(form->operandCount) > args.size()) {
      error = std::string(form->name) + " needs " + std::string(form->operands);
      return std::nullopt;
    }
    // Reading args[next + 1] relies on a step with firstIsRow having an operandCount of at least
    // 1; the check above then guarantees that the argument exists.
    if (form->firstIsRow && !IsRowNumber(args[next + 1])) {
      error = std::string(form->name) + ": \"" + args[next + 1] + "\" is no row number";
      return std::nullopt;
    }
    // The operands are copied as they stand, from the one after the name up to operandCount of
    // them, even when one looks like a step.
    Step step{form,
              {args.begin() + static_cast<std::ptrdiff_t>(next) + 1,
               args.begin() + static_cast<std::ptrdiff_t>(next) + 1 + form->operandCount}};
    next += 1 + static_cast<std::size_t>(form->operandCount);
    // Action 3 goes on with a value, which follows it.
    if (form->kind == StepKind::OnScriptError && step.operands[0] == "3") {
      // This value is not part of operandCount, so the length check above did not cover it. It
      // becomes one operand more, and `next` moves past it so that it is not read as a step.
      if (next >= args.size()) {
        error = "--on-script-error 3 needs a VALUE";
        return std::nullopt;
      }
      step.operands.push_back(args[next++]);
    }
    line.steps.push_back(std::move(step));
  }
  // A source without any steps is accepted and gives an empty step list.
  return line;
}

// The CLI::App serves as a formatter for the help and parses no arguments; ParseCommandLine does
// that.
std::string HelpText() {
  CLI::App app(
      "Usage: recordpane DEFINITION STEP...\n"
      "       recordpane --db TARGET --from-sql SQL STYLE STEP...\n\n"
      "Compiles a Recordpane definition into a hidden control and runs steps on it, left to right. Steps may\n"
      "repeat; their operands are taken as they stand, so they may begin with \"-\" or be empty.",
      "recordpane");
  auto formatter = std::make_shared<StepFormatter>();
  app.formatter(formatter);
  // Set before the options are added, because an option takes over the defaults at the moment it
  // is added.
  app.option_defaults()->group("Steps");
  app.set_help_flag("-h,--help", "prints this help");
  for (const StepForm& form : Steps()) {
    // The const matters: CLI11 takes a const string in this place as the description, but a
    // non-const one as the variable that receives the option's value.
    const std::string help(form.help);
    // The operands stand in as the type name, so they are printed after the step's name. CLI11
    // throws for a malformed or repeated option name, so the step names must be valid and
    // distinct.
    app.add_option(std::string(form.name), help)->type_name(std::string(form.operands));
  }
  // The named save types, filled into lines of at most 110 characters.
  std::string types = "The save types of --save-as, by name (number):";
  // Where the current line begins within `types`; the heading counts towards the first line.
  std::size_t lineStart = 0;
  const std::vector<SaveTypeName>& names = SaveTypeNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string word =
        std::string(names[i].name) + " (" + std::to_string(names[i].type) + ")" + (i + 1 < names.size() ? "," : ".");
    // The 1 is the space before the word. The heading has 46 characters, and the words up to "wk1
    // (6)," bring the line to 104; "dif (7)," would make it 113, so it starts the next line, with
    // the newline in place of the space.
    if (types.size() - lineStart + 1 + word.size() > 110) {
      types += "\n";
      lineStart = types.size();
    } else {
      types += " ";
    }
    types += word;
  }
  types +=
      "\nA named row type saves a header row; a number saves none, its negative one; another number saves text.\n\n";
  // The footer follows the list of steps. Its lines are broken by hand, so a changed text needs
  // its breaks set again.
  app.footer(
      std::string(
          "DEFINITION is a source file (.rps) in UTF-8 or UTF-16, a report file (.tqr), which brings its rows along\n"
          "(--save-as tqr FILE writes one), or a compiled entry LIBRARY/ENTRY.rpo of a library (a directory), as\n"
          "--save-library writes it. Only --describe, --get, --property, --status, --count, --find, --query and the\n"
          "statements of --echo-sql print on standard output. ROW counts from 1; COLUMN is a column\n"
          "name. --get prints a text as it is, numbers and decimals in their shortest form with \".\", dates and "
          "times\n"
          "in ISO form (\"2024-01-31 08:05:09\") and null! for null; --set takes the same forms, null! setting null.\n"
          "--status prints 1 for a modified item; for COLUMN 0, the row's status: 0 not modified, 1 modified, 2 new,\n"
          "3 new and modified. A failed step prints the engine's message on standard error and exits with 1; bad\n"
          "usage exits with 2. What the engine would tell a person in a box (a crosstab that cannot hold all its\n"
          "columns, a refused value) is printed on standard error as a warning, without failing the step; a step that\n"
          "meets an expression that does not compile (a name the table does not have) fails. On a terminal,\n"
          "--from-sql, --retrieve, --import, --save-as, --save-text, --print, --print-paper, --query and --update\n"
          "show their progress on standard error (a save with its total, a wait for a database that another\n"
          "connection holds locked), and one that took a second or more ends with a summary line. A --print,\n"
          "--save-as or --save-text that fails (a value that cannot be evaluated) leaves the earlier file as it was.\n"
          "SIGINT or SIGTERM, once or again, ends the program at once, by that signal: a save or print it stops\n"
          "leaves the earlier file as it was and nothing beside it, the programs it started end with it, and its\n"
          "temporary files go.\n"
          "\n") +
      types +
      "Printing and print preview are set with --modify, before --print or --snapshot:\n"
      "  recordpane.print.preview=yes         shows the pages as printed (--snapshot paints the first)\n"
      "  recordpane.print.preview.zoom=N      in percent; a negative zoom fits the page into the window\n"
      "  recordpane.print.preview.rulers=yes  rulers around the page, with the margin markers\n"
      "  recordpane.print.buttons=yes         buttons on paper too; print.preview.buttons=yes in the preview\n"
      "  recordpane.print.margin.left=N       also .right, .top and .bottom, in the definition's units\n"
      "  recordpane.print.page.range='1,3-5'  the pages to print; recordpane.print.copies=N with .collate=yes\n"
      "  recordpane.print.columns=N           newspaper columns, recordpane.print.columns.width=N wide\n"
      "  recordpane.label.rows=N              a label definition's sheet: also label.columns, label.width ...\n"
      "\n"
      "Examples:\n"
      "  recordpane orders.rps --describe recordpane.units\n"
      "  recordpane orders.rps --modify \"recordpane.color=255\" --describe recordpane.color\n"
      "  recordpane orders.rps --db orders.sqlite --arg 2024 --retrieve --count\n"
      "  recordpane orders.rps --db orders.sqlite --retrieve --sort \"total d\" --filter \"total > 100\" --get 1 "
      "total\n"
      "  recordpane orders.tqr --count --snapshot orders.png\n"
      "  recordpane sales.rps --db sales.sqlite --retrieve --graph-properties revenue --snapshot revenue.png\n"
      "  recordpane orders.rps --db orders.sqlite --retrieve --modify \"recordpane.print.preview=yes "
      "recordpane.print.preview.zoom=75\"\n"
      "      --snapshot preview.png --print orders.pdf\n"
      "  recordpane orders.rps --insert 0 --set 1 name \"-new-\" --set 1 total null! --status 1 0 --get 1 name\n"
      "  recordpane orders.rps --db orders.sqlite --retrieve --delete 2 --echo-sql --update --query \"select count(*) "
      "from orders\"\n"
      "  recordpane --db shop.sql --from-sql \"select * from product\" \"style(type=grid)\" --retrieve --save-as csv "
      "items.csv\n");
  return app.help();
}

}  // namespace recordpane_cli
