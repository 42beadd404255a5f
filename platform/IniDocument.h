// The text of a profile file, read and edited line by line in memory (IniFile does the file
// work). Lines the engine does not touch (comments, blank lines, other keys) stay as they were.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniDocument {
 public:
  // Splits the text into lines at CR CR LF, CR LF, LF or a lone CR; the lines are written back
  // with "\n" when the first line end found is a LF alone, else with "\r\n".
  explicit IniDocument(std::string_view text);
  // The lines joined again, each ending with the document's line end.
  std::string Text() const;

  // The value of the first matching key of the first matching section (case ignored), trimmed.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  // Key names of the section, each once, in file order (comments and lines without '=' skipped).
  std::vector<std::string> Keys(std::string_view section) const;
  // Section names, each once, in file order.
  std::vector<std::string> Sections() const;

  // Replaces the key's line, or adds the key after the last non-blank line of its section, or
  // adds the section with the key at the end. A value is one line: it is cut at a line break.
  void Set(std::string_view section, std::string_view key, std::string_view value);

 private:
  struct Range {
    std::size_t header, end;  // header line, one past the section's last line
  };
  std::vector<Range> FindSections(std::string_view section) const;
  std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;

  std::vector<std::string> lines_;
  std::string lineEnd_;
  std::string bom_;
};

}  // namespace platform
