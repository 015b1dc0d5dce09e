/*
 * Times the line loop over whole sources, and the directive lookup on single lines. convert runs a
 * source held in memory through convert_lines, with the full directive table, into the conversion
 * of a NullConversion.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "converter/directive_table.h"
#include "directives/line_loop.h"
#include "language/directive_line.h"
#include "support/memory_channels.h"
#include "support/null_conversion.h"

namespace vuq::bench {
namespace {

void convert(const std::string& text) {
  testing::MemorySource source(text, text.size() + 1);
  testing::NullConversion sink;
  convert_lines(source, directive_table(), sink.conversion);
}

std::string ordinary_source(int lines) {
  std::string text;
  for (int n = 0; n < lines; ++n) {
    // No line holds VUQ_, so every line is an ordinary one.
    text += "  <p>An ordinary line of about sixty bytes, number " + std::to_string(n) + ".</p>\n";
  }
  return text;
}

void BM_CopyOrdinaryLines(benchmark::State& state) {
  const std::string text = ordinary_source(static_cast<int>(state.range(0)));
  for (auto _ : state) convert(text);
  // Items count source lines and bytes count the source's size, per iteration.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CopyOrdinaryLines)->Arg(10000)->Arg(100000);

void BM_FindDirective(benchmark::State& state) {
  // A plain line, one that holds VUQ_ but no directive name, and one that names a directive.
  const std::string lines[] = {
      "  <p>An ordinary line of about sixty bytes, with nothing in it.</p>",
      "  <p>A line that mentions VUQ_ but names no directive at all.</p>",
      "    VUQ_Foto_Link(pic$.html, img/pic$.jpg, thumb, 4, 10)",
  };
  // Built once, outside the timed loop.
  const DirectiveTable table = directive_table();
  for (auto _ : state) {
    for (const std::string& line : lines) {
      benchmark::DoNotOptimize(find_directive(line, table.entries, table.size));
    }
  }
  // Three lookups per iteration, one for each line above.
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_FindDirective);

void BM_ExcludeDirectiveLines(benchmark::State& state) {
  std::string text;
  for (int n = 0; n < state.range(0); ++n) {
    // Every line is a VUQ_Exclude whose argument is a line of HTML.
    text += "VUQ_Exclude(<p class=\"note\">line " + std::to_string(n) + "</p>)\n";
  }
  for (auto _ : state) convert(text);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExcludeDirectiveLines)->Arg(10000);

}  // namespace
}  // namespace vuq::bench
