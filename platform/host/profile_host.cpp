#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "base/ini_text.h"
#include "platform/host/code_page_host.h"
#include "platform/system.h"

namespace tapesto {

namespace {

// The file's text; empty when it does not exist; nothing when it cannot be read.
std::optional<std::string> ReadWhole(const std::string& path, struct stat* info) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return std::nullopt;
    if (info) info->st_mode = 0;
    return std::string();
  }
  std::optional<std::string> text = std::string();
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    text.reset();
  } else {
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        text.reset();
        break;
      }
      text->append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  if (info) *info = st;
  return text;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Replaces path's contents with text; the old file stays whole until the rename.
bool ReplaceFile(const std::string& path, const std::string& text, const struct stat& old) {
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = WriteAll(fd, text);
  if (ok && old.st_mode != 0) ok = fchmod(fd, old.st_mode & 07777) == 0;
  if (ok) ok = fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

// The file a link names, so that a write replaces it and the link stays; the path itself
// when it is no link (or not there yet).
std::string LinkTarget(const std::string& path) {
  std::string target = path;
  if (char* resolved = realpath(path.c_str(), nullptr)) {
    target = resolved;
    free(resolved);
  }
  return target;
}

constexpr std::string_view kUtf16Mark = "\xFF\xFE";

bool IsUtf16(std::string_view bytes) { return bytes.starts_with(kUtf16Mark); }

// A file that an editor marked as UTF-8 is read and written as such, whatever the code page.
unsigned CodePageOf(std::string_view bytes, unsigned codePage) {
  return bytes.starts_with("\xEF\xBB\xBF") ? SystemProfileFile::kUtf8CodePage : codePage;
}

// Each line of a file in a code page read in that code page, for reading and writing alike.
IniLineText LinesIn(unsigned codePage) {
  return [codePage](std::string_view line) { return Utf8FromCodePage(codePage, line); };
}

}  // namespace

std::string SystemProfileFile::ReadString(const std::string& file, const std::string& section,
                                          const std::string& key, const std::string& fallback) {
  const auto bytes = ReadWhole(file, nullptr);
  if (!bytes) return fallback;
  if (IsUtf16(*bytes)) {
    const std::string text = Utf8FromUtf16Le(std::string_view(*bytes).substr(kUtf16Mark.size()));
    return IniFindValue(text, section, key).value_or(fallback);
  }
  return IniFindValue(*bytes, section, key, LinesIn(CodePageOf(*bytes, codePage_)))
      .value_or(fallback);
}

bool SystemProfileFile::WriteString(const std::string& file, const std::string& section,
                                    const std::string& key, const std::string& value) {
  const std::string target = LinkTarget(file);
  struct stat old {};
  const auto bytes = ReadWhole(target, &old);
  if (!bytes) return false;  // a file that cannot be read must not be overwritten
  std::string_view unicode;
  const unsigned codePage = CodePageOf(*bytes, codePage_);
  if (!IsUtf16(*bytes)) {
    // The file keeps its bytes while what is written fits its code page exactly.
    std::string sectionBytes, keyBytes, valueBytes;
    if (ExactlyInCodePage(codePage, section, sectionBytes) &&
        ExactlyInCodePage(codePage, key, keyBytes) &&
        ExactlyInCodePage(codePage, value, valueBytes)) {
      return ReplaceFile(
          target, IniSetValue(*bytes, sectionBytes, keyBytes, valueBytes, LinesIn(codePage)), old);
    }
  } else {
    unicode = std::string_view(*bytes).substr(kUtf16Mark.size());
  }
  // Else the whole file becomes UTF-16 LE with the mark, every line kept, and takes the value.
  const std::string text =
      IsUtf16(*bytes) ? Utf8FromUtf16Le(unicode) : Utf8FromCodePage(codePage, *bytes);
  return ReplaceFile(
      target, std::string(kUtf16Mark) + Utf16LeFromUtf8(IniSetValue(text, section, key, value)),
      old);
}

bool SystemProfileFile::DeleteKey(const std::string& file, const std::string& section,
                                  const std::string& key) {
  const std::string target = LinkTarget(file);
  struct stat old {};
  const auto bytes = ReadWhole(target, &old);
  if (!bytes) return false;
  // Every line of the key in the section goes: a second one would be read in its place.
  const auto removed = [&](const std::string& text, const IniLineText& lines) {
    std::string changed = text;
    for (std::string next; (next = IniRemoveKey(changed, section, key, lines)) != changed;)
      changed = std::move(next);
    return changed;
  };
  if (IsUtf16(*bytes)) {
    const std::string text = Utf8FromUtf16Le(std::string_view(*bytes).substr(kUtf16Mark.size()));
    const std::string changed = removed(text, {});
    return changed == text ||
           ReplaceFile(target, std::string(kUtf16Mark) + Utf16LeFromUtf8(changed), old);
  }
  // The names are ASCII, the same bytes in every code page.
  const std::string changed = removed(*bytes, LinesIn(CodePageOf(*bytes, codePage_)));
  return changed == *bytes || ReplaceFile(target, changed, old);
}

}  // namespace tapesto
