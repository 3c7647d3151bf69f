// Byte streams: the abstract stream, file streams and memory streams.
#pragma once

#include <cstdint>

#include "platform/base/ansi_string.h"
#include "platform/base/object.h"

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// Open and share modes. Sharing is advisory on this platform: no mode ever stops another
// program from reading or writing the file.
constexpr unsigned fmCreate = 0xFF00;
constexpr unsigned fmOpenRead = 0x0000;
constexpr unsigned fmOpenWrite = 0x0001;
constexpr unsigned fmOpenReadWrite = 0x0002;
constexpr unsigned fmShareCompat = 0x0000;
constexpr unsigned fmShareExclusive = 0x0010;
constexpr unsigned fmShareDenyWrite = 0x0020;
constexpr unsigned fmShareDenyRead = 0x0030;
constexpr unsigned fmShareDenyNone = 0x0040;

class TStream : public TObject {
 public:
  // Read and Write move up to count bytes and return how many moved.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual void SetSize(std::int64_t new_size) = 0;

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t pos) { Seek(pos, soBeginning); }
  virtual std::int64_t Size();

  // Raise EReadError ("Stream read error") / EWriteError ("Stream write error") on a short move.
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies count bytes from source's position; count 0 copies the whole source from its start.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

// A stream over an open file descriptor.
class THandleStream : public TStream {
 public:
  explicit THandleStream(int handle) : handle_(handle) {}
  int Handle() const { return handle_; }
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t new_size) override;

 protected:
  int handle_;
};

class TFileStream : public THandleStream {
 public:
  // fmCreate creates or truncates (EFCreateError on failure); otherwise the file must exist
  // (EFOpenError). The name may use "\" or "/" as separators.
  TFileStream(const AnsiString& file_name, unsigned mode);
  ~TFileStream() override;
  const AnsiString& FileName() const { return file_name_; }

 private:
  AnsiString file_name_;
};

class TCustomMemoryStream : public TStream {
 public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return size_; }
  void* Memory() const { return memory_; }
  void SaveToStream(TStream& stream);
  void SaveToFile(const AnsiString& file_name);

 protected:
  void SetPointer(void* memory, std::int64_t size);
  char* memory_ = nullptr;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
 public:
  ~TMemoryStream() override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Allocates once to the new size when it grows (EStreamError "Out of memory while expanding
  // memory stream" when it cannot); the position is kept within the new size.
  void SetSize(std::int64_t new_size) override;
  void Clear();
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const AnsiString& file_name);
  std::int64_t Capacity() const { return capacity_; }

 private:
  void SetCapacity(std::int64_t new_capacity);
  std::int64_t capacity_ = 0;
};
