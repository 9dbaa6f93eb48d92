// Builds the graph of a graph object over the sales rows, as a host asks for it, or sorts the same rows as the
// baseline that a build is measured against:
//   graph_object MODE DEFINITION DATABASE
// MODE sort: retrieves the rows and sorts them by product (the baseline);
//      categories: retrieves, then the graph of qty summed by product;
//      series: the same with one series per region;
//      points: one point per row;
//      scattered: one point per row under its own category, the categories in scattered order into a sorted list;
//      scattered-series: the same in two series (odd and even ids), each filling the list one key at a time;
//      series-per-row: a series of its own for each row (a graph of a series per customer), one point each;
//      again: the categories graph read twice (the second read is kept).
// Prints the number of series and points of the graph, and the sum of all values.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/graph.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"

namespace {

std::u16string Widen(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}
const RPChar* T(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(
        stderr,
        "usage: graph_object sort|categories|series|points|scattered|scattered-series|series-per-row|again DEFINITION "
        "DATABASE\n");
    return 2;
  }
  const std::string mode = argv[1];
  std::ifstream file(argv[2]);
  std::stringstream text;
  text << file.rdbuf();
  std::string graph = "graph(name=g band=summary x=\"0\" y=\"0\" width=\"400\" height=\"300\" ";
  if (mode == "series") {
    graph += "series=\"region\" category=\"product\" values=\"sum(qty for graph)\")\n";
  } else if (mode == "points") {
    graph += "category=\"id\" values=\"qty\")\n";
  } else if (mode == "scattered-series") {
    graph += "series=\"mod(id, 2)\" category=\"mod(id * 7919, 1000003)\" category.sort=\"1\" values=\"qty\")\n";
  } else if (mode == "series-per-row") {
    graph += "series=\"string(id, '0000000')\" category=\"1\" values=\"sum(qty for graph)\")\n";
  } else if (mode == "scattered") {
    // 1000003 is prime: every id below it has a category of its own.
    graph += "category=\"mod(id * 7919, 1000003)\" category.sort=\"1\" values=\"qty\")\n";
  } else {
    graph += "category=\"product\" values=\"sum(qty for graph)\")\n";
  }
  const std::u16string definition = Widen(text.str() + "\n" + graph);
  RPObject object = rpCompile(T(definition), nullptr, 0, nullptr);
  if (object == nullptr) return 3;
  const RPHwnd window = rpCreateWindow(nullptr, nullptr, 0, 0, 0, 400, 300, 0, 0, nullptr, object);
  const std::u16string database = Widen(argv[3]);
  RPDbTransaction transaction = rpOpenTransaction(T(database), nullptr, 0);
  if (transaction == nullptr || rpSetTrans(window, transaction) != 0 || rpRetrieve(window, nullptr, 0) < 0) return 4;
  if (mode == "sort") {
    const std::u16string sort = u"product a";
    rpwSendMessage(window, RPM_SETSORT, 0, reinterpret_cast<RPLParam>(sort.c_str()));
    rpwSendMessage(window, RPM_SORT, 0, 0);
    std::printf("sorted %ld rows\n", static_cast<long>(rpwSendMessage(window, RPM_ROWCOUNT, 0, 0)));
  } else {
    const std::u16string name = u"g";
    auto handle = reinterpret_cast<BGRGraphHandle>(
        rpwSendMessage(window, RPM_GETGRAPH, 0, reinterpret_cast<RPLParam>(name.c_str())));
    if (mode == "again") {
      handle = reinterpret_cast<BGRGraphHandle>(
          rpwSendMessage(window, RPM_GETGRAPH, 0, reinterpret_cast<RPLParam>(name.c_str())));
    }
    long points = 0;
    double sum = 0.0;
    for (int series = 1; series <= BGR_GetSeriesCount(handle); ++series) {
      for (int point = 1; point <= BGR_GetItemCount(handle, series); ++point, ++points) {
        if (BGR_ItemIsNull(handle, series, point) == 0) sum += BGR_GetItemNumber(handle, series, point, 1);
      }
    }
    if (mode == "scattered-series") {
      // A series' points end at its last category, which depends on the order: the categories are counted.
      std::printf("%d series, %d categories, sum %.0f\n", BGR_GetSeriesCount(handle), BGR_GetCategoryCount(handle),
                  sum);
    } else {
      std::printf("%d series, %ld points, sum %.0f\n", BGR_GetSeriesCount(handle), points, sum);
    }
  }
  rpCloseTransaction(transaction);
  rpFree(object);
  return 0;
}
