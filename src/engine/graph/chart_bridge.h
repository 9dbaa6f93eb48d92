#pragma once
// The bridge to the outside chart library: finding it, checking at every paint whether a three-dimensional graph
// with the new rendering can be drawn through it, building the graph's scene in it, showing the scene and asking it
// what lies under a point.
//
// The product ships no chart library and no installer, so the loader finds none: the first three-dimensional paint
// of a graph with the new rendering marks the library missing, clears the graph's flag, and the graph's own
// three-dimensional renderers draw it. Tests put a library in its place through the loader seam below.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/graph/chart_library.h"

namespace rp {

class BGRGraph;

namespace platform {
class DeviceContext;
}

// Whether the chart library can be used, for the whole process.
enum class BGRChartAvailability : std::int32_t {
  NotTried = 0,
  NoLibrary = 1,   // not found, not even after the installer
  NoSession = 2,   // found, but it made no session
  Installing = 3,  // the installer runs
  Available = 4,
};
BGRChartAvailability bgrChartAvailability();

// Where the chart library comes from. `load` answers its entry points, or none when there is no library; `install`
// runs the host's installer of what the library needs, and is empty when no design-time host is in the process (the
// installer is then not tried).
struct BGRChartLibrarySource {
  std::function<std::optional<BGRChartLibrary>()> load;
  std::function<void()> install;
};

// Test seam: replaces the source (an empty source finds nothing, as the product does) and forgets the library
// loaded so far, with its session and availability.
void bgrSetChartLibrarySource(BGRChartLibrarySource source);

// The session of the library held; 0 while none is held or it made none.
BGRChartSession bgrChartSession();

// Loads the library while none is held: resolves the entry points (a library missing any counts as absent) and
// makes the session. 0 when a library is held afterwards, else -1.
int bgrLoadD3DChartLibrary();

// At the start of every paint: for a three-dimensional graph with the new rendering, makes sure that the library
// is available, clearing the graph's flag when it is not (see BGRChartAvailability). Does nothing for other
// graphs.
void bgrEnsureD3DAvailable(BGRGraph& graph);

// After a failed search: lets the next paint look for the library, and the installer, again. Only a missing
// library is forgotten; other states stay.
void bgrResetDirectXInstaller();

// The renderers of the families drawn through the library, called by the paint in place of the graph's own
// three-dimensional renderers while bgrUsesD3DRendering holds: each builds the graph's scene when it has none and
// shows it into `target`. 0; -1 when there is no library or the library made no chart (nothing of the scene is
// then shown, and the next paint tries again).
int bgrRenderAreaD3D(BGRGraph& graph, platform::DeviceContext& target);
int bgrRenderBarD3D(BGRGraph& graph, platform::DeviceContext& target);
int bgrRenderColumnD3D(BGRGraph& graph, platform::DeviceContext& target);
int bgrRenderLineD3D(BGRGraph& graph, platform::DeviceContext& target);
int bgrRenderPieD3D(BGRGraph& graph, platform::DeviceContext& target);

// Shows the graph's chart with its current view and background into `target`. 0; -1 without a chart.
int bgrShowD3DChart(BGRGraph& graph, platform::DeviceContext& target);

// What the graph's chart shows at the client point (x, y): writes the clicked-object type, and the series and
// data point when it names a series. Without a chart nothing is written.
void bgrGetClickedObjectD3D(const BGRGraph& graph, std::int32_t x, std::int32_t y, std::int32_t* type,
                            std::int32_t* series, std::int32_t* point);

}  // namespace rp
