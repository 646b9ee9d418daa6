/*
 * Carries out the file operations with POSIX calls and turns failures to open, read or write into
 * the program's own errors. An open file is held by a Descriptor, which closes it when an error is
 * thrown. Failures to open name the full path and the system's text; later ones throw plain stream
 * errors. ReadWhole sizes its buffer once from fstat, while OpenForReading passes the descriptor
 * to a reader that fetches pieces on demand.
 */
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "base/errors.h"
#include "platform/system.h"

namespace tapesto {

namespace {

std::string SystemText(int error) { return TrimSystemText(strerror(error)); }

// Error texts name the full path, as Windows shows it.
std::string FullPath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string dir(4096, '\0');
  // When the current folder cannot be had, the path is shown as given.
  if (getcwd(dir.data(), dir.size()) == nullptr) return path;
  dir.resize(strlen(dir.c_str()));
  // The root folder already ends in a slash and gets no second one.
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + path;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // From here on the destructor closes nothing; the caller owns the descriptor.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

// PATH_MAX counts the terminating zero, so a path of exactly PATH_MAX bytes is already too long.
bool SystemFiles::NameTooLong(const std::string& path) { return path.size() >= PATH_MAX; }

std::string SystemFiles::FaultText(FileFault fault) {
  switch (fault) {
    case FileFault::NameTooLong:
      return SystemText(ENAMETOOLONG);
    case FileFault::InvalidData:
      return SystemText(EINVAL);
    case FileFault::NotFound:
      break;
  }
  return SystemText(ENOENT);
}

bool SystemFiles::Exists(const std::string& path) {
  struct stat info {};
  // stat follows links: a link to a missing file gives false, and so does a link to a folder.
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void SystemFiles::Delete(const std::string& path) { unlink(path.c_str()); }

std::vector<unsigned char> SystemFiles::ReadWhole(const std::string& path) {
  Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw FileOpenFailed(FullPath(path), SystemText(errno));
  struct stat info {};
  if (fstat(file.get(), &info) != 0 || info.st_size < 0) throw StreamReadFailed();
  std::vector<unsigned char> bytes = FileBuffer(static_cast<std::uint64_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = read(file.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // An end reached here means fewer bytes than fstat told; a short result would pass for the
    // whole file, so it throws.
    if (got <= 0) throw StreamReadFailed();
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

namespace {

class DescriptorReader : public IFileReader {
 public:
  explicit DescriptorReader(int fd) : file_(fd) {}
  std::size_t Read(unsigned char* into, std::size_t size) override {
    for (;;) {
      ssize_t got = read(file_.get(), into, size);
      // A signal that interrupts the call before any byte arrives is no error, so it is repeated.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw StreamReadFailed();
      return static_cast<std::size_t>(got);
    }
  }

 private:
  Descriptor file_;
};

}  // namespace

std::unique_ptr<IFileReader> SystemFiles::OpenForReading(const std::string& path) {
  Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw FileOpenFailed(FullPath(path), SystemText(errno));
  return std::make_unique<DescriptorReader>(file.release());
}

void SystemFiles::CreateAndWrite(const std::string& path, const unsigned char* data,
                                 std::size_t size) {
  Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) throw FileCreateFailed(FullPath(path), SystemText(errno));
  std::size_t done = 0;
  // write may take fewer bytes than offered, so the rest is offered again from done.
  while (done < size) {
    ssize_t put = write(file.get(), data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw StreamWriteFailed();
    done += static_cast<std::size_t>(put);
  }
  // A delayed write error shows only at close.
  if (close(file.release()) != 0) throw StreamWriteFailed();
}

}  // namespace tapesto
