/*
 * Keeps a profile text as a plain list of lines and answers each question by scanning it afresh.
 * With no index beside the lines, an edit has nothing else to keep in step. Lookups first turn a
 * section name into line ranges, then search for the key inside the first range only. Set changes
 * or adds just the lines it needs, and Text joins the list again with one line end throughout.
 */
#include "platform/IniDocument.h"

#include "platform/Cp1252.h"

namespace platform {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Cp1252 has one byte per character, so names of different lengths cannot match and bytes compare
// pairwise.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCp1252(a[i]) != UpperCp1252(b[i])) return false;
  }
  return true;
}

// The name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  // The last ']' closes the name and text after it is ignored: "[a]b] x" names "a]b".
  std::size_t close = line.rfind(']');
  if (line.empty() || line.front() != '[' || close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// Both views point into the parsed line and are valid only while that line is unchanged.
struct KeyLine {
  std::string_view key, value;
};

// The key and value of a "key=value" line; none for comments (';') and lines without a key.
std::optional<KeyLine> ParseKey(std::string_view line) {
  std::size_t equals = line.find('=');
  // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c"; "[a]=b" is a section
  // header, not a key.
  if (equals == std::string_view::npos || SectionName(line)) return std::nullopt;
  std::string_view key = Trim(line.substr(0, equals));
  if (key.empty() || key.front() == ';') return std::nullopt;
  return KeyLine{key, Trim(line.substr(equals + 1))};
}

// Length of the line end at the start of text: CR CR LF (a value with a stray CR, as some editors
// leave), CR LF, LF or a lone CR.
std::size_t LineEndLength(std::string_view text) {
  if (text.substr(0, 3) == "\r\r\n") return 3;
  if (text.substr(0, 2) == "\r\n") return 2;
  return 1;
}

std::string_view FirstLine(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

// The first spelling met is the one kept: "Port" followed by "PORT" leaves "Port".
void AddOnce(std::vector<std::string>& names, std::string_view name) {
  for (const std::string& known : names) {
    if (SameName(known, name)) return;
  }
  names.emplace_back(name);
}

}  // namespace

IniDocument::IniDocument(std::string_view text) {
  // A UTF-8 byte-order mark (as some editors save) is no part of the first line's name: kept
  // apart and written back as it was.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) {
    bom_ = kBom;
    text.remove_prefix(kBom.size());
  }
  std::size_t firstEnd = text.find_first_of("\r\n");
  lineEnd_ = firstEnd != std::string_view::npos && text[firstEnd] == '\n' ? "\n" : "\r\n";
  // A line end closing the text adds no empty line after it, while blank lines between others are
  // kept as empty strings. Text() ends the last line even if it had no line end here.
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    lines_.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size()
                                                     : end + LineEndLength(text.substr(end)));
  }
}

std::string IniDocument::Text() const {
  std::string text = bom_;
  for (const std::string& line : lines_) text += line + lineEnd_;
  return text;
}

std::vector<IniDocument::Range> IniDocument::FindSections(std::string_view section) const {
  std::vector<Range> found;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto name = SectionName(lines_[i]);
    if (!name) continue;
    // A range whose end is still lines_.size() is open, and the next header of any name closes it.
    // Searching "A" in the lines "[A]", "x=1", "[B]", "[a]" gives {0, 2} and {3, 4}.
    if (!found.empty() && found.back().end == lines_.size()) found.back().end = i;
    if (SameName(*name, section)) found.push_back({i, lines_.size()});
  }
  return found;
}

std::optional<std::size_t> IniDocument::FindKey(const Range& range, std::string_view key) const {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    auto parsed = ParseKey(lines_[i]);
    if (parsed && SameName(parsed->key, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
  auto sections = FindSections(section);
  if (sections.empty()) return std::nullopt;
  auto line = FindKey(sections.front(), key);
  if (!line) return std::nullopt;
  // A "key=" line gives an empty string, which callers can tell from a missing key.
  return std::string(ParseKey(lines_[*line])->value);
}

bool IniDocument::HasSection(std::string_view section) const {
  return !FindSections(section).empty();
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  auto sections = FindSections(section);
  if (sections.empty()) return keys;
  for (std::size_t i = sections.front().header + 1; i < sections.front().end; ++i) {
    if (auto parsed = ParseKey(lines_[i])) AddOnce(keys, parsed->key);
  }
  return keys;
}

std::vector<std::string> IniDocument::Sections() const {
  std::vector<std::string> names;
  for (const std::string& line : lines_) {
    if (auto name = SectionName(line)) AddOnce(names, *name);
  }
  return names;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  // A line break inside any of the three would read back as further lines, perhaps as a new
  // header, so each is cut at its first one.
  section = FirstLine(section);
  key = FirstLine(key);
  value = FirstLine(value);
  auto sections = FindSections(section);
  if (sections.empty()) {
    lines_.push_back(std::string("[").append(section).append("]"));
    lines_.push_back(std::string(key) + "=" + std::string(value));
    return;
  }
  const Range& range = sections.front();
  if (auto line = FindKey(range, key)) {
    // The key keeps the spelling it has in the file. The new text is built in full before the
    // assignment replaces the line the parsed key points into.
    lines_[*line] = std::string(ParseKey(lines_[*line])->key) + "=" + std::string(value);
    return;
  }
  // Blank lines that separate sections stay below the new key: with the header at 0, "a=1" at 1, a
  // blank at 2 and the next header at 3, it goes in at 2. In a section with no other text it
  // directly follows the header.
  std::size_t after = range.header + 1;
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    if (!Trim(lines_[i]).empty()) after = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after),
                std::string(key) + "=" + std::string(value));
}

}  // namespace platform
