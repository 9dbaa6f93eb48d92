#include "session.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "recordpane/messages.h"
#include "recordpane/update.h"
#include "recordpane/window.h"
#include "text_convert.h"

namespace recordpane_cli {
namespace {

constexpr RPChar kHostClass[] = {'r', 'e', 'c', 'o', 'r', 'd', 'p', 'a', 'n', 'e', '.', 'h', 'o', 's', 't', 0};
constexpr RPChar kControlClass[] = {'k', 'f', 'r', 'p', '1', '1', '5', 0};
constexpr int kControlId = 1;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr size_t kErrorCapacity = 1024;

const RPChar* Units(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

std::u16string FromUnits(const RPChar* text) {
  std::u16string out;
  for (; text != nullptr && *text != 0; ++text) {
    out.push_back(static_cast<char16_t>(*text));
  }
  return out;
}

// Frees an engine text with rpStgFree.
struct EngineText {
  explicit EngineText(RPChar* text) : text(text) {}
  EngineText(const EngineText&) = delete;
  EngineText& operator=(const EngineText&) = delete;
  ~EngineText() { rpStgFree(text); }
  RPChar* text;
};

// The parent window of the control: it takes the control's events (WM_COMMAND) and answers none of them, so the
// engine does what it does by itself.
RPLResult HostWindowProc(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return rpwDefWindowProc(window, message, wParam, lParam);
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::optional<std::u16string> Operand(const std::string& text, std::string& error) {
  auto converted = Utf8ToUtf16(text);
  if (!converted) {
    error = "an operand is not UTF-8: " + text;
  }
  return converted;
}

}  // namespace

Session::~Session() {
  // The object first: its control then lives on without it and is destroyed with its parent.
  if (object_ != nullptr) {
    rpFree(object_);
  }
  if (parent_ != 0) {
    rpwDestroyWindow(parent_);
  }
  if (transaction_ != nullptr) {
    rpCloseTransaction(transaction_);
  }
}

bool Session::Open(const CommandLine& line, std::string& error) {
  std::u16string definition;
  RPChar message[kErrorCapacity] = {0};
  if (!line.fromSql.empty()) {
    const auto sql = Operand(line.fromSql, error);
    const auto style = Operand(line.style, error);
    if (!sql || !style) {
      return false;
    }
    // TODO: the connection to line.db is opened here once the engine's database steps exist.
    EngineText made(rpSyntaxFromSQL(nullptr, Units(*sql), Units(*style), message, kErrorCapacity));
    if (made.text == nullptr) {
      error = Utf16ToUtf8(FromUnits(message));
      return false;
    }
    definition = FromUnits(made.text);
  } else {
    std::ifstream file(line.definition, std::ios::binary);
    if (!file) {
      error = "cannot read " + line.definition;
      return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto decoded = DecodeDefinition(bytes);
    if (!decoded) {
      error = line.definition + " is neither UTF-8 nor UTF-16";
      return false;
    }
    definition = std::move(*decoded);
  }

  object_ = rpCompile(Units(definition), message, kErrorCapacity, nullptr);
  if (object_ == nullptr) {
    error = message[0] != 0 ? Utf16ToUtf8(FromUnits(message)) : "the definition does not compile";
    return false;
  }
  const auto libraries = Utf8ToUtf16(line.definition.empty() ? std::string(".") : DirectoryOf(line.definition));
  if (libraries) {
    rpSetLibrary(object_, Units(*libraries));
  }
  rpwRegisterClass(kHostClass, &HostWindowProc);
  parent_ = rpwCreateWindow(0, kHostClass, nullptr, RP_WS_POPUP, 0, 0, kWidth, kHeight, 0, 0, 0);
  if (parent_ == 0) {
    error = "cannot create the host window";
    return false;
  }
  control_ =
      rpCreateWindow(kControlClass, nullptr, RP_WS_CHILD, 0, 0, kWidth, kHeight, parent_, kControlId, nullptr, object_);
  if (control_ == 0) {
    error = "cannot create the control window";
    return false;
  }
  // The run has no one to answer prompts.
  const std::u16string quiet = u"recordpane.nouserprompt=yes";
  EngineText refused(rpModify(control_, Units(quiet)));
  if (refused.text != nullptr) {
    error = "cannot turn prompts off: " + Utf16ToUtf8(FromUnits(refused.text));
    return false;
  }
  return true;
}

bool Session::Describe(const std::string& request, std::string& error) {
  const auto text = Operand(request, error);
  if (!text) {
    return false;
  }
  EngineText answer(rpDescribe(control_, Units(*text)));
  if (answer.text == nullptr) {
    error = "the describe could not be run";
    return false;
  }
  const std::string out = Utf16ToUtf8(FromUnits(answer.text)) + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return true;
}

bool Session::Modify(const std::string& request, std::string& error) {
  const auto text = Operand(request, error);
  if (!text) {
    return false;
  }
  EngineText refused(rpModify(control_, Units(*text)));
  if (refused.text != nullptr && refused.text[0] != 0) {
    error = Utf16ToUtf8(FromUnits(refused.text));
    return false;
  }
  return true;
}

bool Session::OpenDatabase(const std::string& target, std::string& error) {
  const auto text = Operand(target, error);
  if (!text) {
    return false;
  }
  RPChar message[kErrorCapacity] = {0};
  RPDbTransaction opened = rpOpenTransaction(Units(*text), message, kErrorCapacity);
  if (opened == nullptr) {
    error = "cannot open " + target + ": " + Utf16ToUtf8(FromUnits(message));
    return false;
  }
  if (transaction_ != nullptr) {
    rpCloseTransaction(transaction_);
  }
  transaction_ = opened;
  if (rpSetTransaction(object_, transaction_) != 1) {
    error = "the definition has no table to retrieve into";
    return false;
  }
  return true;
}

bool Session::Retrieve(std::string& error) {
  std::vector<RPRetrieveArgument> arguments;
  for (const std::u16string& text : arguments_) {
    arguments.push_back(RPRetrieveArgument{RP_ARG_TEXT, Units(text), 0});
  }
  const int32_t rows =
      rpRetrieveRows(object_, 0, arguments.empty() ? nullptr : arguments.data(), static_cast<int>(arguments.size()));
  if (rows < 0) {
    error = rows == -9 ? "the retrieve was refused" : "the retrieve failed";
    return false;
  }
  return true;
}

bool Session::Count(std::string& error) {
  std::string out;
  for (const int buffer : {RP_BUFFER_PRIMARY, RP_BUFFER_DELETED, RP_BUFFER_FILTERED}) {
    const int32_t rows = rpGetRowCount(object_, buffer);
    if (rows < 0) {
      error = "the definition has no table to count";
      return false;
    }
    out += (out.empty() ? "" : " ") + std::to_string(rows);
  }
  out += "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return true;
}

bool Session::Update(std::string& error) {
  const int32_t result = rpUpdateRows(object_, 0);
  if (result != 0) {
    if (transaction_ != nullptr) {
      rpRollbackTransaction(transaction_);
    }
    error = "the update failed; nothing of it was kept";
    return false;
  }
  if (transaction_ != nullptr && rpCommitTransaction(transaction_) != 1) {
    rpRollbackTransaction(transaction_);
    error = "the commit failed; the update was rolled back";
    return false;
  }
  return true;
}

bool Session::Snapshot(const std::string& path, std::string& error) {
  const int result = rpPaintToPng(control_, path.c_str());
  if (result != 1) {
    error = "cannot write the snapshot " + path;
    return false;
  }
  return true;
}

bool Session::Run(const Step& step, std::string& error) {
  switch (step.form->kind) {
    case StepKind::Db:
      return OpenDatabase(step.operands[0], error);
    case StepKind::Arg: {
      const auto text = Operand(step.operands[0], error);
      if (!text) {
        return false;
      }
      arguments_.push_back(*text);
      return true;
    }
    case StepKind::Retrieve:
      return Retrieve(error);
    case StepKind::Describe:
      return Describe(step.operands[0], error);
    case StepKind::Modify:
      return Modify(step.operands[0], error);
    case StepKind::Count:
      return Count(error);
    case StepKind::Update:
      return Update(error);
    case StepKind::Snapshot:
      return Snapshot(step.operands[0], error);
    default:
      // TODO: each step runs its engine operation once that operation is in the engine.
      error = std::string(step.form->name) + " is not supported yet";
      return false;
  }
}

}  // namespace recordpane_cli
