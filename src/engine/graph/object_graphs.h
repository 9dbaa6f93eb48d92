#pragma once
// The graphs of graph objects, built from their presentation's rows when they have none.

#include <cstdint>
#include <string>
#include <string_view>

namespace rp {

namespace platform {
class DeviceContext;
}
struct RPInstance;
struct RPObjectRecord;

// The graph of a graph object, built from the rows when it has none (or when its range asks for a build each
// time); 0 for another object or when no graph could be made. Width and height are the object's size in pixels;
// the graph's fonts are made for `dc`, the context it will be drawn into (null: a screen context).
std::uintptr_t rpGetObjectGraph(RPInstance& instance, RPObjectRecord& object, std::int32_t width, std::int32_t height,
                                const platform::DeviceContext* dc = nullptr);
// The picture of a graph object's graph, `width` by `height` pixels, as PNG bytes; empty for another object and
// when no graph could be made or drawn.
std::string rpGraphObjectPng(RPInstance& instance, RPObjectRecord& object, std::int32_t width, std::int32_t height);
// Builds the graph of every graph object that has none.
void rpBuildMissingGraphs(RPInstance& instance);
// The graph of the graph object of that name (compared without case), built with every missing graph when it has
// none; 0 when no graph object has the name, and for a nested-report child.
std::uintptr_t rpGetNamedGraph(RPInstance& instance, std::u16string_view name);

}  // namespace rp
