#include "base/ini_text.h"

#include <vector>

#include "base/text.h"

namespace tapesto {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// One line of the text: its content and where it starts and ends, terminator included.
struct Line {
  std::string_view content;  // without the line end, in the file's bytes
  std::string text;          // the content as UTF-8, which names and values are read from
  size_t begin = 0;
  size_t end = 0;  // after the line end
  bool terminated = false;
};

// Lines end at LF, CR LF or a lone CR. A UTF-8 byte order mark, which editors may put
// before the first section, belongs to no line and stays in place.
std::vector<Line> SplitLines(std::string_view text, const IniLineText& lineText) {
  std::vector<Line> lines;
  size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (pos < text.size()) {
    Line line;
    line.begin = pos;
    size_t stop = pos;
    while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') ++stop;
    line.content = text.substr(pos, stop - pos);
    line.text = lineText ? lineText(line.content) : std::string(line.content);
    pos = stop;
    if (pos < text.size()) {
      line.terminated = true;
      if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
        pos += 2;
      } else {
        pos += 1;
      }
    }
    line.end = pos;
    lines.push_back(line);
  }
  return lines;
}

// The name of a section line ("[name]", text after the last "]" ignored), or nothing.
std::optional<std::string_view> SectionName(std::string_view content) {
  const std::string_view t = Trim(content);
  if (t.empty() || t.front() != '[') return std::nullopt;
  const size_t close = t.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

struct KeyLine {
  std::string_view name;
  std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view content) {
  const size_t eq = content.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(content.substr(0, eq)), Trim(content.substr(eq + 1))};
}

// Where a section lies in the lines: its header and the lines up to the next header.
struct SectionSpan {
  size_t header = 0;
  size_t end = 0;  // index of the next header, or the number of lines
};

std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i].text);
    if (!name || !SameName(*name, section)) continue;
    SectionSpan span{i, lines.size()};
    for (size_t j = i + 1; j < lines.size(); ++j) {
      if (SectionName(lines[j].text)) {
        span.end = j;
        break;
      }
    }
    return span;
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<Line>& lines, const SectionSpan& span,
                              std::string_view key) {
  for (size_t i = span.header + 1; i < span.end; ++i) {
    const auto kv = ParseKeyLine(lines[i].text);
    if (kv && SameName(kv->name, key)) return i;
  }
  return std::nullopt;
}

bool InMatchingQuotes(std::string_view v) {
  return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

std::string_view Unquote(std::string_view v) {
  return InMatchingQuotes(v) ? v.substr(1, v.size() - 2) : v;
}

// Leading blanks of a written value would be lost on reading anyway; the profile
// functions drop them too.
std::string_view WrittenValue(std::string_view value) {
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  return value;
}

// A name given in the file's bytes, as the lines' names are compared.
std::string NameText(std::string_view name, const IniLineText& lineText) {
  return lineText ? lineText(name) : std::string(name);
}

}  // namespace

std::optional<std::string> IniFindValue(std::string_view text, std::string_view section,
                                        std::string_view key, const IniLineText& lineText) {
  const auto lines = SplitLines(text, lineText);
  const auto span = FindSection(lines, section);
  if (!span) return std::nullopt;
  const auto at = FindKey(lines, *span, key);
  if (!at) return std::nullopt;
  const std::string_view value = Unquote(ParseKeyLine(lines[*at].text)->value);
  return std::string(value.substr(0, WholeCharactersLength(value, kIniValueLimit)));
}

std::string IniRemoveKey(std::string_view text, std::string_view section, std::string_view key,
                         const IniLineText& lineText) {
  const auto lines = SplitLines(text, lineText);
  const auto span = FindSection(lines, NameText(section, lineText));
  if (!span) return std::string(text);
  const auto at = FindKey(lines, *span, NameText(key, lineText));
  if (!at) return std::string(text);
  const Line& line = lines[*at];
  return std::string(text.substr(0, line.begin)).append(text.substr(line.end));
}

bool IniReadingDropsQuotes(std::string_view value) { return InMatchingQuotes(Trim(value)); }

std::string IniSetValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value, const IniLineText& lineText) {
  const auto lines = SplitLines(text, lineText);
  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);

  const auto span = FindSection(lines, NameText(section, lineText));
  if (!span) {
    out.append(text);
    if (!lines.empty() && !lines.back().terminated) out.append("\r\n");
    out.append("[").append(section).append("]\r\n");
    out.append(key).append("=").append(WrittenValue(value)).append("\r\n");
    return out;
  }

  if (const auto at = FindKey(lines, *span, NameText(key, lineText))) {
    // The key keeps the spelling the file gives it. "=" is never a byte of a character of
    // two in the code pages a settings file has, so the bytes before the first one are the
    // key's.
    const Line& line = lines[*at];
    const auto written = ParseKeyLine(line.content);
    out.append(text.substr(0, line.begin));
    out.append(written ? written->name : key).append("=").append(WrittenValue(value));
    out.append("\r\n").append(text.substr(line.end));
    return out;
  }

  // After the section's last line that is not blank, so that blank lines before the
  // next section keep separating it.
  size_t last = span->header;
  for (size_t i = span->header + 1; i < span->end; ++i) {
    if (!Trim(lines[i].text).empty()) last = i;
  }
  const Line& after = lines[last];
  out.append(text.substr(0, after.end));
  if (!after.terminated) out.append("\r\n");
  out.append(key).append("=").append(WrittenValue(value)).append("\r\n");
  out.append(text.substr(after.end));
  return out;
}

}  // namespace tapesto
