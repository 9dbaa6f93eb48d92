// External slots of the web generation: the words of the HTML generator's run-time record, the tree nodes the pages
// hold open, the page of a drop-down child, the client script file and the web text and output callbacks.

#include "engine/api/external_slots.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/api/graph_image_callback.h"
#include "engine/control/host_text.h"
#include "engine/web/page_rows.h"
#include "engine/web/render_driver.h"

namespace rp::callin::external {

namespace {

// Words of the HTML generator's run-time record: 21 the graph-image callback, 3 the action row, 37 the node-id list,
// 38 the selected node's text.
template <class Work>
std::int32_t OnWebRuntime(::RPObject object, Work&& work) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    if (instance.presentation == nullptr) return 0;
    instance.presentation->EnsureHelperObjects();
    RPHTMLGenRuntime* runtime = rpHTMLGenRuntime(instance);
    return runtime != nullptr ? work(instance, *runtime) : 0;
  });
}

}  // namespace

std::int32_t SetHTMLGenRuntimeWord21(Self*, ::RPObject object, intptr_t value) {
  return OnWebRuntime(object, [&](RPInstance& instance, RPHTMLGenRuntime&) -> std::int32_t {
    return rpKeepGraphImageCallback(instance, reinterpret_cast<RPGraphImageFunc>(value), 0) ? 1 : 0;
  });
}

std::int32_t GetHTMLGenRuntimeWord3(Self*, ::RPObject object, intptr_t* out) {
  return OnWebRuntime(object, [&](RPInstance&, RPHTMLGenRuntime& runtime) -> std::int32_t {
    Put(out, runtime.actionRow);
    return 1;
  });
}

std::int32_t SetHTMLGenRuntimeWord3(Self*, ::RPObject object, intptr_t value) {
  return OnWebRuntime(object, [&](RPInstance&, RPHTMLGenRuntime& runtime) -> std::int32_t {
    runtime.actionRow = static_cast<std::int32_t>(value);
    return 1;
  });
}

std::int32_t RemoveWebNodeId(Self*, ::RPObject object, std::int32_t value) {
  return OnWebRuntime(object, [&](RPInstance&, RPHTMLGenRuntime& runtime) -> std::int32_t {
    if (runtime.keptRowList) {
      auto& ids = *runtime.keptRowList;
      if (const auto found = std::find(ids.begin(), ids.end(), value); found != ids.end()) ids.erase(found);
    }
    return 1;
  });
}

std::int32_t AddWebNodeId(Self*, ::RPObject object, std::int32_t value) {
  return OnWebRuntime(object, [&](RPInstance&, RPHTMLGenRuntime& runtime) -> std::int32_t {
    if (!runtime.keptRowList) runtime.keptRowList.emplace();
    auto& ids = *runtime.keptRowList;
    ids.insert(std::find_if(ids.begin(), ids.end(), [&](std::int32_t id) { return id > value; }), value);
    return 1;
  });
}

std::int32_t SetWebNodeText(Self*, ::RPObject object, const RPChar* text) {
  return OnWebRuntime(object, [&](RPInstance&, RPHTMLGenRuntime& runtime) -> std::int32_t {
    const std::u16string_view given = HostText(text);
    if (given.empty()) {
      runtime.keptBlock.reset();
    } else {
      runtime.keptBlock = std::u16string(given);
    }
    return 1;
  });
}

// Whether the tree node of level `level` in row `row` (both from 1) is one that the web pages hold open: the pages
// number their nodes page by page from the first page row, and the node-id list holds the numbers of the open ones.
// The answer is 1 when a node was numbered on the way to the row, else 0.
std::int32_t IsWebNodeListed(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* flag) {
  return OnWebRuntime(object, [&](RPInstance& instance, RPHTMLGenRuntime& runtime) -> std::int32_t {
    const std::int32_t at = std::max(row, 0) - 1;
    bool numbered = false, listed = false;
    for (const RPWebTreeNode& node : rpWebTreeNodes(instance, at)) {
      if (node.row > at) break;
      numbered = true;
      if (node.row == at && node.level == level && runtime.keptRowList) {
        const auto& ids = *runtime.keptRowList;
        listed = std::find(ids.begin(), ids.end(), node.number) != ids.end();
      }
    }
    Put(flag, listed ? 1 : 0);
    return numbered ? 1 : 0;
  });
}

// The web page of a drop-down column's child, the column named by its object name, as a text of the engine's for
// the host to free (rpStgFree or slot 30); a null text when the column has no child or the child makes no page.
std::int32_t GenerateNestedHTML(Self*, ::RPObject object, const RPChar* name, RPChar** out) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    const std::optional<std::u16string> page = rpGenerateDropDownHTML(instance, HostText(name));
    Put(out, page ? reinterpret_cast<RPChar*>(HandOutText(*page)) : nullptr);
    return 1;
  });
}

// The client script support file: the first byte's bits 0 to 3 choose the common, date and time, number and string
// functions, the second byte's bits 0 and 1 client events and client scripting; the newer script form always.
std::int32_t GenJSFile(Self*, const RPChar* file, std::uint8_t first, std::uint8_t second, std::int32_t* out) {
  if (file == nullptr) {
    Put(out, -1);
    return 0;
  }
  const RPGenJSOptions options{.common = first & 1,
                               .dateTime = (first >> 1) & 1,
                               .number = (first >> 2) & 1,
                               .string = (first >> 3) & 1,
                               .clientEvents = second & 1,
                               .clientScriptable = (second >> 1) & 1,
                               .javaScript40 = 1};
  const std::int32_t result = ::rpGenJSFile(file, &options);
  constexpr auto kNotCreated = static_cast<std::int32_t>(0x80000000u);
  Put(out, result >= 0 ? 0 : result == kNotCreated ? -2 : -3);
  return 1;
}

std::int32_t SetWebGenOption(Self*, ::RPObject object, std::int32_t value) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    instance.presentation->webHost.webGenOption = value;
    return 1;
  });
}

namespace {

std::int32_t KeepWebTextCallback(::RPObject object, RPHostTextCallback RPWebHostCallbacks::*field,
                                 RPWebTextCallback callback, intptr_t context) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    RPHostTextCallback& kept = instance.presentation->webHost.*field;
    if (callback == nullptr) {
      kept = nullptr;
      return 1;
    }
    kept = [callback, context](std::intptr_t first, std::intptr_t second, std::u16string_view text) {
      const std::u16string terminated(text);
      callback(context, first, second, reinterpret_cast<const RPChar*>(terminated.c_str()));
    };
    return 1;
  });
}

}  // namespace

}  // namespace rp::callin::external

extern "C" RP_API int32_t rpSetWebTextCallback(RPObject object, RPWebTextCallback callback, intptr_t context) {
  return rp::callin::external::KeepWebTextCallback(object, &rp::RPWebHostCallbacks::webText, callback, context);
}

extern "C" RP_API int32_t rpSetWebOutputCallback(RPObject object, RPWebTextCallback callback, intptr_t context) {
  return rp::callin::external::KeepWebTextCallback(object, &rp::RPWebHostCallbacks::output, callback, context);
}
