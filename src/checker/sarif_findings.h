#pragma once

#include <string>
#include <string_view>

#include "checker/findings.h"

namespace vuq {

// The URI of a path that a finding names, as SARIF's artifactLocation.uri holds it: an absolute
// path as a file: URI, anything else relative to the site folder (uriBaseId SRCROOT). Bytes
// other than letters, digits, "-._~" and the folder separator are percent-encoded, so a name
// that is not UTF-8 keeps its bytes. With `backslash_separates`, '\' is a folder separator
// (Windows) and becomes '/'.
struct SarifUri {
  std::string uri;
  bool relative = true;
};
SarifUri sarif_uri(std::string_view path, bool backslash_separates);

// A SARIF 2.1.0 log of one run, written as the findings come: the tool with a rule for each
// check of the table first, then each finding as a result. A note becomes a related location,
// at its own place or at its finding's; a silenced finding carries a suppression. A finding about
// a whole file has the region of its first byte. Columns count bytes, as in the other forms.
class SarifFindingWriter final : public FindingWriter {
 public:
  SarifFindingWriter(std::string_view tool_version, bool backslash_separates)
      : tool_version_(tool_version), backslash_separates_(backslash_separates) {}

  void begin(std::string& out) override;
  void finding(const Finding& finding, Silence silence, std::string& out) override;
  void end(const FindingCounts& counts, std::string& out) override;

 private:
  void append_location(std::string& out, const std::string& path, std::size_t line,
                       std::size_t column) const;

  std::string tool_version_;
  bool backslash_separates_;
  bool first_ = true;
};

}  // namespace vuq
