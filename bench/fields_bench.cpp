/*
 * Times the line helpers, one call per iteration on fixed input, with each result passed to
 * DoNotOptimize so that the call cannot be dropped.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "language/fields.h"

namespace vuq::bench {
namespace {

// A tab and two blanks lead the directive, so the indent has both kinds of byte to count.
const std::string kLine = "\t  VUQ_Link_Foto_Tab(big/$.html, small/$.jpg, gallery, thumb, 4, 120)";

void BM_IndentWidth(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(indent_width(kLine));
}
BENCHMARK(BM_IndentWidth);

void BM_RemoveSpacesAndCutFields(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(directive_fields(remove_spaces(kLine), 6));
}
BENCHMARK(BM_RemoveSpacesAndCutFields);

void BM_ReadNumber(benchmark::State& state) {
  // Trailing text, a leading blank with a sign, the largest int32 value, and no digits at all.
  const std::string fields[] = {"120)", " -42", "2147483647", "x"};
  for (auto _ : state) {
    for (const std::string& field : fields) benchmark::DoNotOptimize(read_number(field));
  }
}
BENCHMARK(BM_ReadNumber);

void BM_SubstituteNumber(benchmark::State& state) {
  std::int32_t number = 0;
  for (auto _ : state) benchmark::DoNotOptimize(substitute_number("img/photo$.jpg", ++number));
}
BENCHMARK(BM_SubstituteNumber);

}  // namespace
}  // namespace vuq::bench
