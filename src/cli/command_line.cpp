#include "command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace recordpane_cli {

const std::vector<StepForm>& Steps() {
  static const std::vector<StepForm> steps = {
      {StepKind::Db, "--db", "TARGET", 1,
       "a SQLite file that exists, a .sql script run into an in-memory database, or odbc:CONNECTION"},
      {StepKind::Arg, "--arg", "VALUE", 1, "the next retrieval argument, converted to its declared type"},
      {StepKind::Retrieve, "--retrieve", "", 0, "retrieves the rows"},
      {StepKind::Import, "--import", "FILE", 1, "imports rows from a file"},
      {StepKind::Describe, "--describe", "REQUEST", 1,
       "prints the answer as it stands and a line feed; an item that cannot be answered (the engine's \"!\") is a "
       "failure"},
      {StepKind::Modify, "--modify", "REQUEST", 1, "applies a modify request; an error text is a failure"},
      {StepKind::Sort, "--sort", "TEXT", 1, "sets and applies the sort"},
      {StepKind::Filter, "--filter", "TEXT", 1, "sets and applies the filter"},
      {StepKind::GroupCalc, "--group-calc", "", 0, "recalculates the groups"},
      {StepKind::Insert, "--insert", "ROW", 1, "inserts a row before that row; 0 appends", true},
      {StepKind::Delete, "--delete", "ROW", 1, "deletes a row", true},
      {StepKind::Set, "--set", "ROW COLUMN VALUE", 3, "sets an item; COLUMN is a name, null! is null", true},
      {StepKind::Type, "--type", "ROW COLUMN TEXT", 3, "makes the cell current, sets the edit text and accepts it",
       true},
      {StepKind::Get, "--get", "ROW COLUMN", 2, "prints an item", true},
      {StepKind::Property, "--property", "PATH", 1,
       "prints what a script reads at the dot path (data.primary[2], total[1,3], title.font.face ...): a value as "
       "--get prints it, an array a row per line with tab-separated columns, an object reference as its path"},
      {StepKind::SetProperty, "--set-property", "PATH VALUE", 2,
       "assigns VALUE at the dot path: --set's forms ('quoted' is always a text); tabs and line feeds make arrays "
       "(a line per row, a tab between columns)"},
      {StepKind::OnScriptError, "--on-script-error", "ACTION [VALUE]", 1,
       "from here on a failed --property or --set-property goes on: ACTION 1 with null!, ACTION 3 VALUE with "
       "VALUE; without it the step fails with the error's number and text"},
      {StepKind::Accessibility, "--accessibility", "", 0,
       "prints the control's accessible children, a line each: id, role, name, value, state in hex, location "
       "(left,top,width,height on the screen) and default action, tab-separated; a field the child does not answer "
       "is empty"},
      {StepKind::AccessibleAction, "--accessible-action", "ID", 1,
       "performs the default action of the accessible child ID"},
      {StepKind::Status, "--status", "ROW COLUMN", 2,
       "prints the status of an item in the Primary buffer; COLUMN 0 is the row", true},
      {StepKind::Count, "--count", "", 0, "prints the primary, deleted and filtered counts"},
      {StepKind::Info, "--info", "", 0,
       "prints the regions in display order, each with its objects, then the table columns, a line each, "
       "tab-separated: region kind index height; object kind name x y width height (a line's x1 y1 x2 y2); "
       "column number name type dbname"},
      {StepKind::ResultSet, "--result-set", "BUFFER", 1,
       "rebuilds the control from a result set of its rows in BUFFER (primary, deleted or filter): a definition "
       "made from the columns, and every row copied"},
      {StepKind::SendResultSet, "--send-result-set", "BUFFER", 1,
       "sends the rows in BUFFER (primary, deleted or filter) to the application server through libvdispatch.so "
       "(decimals through libvcs.so), both found as the system finds libraries; a refused send fails with its reason"},
      {StepKind::Find, "--find", "EXPRESSION", 1, "prints the first matching row, or 0"},
      {StepKind::Update, "--update", "", 0, "updates and commits; rolls back on failure"},
      {StepKind::EchoSql, "--echo-sql", "", 0, "from here on prints each previewed statement on a line"},
      {StepKind::Query, "--query", "SQL", 1, "runs SQL on the connection and prints its rows, tab-separated"},
      {StepKind::SaveAs, "--save-as", "TYPE FILE", 2,
       "saves the rows; TYPE is a name (csv, text, xlsx, xml, pdf, html, htmltable ...) or a number; the graphs of an "
       "html or htmltable page are PNG files beside FILE"},
      {StepKind::SaveText, "--save-text", "FILE SEPARATOR QUOTE LINE-END KEEP-BREAKS", 5,
       "writes the laid-out report as separated text: a line per layout row of every band, SEPARATOR after every "
       "field, QUOTE around its text, LINE-END after every line (\\t, \\r and \\n stand for tab, carriage return "
       "and line feed); KEEP-BREAKS yes keeps line breaks inside values, no makes them blanks"},
      {StepKind::Encoding, "--encoding", "NAME", 1,
       "the text encoding of the --save-as and --save-text steps after it: utf-8 (the default), utf-16le, "
       "utf-16be or cp1252; a character the encoding cannot hold fails the save"},
      {StepKind::Print, "--print", "FILE", 1, "prints to a PDF file"},
      {StepKind::PrintPaper, "--print-paper", "", 0,
       "prints on the printer of the print settings (print.printername, print.filename)"},
      {StepKind::Snapshot, "--snapshot", "FILE", 1, "paints the control into a PNG file"},
      {StepKind::GenJS, "--gen-js", "FILE", 1,
       "writes the client script library of generated web pages into a UTF-8 script file: the common control "
       "library and the date, number and string functions, client events and the scripting interface on"},
      {StepKind::SaveLibrary, "--save-library", "LIBRARY ENTRY", 2,
       "writes the object's compiled form as LIBRARY/ENTRY.rpo (LIBRARY is a directory), and beside it those of "
       "the nested reports and drop-downs it names"},
      {StepKind::Show, "--show", "", 0, "opens the control in a real window, prompts on, until it is closed"},
      {StepKind::CrosstabDialog, "--crosstab-dialog", "", 0,
       "opens the crosstab definition dialog over the control in a real window, prompts on; a definition that "
       "cannot be applied is a failure"},
      {StepKind::GraphProperties, "--graph-properties", "NAME", 1,
       "opens the property sheet of the graph object NAME over the control in a real window, prompts on; the "
       "control is painted again when the sheet closes and stays shown until it is closed"},
      {StepKind::Serve, "--serve", "KIND ADDRESS", 2,
       "serves the object as a live web page of KIND html, xhtml, or xmlweb (XML data that the browser's XSLT "
       "shows, its files under /files/), on ADDRESS, 127.0.0.1:PORT (0 picks a free port; the address is "
       "printed), until the program is ended: GET / answers the page, and what the page posts to / (its action "
       "and page state) is applied to the rows, the page then shown again; a refused action is shown above the "
       "page and printed on standard error. A hosted page (htmlgen.hostedweb) posts its partial refreshes to "
       "/callback; an xmlweb callback is answered the next page's data, which the page transforms itself, or, "
       "when its page state lacks the transform mark, <XSL-Required /> and not applied, and the page then "
       "posts. Posts over 8 MiB are refused. An xhtml page's style sheet and "
       "scripts "
       "go, unless cssgen( and jsgen( say where, to a private folder served under /files/ and removed when the "
       "program ends; the pictures of its graphs go there too"},
  };
  return steps;
}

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
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsHelp(std::string_view arg) {
  return arg == "--help" || arg == "-h";
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  if (args.empty()) {
    error = "a definition file is needed";
    return std::nullopt;
  }
  if (IsHelp(args[0])) {
    line.help = true;
    return line;
  }
  std::size_t next = 0;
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
      line.help = true;
      return line;
    }
    const StepForm* form = FindStep(args[next]);
    if (form == nullptr) {
      error = "unknown step \"" + args[next] + "\"";
      return std::nullopt;
    }
    if (next + 1 + static_cast<std::size_t>(form->operandCount) > args.size()) {
      error = std::string(form->name) + " needs " + std::string(form->operands);
      return std::nullopt;
    }
    if (form->firstIsRow && !IsRowNumber(args[next + 1])) {
      error = std::string(form->name) + ": \"" + args[next + 1] + "\" is no row number";
      return std::nullopt;
    }
    Step step{form,
              {args.begin() + static_cast<std::ptrdiff_t>(next) + 1,
               args.begin() + static_cast<std::ptrdiff_t>(next) + 1 + form->operandCount}};
    next += 1 + static_cast<std::size_t>(form->operandCount);
    // Action 3 goes on with a value, which follows it.
    if (form->kind == StepKind::OnScriptError && step.operands[0] == "3") {
      if (next >= args.size()) {
        error = "--on-script-error 3 needs a VALUE";
        return std::nullopt;
      }
      step.operands.push_back(args[next++]);
    }
    line.steps.push_back(std::move(step));
  }
  return line;
}

std::string HelpText() {
  CLI::App app(
      "Usage: recordpane DEFINITION STEP...\n"
      "       recordpane --db TARGET --from-sql SQL STYLE STEP...\n\n"
      "Compiles a Recordpane definition into a hidden control and runs steps on it, left to right. Steps may\n"
      "repeat; their operands are taken as they stand, so they may begin with \"-\" or be empty.",
      "recordpane");
  auto formatter = std::make_shared<StepFormatter>();
  app.formatter(formatter);
  app.option_defaults()->group("Steps");
  app.set_help_flag("-h,--help", "prints this help");
  for (const StepForm& form : Steps()) {
    const std::string help(form.help);
    app.add_option(std::string(form.name), help)->type_name(std::string(form.operands));
  }
  // The named save types, filled into lines of at most 110 characters.
  std::string types = "The save types of --save-as, by name (number):";
  std::size_t lineStart = 0;
  const std::vector<SaveTypeName>& names = SaveTypeNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string word =
        std::string(names[i].name) + " (" + std::to_string(names[i].type) + ")" + (i + 1 < names.size() ? "," : ".");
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
          "connection holds locked), and one that took a second or more ends with a summary line. SIGINT or SIGTERM\n"
          "ends the program at once, by that signal; a save or print it stops leaves the earlier file as it was, and\n"
          "nothing beside it.\n"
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
