/*
 * Times the two photo expanders on one directive line whose last field, the photo count, comes
 * from the benchmark argument; items count photos per iteration.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "directives/photo_list.h"
#include "directives/photo_table.h"
#include "language/directive_line.h"
#include "support/null_conversion.h"

namespace vuq::bench {
namespace {

// The expander is a template argument, so both benchmarks share this body; the DirectiveLine pairs
// the line with the argument that extract_argument cuts from it.
template <void (*expand)(const DirectiveLine&, Conversion&)>
void expand_into_memory(const std::string& line) {
  testing::NullConversion sink;
  expand({line, extract_argument(line)}, sink.conversion);
}

void BM_PhotoList(benchmark::State& state) {
  const std::string line =
      "    VUQ_Foto_Link(photo$.html, img/$.jpg, thumb, 7, " + std::to_string(state.range(0)) + ")";
  for (auto _ : state) expand_into_memory<expand_photo_list>(line);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhotoList)->Arg(1000)->Arg(100000);

void BM_PhotoTable(benchmark::State& state) {
  // Six fields against the photo list's five, with 7 and the count last.
  const std::string line = "    VUQ_Link_Foto_Tab(photo$.html, img/$.jpg, gallery, thumb, 7, " +
                           std::to_string(state.range(0)) + ")";
  for (auto _ : state) expand_into_memory<expand_photo_table>(line);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhotoTable)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace vuq::bench
