// The graph exports of categories and of the axes' data types.

#include <array>

#include "engine/api/graph_door.h"
#include "engine/api/graph_host_value.h"
#include "engine/graph/axis.h"
#include "engine/graph/axis_data_type.h"
#include "engine/graph/category_list.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"

namespace rp {

namespace {

// Lets a host edit the category list of a graph and read or set the data types of its axes.
// Categories can be named by text, which TextOf turns into a view, or by a host value, which
// CategoryKey first converts into a typed key. Both forms then go to the list that
// graph.Categories() returns, and its result is passed back. The data type exports share two
// helpers that differ by axis selector alone. GraphDoor guards each call.
constexpr std::int32_t kRefused = -1;

// Null is treated as an empty text, because a view cannot be built from a null pointer. The view
// borrows the caller's characters and must not outlive the export call.
std::u16string_view TextOf(const RPChar* text) {
  return text ? std::u16string_view(reinterpret_cast<const char16_t*>(text)) : std::u16string_view();
}

// A key converted from a host record with the category axis' label format: 0, or -2 when it cannot be.
int CategoryKey(BGRGraph& graph, BGRHostValue* record, std::unique_ptr<BGRValue>& key) {
  // Whatever code the conversion fails with becomes -2, so the caller can tell a value that could
  // not be converted from the -1 of a dead handle.
  return bgrValueFromHostValue(graph.categoryAxis->labelText, record, &key) == 0 ? 0 : -2;
}

}  // namespace

}  // namespace rp

using namespace rp;

extern "C" {

RP_API std::int32_t BGR_GetCategoryCount(BGRGraphHandle handle) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return graph.Categories().Count(); });
}

RP_API std::int32_t BGR_InsertCategory(BGRGraphHandle handle, std::int32_t position, const RPChar* text) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // Position 0 is the lowest accepted; -1, for instance, is refused before the list is touched.
    if (position < 0) return -1;
    return graph.Categories().InsertText(TextOf(text), position, true);
  });
}

RP_API std::int32_t BGR_InsertCategoryHostValue(BGRGraphHandle handle, std::int32_t position, BGRHostValue* value) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // The key belongs to this call and is destroyed when the lambda returns. The list receives it
    // by reference, so it must not hold on to that reference.
    std::unique_ptr<BGRValue> key;
    if (CategoryKey(graph, value, key) != 0) return -2;
    return graph.Categories().InsertValue(*key, position, true);
  });
}

RP_API std::int32_t BGR_FindCategory(BGRGraphHandle handle, const RPChar* text) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return graph.Categories().FindText(TextOf(text)); });
}

RP_API std::int32_t BGR_FindCategoryHostValue(BGRGraphHandle handle, BGRHostValue* value) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) -> std::int32_t {
    std::unique_ptr<BGRValue> key;
    // The key is still empty after a failed conversion or may be, so it must not be dereferenced
    // before this test has passed.
    if (CategoryKey(graph, value, key) != 0) return -2;
    return graph.Categories().FindValue(*key);
  });
}

RP_API std::int32_t BGR_DeleteCategory(BGRGraphHandle handle, const RPChar* text) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return graph.Categories().DeleteText(TextOf(text)); });
}

RP_API std::int32_t BGR_DeleteCategoryHostValue(BGRGraphHandle handle, BGRHostValue* value) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    std::unique_ptr<BGRValue> key;
    if (CategoryKey(graph, value, key) != 0) return -2;
    return graph.Categories().DeleteValue(*key);
  });
}

RP_API std::int32_t BGR_SetCategoryLabel(BGRGraphHandle handle, std::int32_t position, const RPChar* text) {
  return GraphDoor(handle, kRefused,
                   [&](BGRGraph& graph) { return graph.Categories().SetLabelAt(position, TextOf(text)); });
}

RP_API const RPChar* BGR_GetCategoryLabel(BGRGraphHandle handle, std::int32_t position) {
  // The text form of a key that is not a text, shared by every graph until the next call.
  static std::u16string shared;
  return GraphDoor(handle, static_cast<const RPChar*>(nullptr), [&](BGRGraph& graph) -> const RPChar* {
    // A position without a category answers null.
    BGRValue* key = graph.Categories().At(position);
    if (key == nullptr) return nullptr;
    // A text key hands out its own characters without a copy and leaves the shared buffer alone.
    // That pointer is valid while the key lives unchanged, so a host should copy the label before
    // it edits the categories.
    if (const std::u16string* text = key->GetText()) return reinterpret_cast<const RPChar*>(text->c_str());
    shared = key->ToText(128);
    return reinterpret_cast<const RPChar*>(shared.c_str());
  });
}

RP_API std::int32_t BGR_GetCategorySort(BGRGraphHandle handle, std::int32_t* mode) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    if (mode == nullptr) return -1;
    *mode = static_cast<std::int32_t>(graph.Categories().Sort());
    return 0;
  });
}

RP_API std::int32_t BGR_SetCategorySort(BGRGraphHandle handle, std::int32_t mode) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // The number is cast without a range check here.
    graph.Categories().SetSort(static_cast<BGRSort>(mode));
    return 0;
  });
}

namespace {

// Both the output pointer and the axis are tested before anything is written, and either one
// missing gives -1.
std::int32_t GetDataType(BGRGraphHandle handle, std::int32_t selector, std::int32_t* type) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    BGRAxis* axis = graph.Axis(selector);
    if (type == nullptr || axis == nullptr) return -1;
    *type = static_cast<std::int32_t>(axis->dataType);
    return 0;
  });
}

std::int32_t SetDataType(BGRGraphHandle handle, std::int32_t selector, std::int32_t type) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrSetAxisDataType(graph, selector, type); });
}

}  // namespace

// The selectors are fixed for this and the next five exports: 0 is the series axis, 1 the category
// axis and 2 the value axis.
RP_API std::int32_t BGR_GetSeriesDataType(BGRGraphHandle handle, std::int32_t* type) {
  return GetDataType(handle, 0, type);
}
RP_API std::int32_t BGR_GetCategoryDataType(BGRGraphHandle handle, std::int32_t* type) {
  return GetDataType(handle, 1, type);
}
RP_API std::int32_t BGR_GetValueDataType(BGRGraphHandle handle, std::int32_t* type) {
  return GetDataType(handle, 2, type);
}
RP_API std::int32_t BGR_SetSeriesDataType(BGRGraphHandle handle, std::int32_t type) {
  return SetDataType(handle, 0, type);
}
RP_API std::int32_t BGR_SetCategoryDataType(BGRGraphHandle handle, std::int32_t type) {
  return SetDataType(handle, 1, type);
}
RP_API std::int32_t BGR_SetValueDataType(BGRGraphHandle handle, std::int32_t type) {
  return SetDataType(handle, 2, type);
}

}  // extern "C"
