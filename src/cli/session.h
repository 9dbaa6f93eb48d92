#pragma once
// One run of the program: the compiled object in a hidden control whose parent window takes its events.

#include <filesystem>
#include <string>
#include <vector>

#include "command_line.h"
#include "kept_entries.h"
#include "recordpane/accessible.h"
#include "recordpane/database.h"
#include "recordpane/recordpane.h"
#include "recordpane/report.h"
#include "recordpane/rows.h"
#include "recordpane/script.h"

namespace recordpane_cli {

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  // Compiles the definition and gives it its hidden control. False with the message in `error`.
  bool Open(const CommandLine& line, std::string& error);
  // Runs one step. False with the message in `error`.
  bool Run(const Step& step, std::string& error);
  // False, with the message in `error`, once a value of the object could not be evaluated: a step that met one
  // has failed, whatever it answered.
  bool EvaluatedAll(std::string& error) const;

 private:
  // The rows of the step table run the steps through the members below.
  friend const std::vector<StepForm>& Steps();

  // Takes the next retrieval argument.
  bool Arg(const std::string& value, std::string& error);
  bool Describe(const std::string& request, std::string& error);
  bool Modify(const std::string& request, std::string& error);
  bool OpenDatabase(const std::string& target, std::string& error);
  bool Retrieve(std::string& error);
  // Prints the primary, deleted and filtered row counts.
  bool Count(std::string& error);
  // Updates on the attached transaction and commits; rolls back on failure.
  bool Update(std::string& error);
  // Sets the sort or filter text (RPM_SETSORT, RPM_SETFILTER) and applies it (RPM_SORT, RPM_FILTER).
  bool SortOrFilter(unsigned setMessage, unsigned applyMessage, const std::string& text, std::string& error);
  bool Sort(const std::string& text, std::string& error);
  bool Filter(const std::string& text, std::string& error);
  bool GroupCalc(std::string& error);
  // Rebuilds the control from a result set of the rows of a buffer; sends those rows to the application server.
  bool ResultSet(const std::string& buffer, std::string& error);
  bool SendResultSet(const std::string& buffer, std::string& error);
  // Prints the bands with their objects, then the table columns.
  bool Info(std::string& error);
  // From here on prints each previewed statement.
  bool EchoSql(std::string& error);
  // Prints to a PDF file; prints on the printer of the print settings.
  bool PrintToPdf(const std::string& path, std::string& error);
  bool PrintOnPaper(std::string& error);
  bool Insert(const std::string& row, std::string& error);
  bool Delete(const std::string& row, std::string& error);
  bool Set(const Step& step, std::string& error);
  bool Type(const Step& step, std::string& error);
  bool Get(const Step& step, std::string& error);
  bool Status(const Step& step, std::string& error);
  bool Find(const std::string& expression, std::string& error);
  bool Query(const std::string& sql, std::string& error);
  // Prints what the dot path reads; assigns a value at it.
  bool Property(const std::string& path, std::string& error);
  bool SetProperty(const std::string& path, const std::string& value, std::string& error);
  // From here on a failed path goes on (action 1 with null, 3 with the value) instead of failing the step.
  bool OnScriptError(const Step& step, std::string& error);
  // The control's accessible object, made on first use with the control-data block; null when it cannot be had.
  IKF_RP_Accessible* Accessible(std::string& error);
  // Prints a line per accessible child; performs one child's default action.
  bool Accessibility(std::string& error);
  bool AccessibleAction(const std::string& id, std::string& error);
  // A script value of the program's value forms; tabs and line feeds make arrays. Free it with rpScriptValueFree.
  RPScriptValue ScriptValueOf(const std::string& text, std::string& error);
  // The value as printed lines; false for a value that has no text.
  bool PrintScriptValue(const RPScriptValue& value);
  static int ScriptErrorHandler(void* user, uint16_t number, const RPChar* text, const RPChar* text1,
                                const RPChar* text2, const RPChar* text3, uint16_t line, int32_t* action,
                                RPScriptValue* returnValue);
  // The number of a column name; 0 with the message in `error` when the object has no such column.
  int Column(const std::string& name, std::string& error);
  // Shows the control in a window on the screen, with its scroll bars and prompts on, until the window is closed.
  bool Show(std::string& error);
  bool CrosstabDialog(std::string& error);
  bool GraphProperties(const std::string& name, std::string& error);
  // Serves the object's live web page on 127.0.0.1 until the program is ended (serve_step.cpp).
  bool Serve(const std::string& kind, const std::string& address, std::string& error);
  // Shows the control in a real window, prompts on, until the window is hidden again.
  bool RunShown(std::string& error);
  // Paints the control into a PNG file.
  bool Snapshot(const std::string& path, std::string& error);
  bool GenJS(const std::string& path, std::string& error);
  bool Import(const std::string& path, std::string& error);
  bool SaveAs(const std::string& type, const std::string& path, std::string& error);
  // The laid-out report as separated text in the chosen encoding; the texts take \t, \r and \n escapes.
  bool SaveText(const std::vector<std::string>& operands, std::string& error);
  // Chooses the text encoding of the later saves by its name.
  bool Encoding(const std::string& name, std::string& error);
  // Writes the object's compiled form as an entry of the library, and beside it the child objects it names (its
  // nested reports and drop-down Recordpanes, and theirs), each under its own name, so that the entry shows from
  // the library as it shows here.
  bool SaveLibrary(const std::string& library, const std::string& entry, std::string& error);
  // The children of the object in `control` that `written` does not hold yet; each is added to it.
  bool SaveChildEntries(RPHwnd control, const std::u16string& library, std::vector<std::u16string>& written,
                        KeptEntries& kept, int depth, std::string& error);

  RPScriptContext* script_ = nullptr;                                 // the script context the object is compiled with
  uintptr_t hostObject_ = 0;                                          // the script's object of the control
  RPScriptRoot* root_ = nullptr;                                      // the control's root reference for dot paths
  int errorAction_ = 0;                                               // --on-script-error's action; 0 fails the step
  RPScriptValue errorValue_{RP_SCRIPT_ANY, RP_SCRIPT_FLAG_NULL, {}};  // the value of action 3
  RPControlData controlData_{};                                       // the block the control carries as "CTLDATA"
  std::u16string controlText_;                                        // its text
  IKF_RP_Accessible* accessible_ = nullptr;                           // the control's accessible object, once asked for
  RPObject object_ = nullptr;
  RPHwnd parent_ = 0;
  RPHwnd control_ = 0;
  RPDbTransaction transaction_ = nullptr;
  std::vector<std::u16string> arguments_;  // the --arg values, in order
  int encoding_ = 4;                       // the text encoding code of the saves (--encoding), UTF-8 by default
  // Set by a save that failed after its file was whole (a PDF whose copy the print queue refused): the file is put
  // in place all the same.
  bool keepWrittenFile_ = false;
  std::u16string reportFile_;         // the report file the object and its rows came from; empty when none
  std::u16string libraryFolder_;      // the folder of the definition, where its child objects are found
  std::filesystem::path pageFolder_;  // where a described web page's files go when nothing names a folder
};

}  // namespace recordpane_cli
