#pragma once
// The command line of the recordpane program: a source of the definition, then steps that run left to right.
//
//   recordpane DEFINITION STEP...
//   recordpane --db TARGET --from-sql SQL STYLE STEP...
//
// A step is a name and a fixed number of operands; operands are taken as they stand (they may begin with "-" or
// be empty).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace recordpane_cli {

enum class StepKind {
  Db,
  Arg,
  Retrieve,
  Import,
  Describe,
  Modify,
  Sort,
  Filter,
  GroupCalc,
  Insert,
  Delete,
  Set,
  Type,
  Get,
  Status,
  Count,
  Info,
  ResultSet,
  SendResultSet,
  Find,
  Update,
  EchoSql,
  Query,
  SaveAs,
  SaveText,
  Encoding,
  Print,
  PrintPaper,
  Snapshot,
  SaveLibrary,
  Show,
  CrosstabDialog,
  GraphProperties,
  Serve,
  GenJS,
  Property,
  SetProperty,
  OnScriptError,
  Accessibility,
  AccessibleAction,
};

class Session;
struct Step;

// Runs a step in the session. False with the message in `error`.
using StepRun = bool (*)(Session& session, const Step& step, std::string& error);

struct StepForm {
  StepKind kind;
  std::string_view name;      // "--describe"
  std::string_view operands;  // "REQUEST", "ROW COLUMN VALUE" ...; empty for none
  int operandCount;
  StepRun run;
  std::string_view help;
  bool firstIsRow = false;     // the first operand is a row number (a whole number from 0)
  bool showsProgress = false;  // a long step, whose progress a terminal shows
};

// Every step, in the order the help lists them (step_table.cpp).
const std::vector<StepForm>& Steps();

struct Step {
  const StepForm* form = nullptr;
  std::vector<std::string> operands;
};

struct CommandLine {
  bool help = false;
  std::string definition;          // the definition file; empty in the SQL form
  std::string db, fromSql, style;  // the SQL form
  std::vector<Step> steps;
};

// A save type that --save-as takes by name; the named row types save a header row.
struct SaveTypeName {
  std::string_view name;
  int type;
  bool withHeader;
};
const std::vector<SaveTypeName>& SaveTypeNames();

// Parses the arguments after the program name. Nothing, with the reason in `error`, for bad usage.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// The help text, with examples.
std::string HelpText();

}  // namespace recordpane_cli
