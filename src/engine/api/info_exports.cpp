// The object-information doors of expression editors (checks of expressions and statements, function templates),
// the resource names of a stored object, the report file of an instance, and the host's help viewer of the built-in
// dialogs.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/control/engine_startup.h"
#include "engine/control/host_text.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/filter_buffer.h"
#include "engine/dialogs/filter_check.h"
#include "engine/dialogs/help_viewer.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/filter_verify.h"
#include "engine/expr/function_templates.h"
#include "engine/expr/opcode.h"
#include "engine/files/report/report_files.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/report_gob.h"
#include "platform/controls/list_box_control.h"
#include "platform/window/window_system.h"
#include "recordpane/help.h"
#include "recordpane/info.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

using namespace rp;

namespace {

// Runs `verify` on the check record's text over its columns; the reason of a refusal goes into the record. `verify`
// answers its result, or `failure` with the reason set when the text is refused.
template <class Result, class Verify>
Result RunCheck(RPInfoCheck* check, Result refused, Verify&& verify) {
  // Builds an expression context from the check record, hands it to `verify`, and takes an answer
  // equal to `refused` as the sign to write the reason back. So `refused` must be a value that
  // `verify` does not answer for an accepted text: 0 for the number answers, null for the list and
  // the statement.
  return Guarded(refused, [&]() -> Result {
    if (check == nullptr) return refused;
    // Cleared before any work, so a record that the host uses again does not still show the reason
    // of its previous check once a text is accepted.
    check->error[0] = 0;
    check->errorPosition = 0;
    // The object is optional: without one the check still runs over the given columns, and the
    // context keeps its defaults for everything that comes from an instance.
    InstanceEntry entry(check->object != nullptr ? ResolveInstance(reinterpret_cast<InstanceHandle>(check->object))
                                                 : nullptr);
    RPExprContext context;
    RPInstance* instance = entry.Instance();
    if (instance != nullptr) {
      context.instance = instance;
      context.script = instance->script;
      context.groupCount = static_cast<std::int16_t>(instance->groups.size());
      // A pointer into the instance's table rather than a copy, so the context must not outlive
      // that table; it is local to this one check.
      if (instance->table != nullptr) context.retrieveArgs = &instance->table->retrieveArgs;
    }
    // Slot 0 stays a blank column so that a column's number is also its index. With `id` and
    // `name` given, `id` lands in slot 1 and `name` in slot 2, and `columnCount` below becomes 3,
    // the blank slot included.
    context.columns.resize(1);
    for (int32_t i = 0; check->columns != nullptr && i < check->columnCount; ++i) {
      const RPInfoCheckColumn& given = check->columns[i];
      RPExprColumn column;
      column.name = std::u16string(HostText(given.name));
      column.type = static_cast<ColumnType>(given.type);
      column.number = i + 1;
      column.width = given.width;
      // The keys are lower-cased, so `Id` and `ID` are one name, and the later column's number
      // replaces the earlier one's. A column without a name gets no entry here but still takes up
      // its number.
      if (!column.name.empty()) context.columnNames[runtime::shLowerExprName(column.name)] = i + 1;
      context.columns.push_back(std::move(column));
    }
    context.columnCount = static_cast<std::int32_t>(context.columns.size());
    context.currentText = std::u16string(HostText(check->text));
    RPExprError failure;
    const Result result = verify(context, failure);
    if (result == refused) CopyMessage(failure.text, check->error, RP_INFO_ERROR_UNITS);
    return result;
  });
}

// Compiles the context's text as a comma-separated statement; the reason of a refusal is the compiler's, else
// "Expression is not valid.".
AttrRef CompileStatement(RPExprContext& context, RPExprError& failure) {
  // Asking for an expression list lets one compile take all the arguments, which become the
  // children of the returned node; rpInfoVerifyStmt reads them from there.
  AttrRef statement = rpCompileExpression(context, op::kExpressionList, false, &failure);
  // The general message fills in where the compiler gave no reason; a specific reason must not be
  // overwritten.
  if (statement == nullptr && failure.text.empty()) {
    failure.text = runtime::MessageText(runtime::string_id::kExpressionIsNotValid8).value_or(u"");
  }
  return statement;
}

// Lists and statements handed to the host, until it frees them; anything else handed to the free functions is left
// alone.
struct Handed {
  // The map below owns its entries through this base, so the destructor has to be virtual for the
  // texts or the tree of the derived type to be released.
  virtual ~Handed() = default;
};
// `list` points at the array of `items`, and `items` point at the characters of `texts`, so the
// three live together and neither vector may change once the list is handed out. A short string
// can keep its characters inside the string object, so even growing `texts` could leave stale
// pointers.
struct HandedList final : Handed {
  RPInfoList list{};
  std::vector<std::u16string> texts;
  std::vector<const RPChar*> items;
};
// Keeps the compiled tree alive while the host holds the handle, which is the address of this
// holder and not of the tree.
struct HandedStatement final : Handed {
  AttrRef tree;
};
std::mutex g_handedMutex;
std::map<const void*, std::unique_ptr<Handed>> g_handed;  // by the pointer the host holds

// Takes ownership under the lock and answers the key, ready to be passed to the host. Each key is
// an address within a live heap object that the map owns, so two entries cannot collide and one
// map can serve lists and statements alike.
const void* Keep(std::unique_ptr<Handed> handed, const void* key) {
  std::lock_guard lock(g_handedMutex);
  g_handed.emplace(key, std::move(handed));
  return key;
}

const RPInfoList* HandOutList(std::vector<std::u16string> texts) {
  auto handed = std::make_unique<HandedList>();
  handed->texts = std::move(texts);
  for (const std::u16string& text : handed->texts)
    handed->items.push_back(reinterpret_cast<const RPChar*>(text.c_str()));
  // Set once `items` is complete, because growing that vector can move its array. For an empty
  // list the count is 0 and the pointer must not be read.
  handed->list = {static_cast<int32_t>(handed->items.size()), handed->items.data()};
  const RPInfoList* list = &handed->list;
  Keep(std::move(handed), list);
  return list;
}

void FreeHanded(const void* key) {
  // Declared before the lock and therefore destroyed after it: the mutex is already released when
  // a large list or tree is torn down, so other threads do not wait for that.
  std::unique_ptr<Handed> owned;
  std::lock_guard lock(g_handedMutex);
  if (auto found = g_handed.find(key); found != g_handed.end()) {
    owned = std::move(found->second);
    g_handed.erase(found);
  }
}

// ---- Resource names of a stored object. ----

// The user-defined functions that `node` calls, each name followed by ".fun".
void AddFunctionNames(const RPExprNode* node, std::vector<std::u16string>& names) {
  // Ends the recursion, and lets callers pass an absent expression without a test of their own.
  if (node == nullptr) return;
  switch (node->opcode) {
    case op::kUserString:
    case op::kUserDateTime:
    case op::kUserNumber:
    case op::kUserBoolean:
    case op::kUserTime:
    case op::kUserDecimal:
      // A node with the text `net_price` adds `net_price.fun`. Nothing is filtered, so a function
      // called twice is listed twice.
      names.push_back(node->text + u".fun");
      break;
    default:
      break;
  }
  // Every node is descended into, not just the calls, since a call can sit at any depth. A calling
  // node adds its own name before those found in its children.
  for (const ExprPtr& child : node->children) AddFunctionNames(child.get(), names);
  // An attribute value holds its expression beside its children, so that needs a step of its own.
  // The AttrRef overload depends on it, as its value enters here as such a node.
  if (const auto* holder = dynamic_cast<const RPAttrValue*>(node)) AddFunctionNames(holder->expression.get(), names);
}

void AddFunctionNames(const AttrRef& value, std::vector<std::u16string>& names) {
  AddFunctionNames(value.get(), names);
}

void AddBandResources(const RPBandRecord* band, std::vector<std::u16string>& names) {
  if (band == nullptr) return;
  for (const auto& object : band->objects) {
    if (object->part == nullptr) continue;
    switch (object->kind) {
      case ObjectKind::Bitmap: {
        const AttrRef& file = object->KindPart<RPBitmapPart>().filename;
        // Keeps what stands before the first tab: `logo.bmp`, a tab and further text give
        // `logo.bmp`. Without a tab, `find` answers npos and `substr` returns the whole text.
        if (file != nullptr) names.push_back(file->source.substr(0, file->source.find(u'\t')));
        break;
      }
      case ObjectKind::Column: {
        const RPColumnPart& part = object->KindPart<RPColumnPart>();
        const RPColumnDdrpRecord* ddrp = part.styleRecord.ddrp.get();
        // The edit style is compared by its low byte, so the higher bits of the word are masked
        // off first. A column of this style may still lack the record or the name, and then adds
        // nothing.
        if ((part.editStyle & 0xFF) == static_cast<std::uint32_t>(EditStyle::Ddrp) && ddrp != nullptr && ddrp->name) {
          names.push_back(*ddrp->name + u".rpo");
        }
        break;
      }
      case ObjectKind::Report:
        names.push_back(object->KindPart<RPReportPart>().dataObject + u".rpo");
        break;
      case ObjectKind::Compute:
        AddFunctionNames(object->KindPart<RPComputePart>().expression, names);
        break;
      default:
        break;
    }
  }
}

// Goes through the bands first, then the expressions of the groups and of the table. The result is
// neither sorted nor rid of duplicates: a picture used in two bands is listed twice.
std::vector<std::u16string> ResourceNames(const RPInstance& instance) {
  std::vector<std::u16string> names;
  AddBandResources(instance.background.get(), names);
  for (const auto& header : instance.headers) AddBandResources(header.get(), names);
  AddBandResources(instance.footer.get(), names);
  AddBandResources(instance.detail.get(), names);
  AddBandResources(instance.summary.get(), names);
  AddBandResources(instance.foreground.get(), names);
  for (const auto& group : instance.groups) {
    AddBandResources(group->header.get(), names);
    AddBandResources(group->trailer.get(), names);
  }
  for (const auto& group : instance.groups) {
    for (const RPGroupBy& item : group->by) AddFunctionNames(item.expression, names);
    for (const RPSortKey& key : group->sortKeys) AddFunctionNames(key.key, names);
  }
  if (const RPTableRecord* table = instance.table.get()) {
    for (const RPColumnDef& column : table->columns) {
      AddFunctionNames(column.validation, names);
      AddFunctionNames(column.validationMessage, names);
    }
    if (table->filter != nullptr) AddFunctionNames(table->filter->filter, names);
    for (const RPSortKey& key : table->sortKeys) AddFunctionNames(key.key, names);
  }
  return names;
}

}  // namespace

extern "C" {

// Writes to one of two destinations: the list box if there is one, else the `list` array. With
// neither, it returns before `count` is written.
RP_API void rpInfoFunctions(void* /*pool*/, RPHwnd listBox, int16_t range, int32_t* count, RPChar** list) {
  Guarded(0, [&] {
    const platform::Hwnd box = WindowOf(listBox);
    if (listBox == 0 && list == nullptr) return 0;
    const std::vector<std::u16string> templates = rpFunctionTemplates(range);
    for (std::size_t i = 0; i < templates.size(); ++i) {
      if (listBox != 0) {
        // Index -1 makes LB_INSERTSTRING append without sorting, so the templates keep the order
        // of rpFunctionTemplates even in a sorted list box, where LB_ADDSTRING would reorder them.
        platform::SendMessage(box, platform::LB_INSERTSTRING, static_cast<platform::WParam>(-1),
                              reinterpret_cast<platform::LParam>(templates[i].c_str()));
      } else {
        // The host's array needs a slot for every template of the range, since `count` is written
        // here and not read as a capacity.
        list[i] = reinterpret_cast<RPChar*>(HandOutText(templates[i]));
      }
    }
    if (count != nullptr) *count = static_cast<int32_t>(templates.size());
    return 0;
  });
}

// Answers 1 for an accepted filter, 0 for a refused one, and -5 when the object has no instance or
// the instance no table. It checks against the instance's own table, where rpInfoVerifyFilterCheck
// works on columns that the host describes.
RP_API int32_t rpInfoVerifyFilter(::RPObject object, const RPChar* text, RPChar* error, int32_t capacity) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    if (entry.Instance() == nullptr || entry.Instance()->table == nullptr) return -5;
    RPExprError failure;
    const bool verified = rpVerifyFilterText(*entry.Instance(), *entry.Instance()->table, HostText(text), failure);
    // The capacity is tested before the cast, because a negative one would turn into a huge
    // size_t. An accepted filter leaves `error` untouched.
    if (!verified && capacity > 0) CopyMessage(failure.text, error, static_cast<std::size_t>(capacity));
    return verified ? 1 : 0;
  });
}

RP_API RPHelpViewerFunc rpSetHelpViewer(RPHelpViewerFunc viewer) {
  return Guarded(static_cast<RPHelpViewerFunc>(nullptr), [&] { return rpInstallHelpViewer(viewer); });
}

RP_API int32_t rpInfoVerifyCompute(RPInfoCheck* check) {
  return RunCheck(check, int32_t{0}, [](RPExprContext& context, RPExprError& failure) -> int32_t {
    // The compiled tree is dropped at once; what counts is whether there was one. The 0 answered
    // below is RunCheck's refused value, which is what carries the reason into the record.
    if (rpCompileExpression(context, op::kAnyKind, false, &failure) != nullptr) return 1;
    if (failure.text.empty())
      failure.text = runtime::MessageText(runtime::string_id::kExpressionIsNotValid8).value_or(u"");
    return 0;
  });
}

RP_API int32_t rpInfoVerifyFilterCheck(RPInfoCheck* check) {
  return RunCheck(check, int32_t{0}, [](RPExprContext& context, RPExprError& failure) -> int32_t {
    return rpVerifyFilterExpression(context, failure) ? 1 : 0;
  });
}

RP_API const RPInfoList* rpInfoVerifyStmt(RPInfoCheck* check) {
  return RunCheck(check, static_cast<const RPInfoList*>(nullptr),
                  [](RPExprContext& context, RPExprError& failure) -> const RPInfoList* {
                    const AttrRef statement = CompileStatement(context, failure);
                    if (statement == nullptr) return nullptr;
                    std::vector<std::u16string> arguments;
                    for (const ExprPtr& argument : statement->children) {
                      const auto* holder = dynamic_cast<const RPAttrValue*>(argument.get());
                      // An argument without a source still adds an empty text, so that a position
                      // in the list stays the argument's position in the statement.
                      arguments.push_back(holder != nullptr ? holder->source : std::u16string());
                    }
                    // A statement without arguments still gives a non-null list, which keeps it
                    // apart from the null of a refusal. The list holds its own texts, as the tree
                    // is released on return.
                    return HandOutList(std::move(arguments));
                  });
}

RP_API RPInfoStatement rpInfoParseStmt(RPInfoCheck* check) {
  return RunCheck(check, RPInfoStatement{nullptr}, [](RPExprContext& context, RPExprError& failure) -> RPInfoStatement {
    AttrRef statement = CompileStatement(context, failure);
    if (statement == nullptr) return nullptr;
    auto handed = std::make_unique<HandedStatement>();
    handed->tree = std::move(statement);
    // Read before the move, since `handed` is null once it has been moved from.
    const void* key = handed.get();
    return reinterpret_cast<RPInfoStatement>(const_cast<void*>(Keep(std::move(handed), key)));
  });
}

RP_API void rpInfoStatementFree(RPInfoStatement statement) {
  Guarded(0, [&] {
    FreeHanded(statement);
    return 0;
  });
}

RP_API void rpInfoListFree(const RPInfoList* list) {
  Guarded(0, [&] {
    FreeHanded(list);
    return 0;
  });
}

RP_API const RPInfoList* rpInfoResourceNames(void* /*pool*/, void* /*group*/, const RPChar* library,
                                             const RPChar* object) {
  return Guarded(static_cast<const RPInfoList*>(nullptr), [&] {
    std::vector<std::u16string> names;
    const std::u16string_view libraryName = HostText(library), entry = HostText(object);
    // If a name is empty or the object cannot be loaded, `names` stays empty and the host gets a
    // list with count 0, to be freed like any other.
    if (!libraryName.empty() && !entry.empty()) {
      EngineState();
      if (std::unique_ptr<RPInstance> loaded =
              RPRecordpane::LoadFromLibraries({std::u16string(libraryName)}, entry, nullptr)) {
        // The loaded instance is destroyed at the end of this `if`; the names are strings of their
        // own and outlive it.
        names = ResourceNames(*loaded);
      }
    }
    return HandOutList(std::move(names));
  });
}

RP_API void rpInfoSetTQRFileName(::RPObject object, const RPChar* fileName, intptr_t /*unused*/) {
  Guarded(0, [&] {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    if (entry.Instance() != nullptr) rpRecordReportFile(*entry.Instance(), HostText(fileName));
    return 0;
  });
}

}  // extern "C"
