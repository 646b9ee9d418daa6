// Files as the wallpaper changer and the JPEG conversion use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tapesto {

// A file opened for reading piece by piece.
class IFileReader {
 public:
  virtual ~IFileReader() = default;
  // Reads up to size bytes into the buffer; 0 at the end. Throws EReadError.
  virtual std::size_t Read(unsigned char* into, std::size_t size) = 0;
};

// A reader over bytes already in memory.
std::unique_ptr<IFileReader> ReaderOverBytes(std::vector<unsigned char> bytes);

// Why a file name cannot be used as it stands.
enum class FileFault {
  NameTooLong,  // longer than the system's file calls take (Windows: ERROR_FILENAME_EXCED_RANGE)
  InvalidData,  // its content is not what its name says it is (Windows: ERROR_INVALID_DATA)
  NotFound,     // no file has that name (Windows: ERROR_FILE_NOT_FOUND)
};

class IFiles {
 public:
  virtual ~IFiles() = default;

  // True when path is longer than the system's file calls take, so that none of them would
  // find it (Windows: more than MAX_PATH characters with the terminating zero, counted as
  // the system turns the path into UTF-16).
  virtual bool NameTooLong(const std::string& path) = 0;

  // The system's own text for the fault, trimmed as the file errors show it.
  virtual std::string FaultText(FileFault fault) = 0;

  // True exactly when path names an existing file that is not a folder.
  virtual bool Exists(const std::string& path) = 0;

  // Deletes a file. A missing file, or one that cannot be deleted, is no error.
  virtual void Delete(const std::string& path) = 0;

  // Reads the whole file; others may go on reading it meanwhile, not writing it.
  // Throws EFOpenError (cannot open), EReadError (cannot read to its end) or the
  // memory-stream error when its bytes cannot be held.
  virtual std::vector<unsigned char> ReadWhole(const std::string& path) = 0;

  // Opens the file for reading piece by piece, shared as ReadWhole shares it, for a reader
  // that needs not hold it whole. Throws EFOpenError. By default it is read whole.
  virtual std::unique_ptr<IFileReader> OpenForReading(const std::string& path) {
    return ReaderOverBytes(ReadWhole(path));
  }

  // Creates or replaces the file, shared with nobody, and writes size bytes.
  // Throws EFCreateError (cannot create) or EWriteError (a write fails).
  virtual void CreateAndWrite(const std::string& path, const unsigned char* data,
                              std::size_t size) = 0;
};

// At most size bytes from the start of the file, fewer when it is shorter. Throws as
// OpenForReading and IFileReader::Read do.
std::vector<unsigned char> ReadStart(IFiles& files, const std::string& path, std::size_t size);

// A zeroed buffer for a file of size bytes, as ReadWhole fills it; throws the
// memory-stream error when it cannot be had.
std::vector<unsigned char> FileBuffer(std::uint64_t size);

}  // namespace tapesto
