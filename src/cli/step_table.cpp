// The steps of the program, one row each: the name and operands the command line reads, what runs the step in
// the session, and its help line.

#include <string>
#include <vector>

#include "command_line.h"
#include "session.h"

namespace recordpane_cli {

namespace {

// The runners of the rows: a member of the session, given the operands it takes.
template <bool (Session::*Member)(std::string&)>
bool NoOperand(Session& session, const Step&, std::string& error) {
  // The parentheses are required: a call binds tighter than `.*`, so without them the compiler
  // would try to call `Member` itself. The unnamed `Step` parameter stays although nothing reads
  // it, because the runners must share one signature to fit the same field of a row.
  return (session.*Member)(error);
}
// The member is a template argument rather than a run-time one, so each row gets a plain function
// of its own, with nothing captured or stored. `--sort "name A"` runs
// `OneOperand<&Session::Sort>`, which calls `session.Sort("name A", error)`. A member with other
// parameters does not fit the template, so a mismatched row fails to compile:
// `OneOperand<&Session::Retrieve>` is refused because `Retrieve` takes only `error`.
template <bool (Session::*Member)(const std::string&, std::string&)>
bool OneOperand(Session& session, const Step& step, std::string& error) {
  // Indexing does not check the length, so the step must already hold at least one operand when it
  // gets here. The 1 in the row states that need, and the compiler does not compare it with the
  // runner chosen beside it. The operand goes on as text, even for a row number such as the one of
  // `--insert`, so turning it into a number is left to the member.
  return (session.*Member)(step.operands[0], error);
}
// For members whose two operands are both plain text. As they have the same type, the compiler
// cannot notice a swap: the order of the words in the row's operand text, the order used here and
// the order of the member's parameters have to agree.
template <bool (Session::*Member)(const std::string&, const std::string&, std::string&)>
bool TwoOperands(Session& session, const Step& step, std::string& error) {
  // `--save-as csv out.csv` becomes `SaveAs("csv", "out.csv", error)`, type first and file second.
  // Both elements are read unchecked, so a row that uses this runner needs a count of 2.
  return (session.*Member)(step.operands[0], step.operands[1], error);
}
// Hands over the list itself, which spares a separate runner for a step with many operands.
// `--save-text` uses it for its five; their meaning by position is then known only to the member,
// so a change to the order in its row must be made in `SaveText` too.
template <bool (Session::*Member)(const std::vector<std::string>&, std::string&)>
bool AllOperands(Session& session, const Step& step, std::string& error) {
  // No element is touched here, so a list that is too short would first show up inside the member.
  return (session.*Member)(step.operands, error);
}
// For members that read the step themselves. It suits `--on-script-error`, whose VALUE is
// optional: its row counts 1, for ACTION alone, so a fixed pair of operands would not fit. `--set`
// and `--type`, with three operands each, go this way as well.
template <bool (Session::*Member)(const Step&, std::string&)>
bool WholeStep(Session& session, const Step& step, std::string& error) {
  // As in the other runners, the member's result and its message in `error` pass through
  // unchanged. True means only that the member did not report a failure; a value that could not be
  // evaluated on the way is reported separately by `Session::EvaluatedAll`.
  return (session.*Member)(step, error);
}

}  // namespace

// The members named in the rows are private to `Session`, and access is checked where they are
// named, which is why this function is its friend while the runners need no such right. Moving the
// rows to another function or to namespace scope would stop them compiling.
const std::vector<StepForm>& Steps() {
  // Built once, on the first call. Fields go by position: kind, name, operand text, operand count,
  // runner, help, then two optional flags. The first flag is set on the rows whose operands begin
  // with ROW; a row that needs only the second, such as `--retrieve`, must spell out `false`
  // before it. The count equals the words of the operand text except for `--on-script-error`.
  // Neighbouring help literals are joined without a gap, so a piece that continues needs its own
  // blank at the end.
  static const std::vector<StepForm> steps = {
      {StepKind::Db, "--db", "TARGET", 1, &OneOperand<&Session::OpenDatabase>,
       "a SQLite file that exists, a .sql script run into an in-memory database, or odbc:CONNECTION"},
      {StepKind::Arg, "--arg", "VALUE", 1, &OneOperand<&Session::Arg>,
       "the next retrieval argument, converted to its declared type"},
      {StepKind::Retrieve, "--retrieve", "", 0, &NoOperand<&Session::Retrieve>, "retrieves the rows", false, true},
      {StepKind::Import, "--import", "FILE", 1, &OneOperand<&Session::Import>, "imports rows from a file", false, true},
      {StepKind::Describe, "--describe", "REQUEST", 1, &OneOperand<&Session::Describe>,
       "prints the answer as it stands and a line feed; an item that cannot be answered (the engine's \"!\") is a "
       "failure. The files of an XHTML or XML web page (recordpane.data.xhtml, recordpane.data.xmlweb) go to the "
       "folders that the publishPath of cssgen(, jsgen(, xmlgen( and xsltgen( name, else to a folder of the "
       "program's own in the temporary folder, kept when the program ends and named by a warning"},
      {StepKind::Modify, "--modify", "REQUEST", 1, &OneOperand<&Session::Modify>,
       "applies a modify request; an error text is a failure"},
      {StepKind::Sort, "--sort", "TEXT", 1, &OneOperand<&Session::Sort>, "sets and applies the sort"},
      {StepKind::Filter, "--filter", "TEXT", 1, &OneOperand<&Session::Filter>, "sets and applies the filter"},
      {StepKind::GroupCalc, "--group-calc", "", 0, &NoOperand<&Session::GroupCalc>, "recalculates the groups"},
      {StepKind::Insert, "--insert", "ROW", 1, &OneOperand<&Session::Insert>,
       "inserts a row before that row; 0 appends", true},
      {StepKind::Delete, "--delete", "ROW", 1, &OneOperand<&Session::Delete>, "deletes a row", true},
      {StepKind::Set, "--set", "ROW COLUMN VALUE", 3, &WholeStep<&Session::Set>,
       "sets an item; COLUMN is a name, null! is null", true},
      {StepKind::Type, "--type", "ROW COLUMN TEXT", 3, &WholeStep<&Session::Type>,
       "makes the cell current, sets the edit text and accepts it", true},
      {StepKind::Get, "--get", "ROW COLUMN", 2, &WholeStep<&Session::Get>, "prints an item", true},
      {StepKind::Property, "--property", "PATH", 1, &OneOperand<&Session::Property>,
       "prints what a script reads at the dot path (data.primary[2], total[1,3], title.font.face ...): a value as "
       "--get prints it, an array a row per line with tab-separated columns, an object reference as its path"},
      {StepKind::SetProperty, "--set-property", "PATH VALUE", 2, &TwoOperands<&Session::SetProperty>,
       "assigns VALUE at the dot path: --set's forms ('quoted' is always a text); tabs and line feeds make arrays "
       "(a line per row, a tab between columns)"},
      {StepKind::OnScriptError, "--on-script-error", "ACTION [VALUE]", 1, &WholeStep<&Session::OnScriptError>,
       "from here on a failed --property or --set-property goes on: ACTION 1 with null!, ACTION 3 VALUE with "
       "VALUE; without it the step fails with the error's number and text"},
      {StepKind::Accessibility, "--accessibility", "", 0, &NoOperand<&Session::Accessibility>,
       "prints the control's accessible children, a line each: id, role, name, value, state in hex, location "
       "(left,top,width,height on the screen) and default action, tab-separated; a field the child does not answer "
       "is empty"},
      {StepKind::AccessibleAction, "--accessible-action", "ID", 1, &OneOperand<&Session::AccessibleAction>,
       "performs the default action of the accessible child ID"},
      {StepKind::Status, "--status", "ROW COLUMN", 2, &WholeStep<&Session::Status>,
       "prints the status of an item in the Primary buffer; COLUMN 0 is the row", true},
      {StepKind::Count, "--count", "", 0, &NoOperand<&Session::Count>,
       "prints the primary, deleted and filtered counts"},
      {StepKind::Info, "--info", "", 0, &NoOperand<&Session::Info>,
       "prints the regions in display order, each with its objects, then the table columns, a line each, "
       "tab-separated: region kind index height; object kind name x y width height (a line's x1 y1 x2 y2); "
       "column number name type dbname"},
      {StepKind::ResultSet, "--result-set", "BUFFER", 1, &OneOperand<&Session::ResultSet>,
       "rebuilds the control from a result set of its rows in BUFFER (primary, deleted or filter): a definition "
       "made from the columns, and every row copied"},
      {StepKind::SendResultSet, "--send-result-set", "BUFFER", 1, &OneOperand<&Session::SendResultSet>,
       "sends the rows in BUFFER (primary, deleted or filter) to the application server through libvdispatch.so "
       "(decimals through libvcs.so), both found as the system finds libraries; a refused send fails with its reason"},
      {StepKind::Find, "--find", "EXPRESSION", 1, &OneOperand<&Session::Find>, "prints the first matching row, or 0"},
      {StepKind::Update, "--update", "", 0, &NoOperand<&Session::Update>, "updates and commits; rolls back on failure",
       false, true},
      {StepKind::EchoSql, "--echo-sql", "", 0, &NoOperand<&Session::EchoSql>,
       "from here on prints each previewed statement on a line"},
      {StepKind::Query, "--query", "SQL", 1, &OneOperand<&Session::Query>,
       "runs SQL on the connection and prints its rows, tab-separated", false, true},
      {StepKind::SaveAs, "--save-as", "TYPE FILE", 2, &TwoOperands<&Session::SaveAs>,
       "saves the rows; TYPE is a name (csv, text, xlsx, xml, pdf, html, htmltable ...) or a number; the graphs of an "
       "html or htmltable page are PNG files beside FILE",
       false, true},
      {StepKind::SaveText, "--save-text", "FILE SEPARATOR QUOTE LINE-END KEEP-BREAKS", 5,
       &AllOperands<&Session::SaveText>,
       "writes the laid-out report as separated text: a line per layout row of every band, SEPARATOR after every "
       "field, QUOTE around its text, LINE-END after every line (\\t, \\r and \\n stand for tab, carriage return "
       "and line feed); KEEP-BREAKS yes keeps line breaks inside values, no makes them blanks",
       false, true},
      {StepKind::Encoding, "--encoding", "NAME", 1, &OneOperand<&Session::Encoding>,
       "the text encoding of the --save-as and --save-text steps after it: utf-8 (the default), utf-16le, "
       "utf-16be or cp1252; a character the encoding cannot hold fails the save"},
      {StepKind::Print, "--print", "FILE", 1, &OneOperand<&Session::PrintToPdf>, "prints to a PDF file", false, true},
      {StepKind::PrintPaper, "--print-paper", "", 0, &NoOperand<&Session::PrintOnPaper>,
       "prints on the printer of the print settings (print.printername, print.filename)", false, true},
      {StepKind::Snapshot, "--snapshot", "FILE", 1, &OneOperand<&Session::Snapshot>,
       "paints the control into a PNG file"},
      {StepKind::GenJS, "--gen-js", "FILE", 1, &OneOperand<&Session::GenJS>,
       "writes the client script library of generated web pages into a UTF-8 script file: the common control "
       "library and the date, number and string functions, client events and the scripting interface on"},
      {StepKind::SaveLibrary, "--save-library", "LIBRARY ENTRY", 2, &TwoOperands<&Session::SaveLibrary>,
       "writes the object's compiled form as LIBRARY/ENTRY.rpo (LIBRARY is a directory), and beside it those of "
       "the nested reports and drop-downs it names"},
      {StepKind::Show, "--show", "", 0, &NoOperand<&Session::Show>,
       "opens the control in a real window, prompts on, until it is closed"},
      {StepKind::CrosstabDialog, "--crosstab-dialog", "", 0, &NoOperand<&Session::CrosstabDialog>,
       "opens the crosstab definition dialog over the control in a real window, prompts on; a definition that "
       "cannot be applied is a failure"},
      {StepKind::GraphProperties, "--graph-properties", "NAME", 1, &OneOperand<&Session::GraphProperties>,
       "opens the property sheet of the graph object NAME over the control in a real window, prompts on; the "
       "control is painted again when the sheet closes and stays shown until it is closed"},
      {StepKind::Serve, "--serve", "KIND ADDRESS", 2, &TwoOperands<&Session::Serve>,
       "serves the object as a live web page of KIND html, xhtml, or xmlweb (XML data that the browser's XSLT "
       "shows, its files under /files/), on ADDRESS, 127.0.0.1:PORT (0 picks a free port; the address is "
       "printed), until the program is ended: GET / answers the page, and what the page posts to / (its action "
       "and page state) is applied to the rows, the page then shown again; a refused action is shown above the "
       "page and printed on standard error. A post from a page made before the rows last changed (a second tab "
       "on the page) is out of date: the page says so and nothing of it is applied. A hosted page "
       "(htmlgen.hostedweb) posts its partial refreshes to "
       "/callback; an xmlweb callback is answered the next page's data, which the page transforms itself, or, "
       "when its page state lacks the transform mark, <XSL-Required /> and not applied, and the page then "
       "posts. Posts over 8 MiB are refused. An xhtml page's style sheet and "
       "scripts "
       "go, unless cssgen( and jsgen( say where, to a private folder served under /files/ and removed when the "
       "program ends; the pictures of every page's graphs go there too, those of the last two pages made"},
  };
  // Every call gives the same unchanging table, so a reference or pointer to a row stays valid
  // after the call, until static objects are destroyed at exit.
  return steps;
}

}  // namespace recordpane_cli
