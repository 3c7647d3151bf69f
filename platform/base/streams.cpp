/*
 * Moves bytes between memory, files and other streams. Read and Write may move less than asked;
 * ReadBuffer and WriteBuffer turn such a short move into an exception, and the copying, loading
 * and saving functions build on them. Handle streams leave the position to the operating system,
 * while memory streams keep position_, size_ and the block themselves. In a TMemoryStream the
 * capacity may exceed the size, so that later writes need no new allocation.
 */
#include "platform/base/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/files.h"

// Finds the size by seeking to the end, then puts the old position back, so the stream must be
// seekable.
std::int64_t TStream::Size() {
  std::int64_t pos = Seek(0, soCurrent);
  std::int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  // Zero means the whole source, so a caller with a computed count of 0 gets a full copy, not an
  // empty one.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  const std::int64_t total = count;
  char buffer[61440];
  while (count > 0) {
    // Copies in blocks of the buffer's size: 100000 bytes go as 61440 and then 38560. When the
    // source runs short, ReadBuffer throws and the blocks already written stay in the target.
    std::int64_t n = count < static_cast<std::int64_t>(sizeof buffer) ? count : sizeof buffer;
    source.ReadBuffer(buffer, n);
    WriteBuffer(buffer, n);
    count -= n;
  }
  return total;
}

// Repeats the system call until count bytes have arrived, since one call may deliver fewer. A
// signal only causes a retry; end of file and an error both end the loop, and the caller sees just
// the smaller number.
std::int64_t THandleStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  std::int64_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::read(handle_, p + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t THandleStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  std::int64_t done = 0;
  auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = ::write(handle_, p + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(handle_, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<std::int64_t>(r);
}

void THandleStream::SetSize(std::int64_t new_size) {
  std::int64_t pos = Position();
  if (::ftruncate(handle_, static_cast<off_t>(new_size)) != 0)
    throw EStreamError(AnsiString("Stream set size error: ") + std::strerror(errno));
  // ftruncate leaves the file position alone, so a position past the new end is pulled back;
  // otherwise the next write would leave a gap.
  if (pos > new_size) Seek(new_size, soBeginning);
}

TFileStream::TFileStream(const AnsiString& file_name, unsigned mode)
    : THandleStream(-1), file_name_(file_name) {
  std::string path = plat::SystemPath(file_name);
  // Creation is tested on the high byte first, because fmCreate also differs from the open modes
  // there; the share bits lie outside both masks and change nothing.
  if ((mode & 0xFF00) == fmCreate) {
    handle_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle_ < 0)
      throw EFCreateError("Cannot create file \"" + file_name + "\". " + std::strerror(errno));
    return;
  }
  int flags = O_CLOEXEC;
  switch (mode & 0x3) {
    case fmOpenWrite: flags |= O_WRONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
  }
  handle_ = ::open(path.c_str(), flags);
  if (handle_ >= 0) {
    struct stat st{};
    // The system lets a folder be opened for reading, so it is refused here.
    if (::fstat(handle_, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(handle_);
      handle_ = -1;
      // Set after close, which may itself change errno; the message below is made from it.
      errno = EISDIR;
    }
  }
  if (handle_ < 0)
    throw EFOpenError("Cannot open file \"" + file_name + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream() {
  if (handle_ >= 0) ::close(handle_);
}

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0 || position_ >= size_) return 0;
  // Delivers what is left when less than count remains: at position 90 of 100, a request for 20
  // gives 10.
  std::int64_t n = size_ - position_ < count ? size_ - position_ : count;
  std::memcpy(buffer, memory_ + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : size_;
  std::int64_t pos = base + offset;
  // A position before the start becomes 0, but one past the end is kept; Read then returns 0.
  if (pos < 0) pos = 0;
  position_ = pos;
  return position_;
}

// Neither frees the earlier block nor moves the position; both are left to the caller.
void TCustomMemoryStream::SetPointer(void* memory, std::int64_t size) {
  memory_ = static_cast<char*>(memory);
  size_ = size;
}

void TCustomMemoryStream::SaveToStream(TStream& stream) {
  // Writes the whole content, whatever the current position.
  if (size_ != 0) stream.WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const AnsiString& file_name) {
  TFileStream stream(file_name, fmCreate);
  SaveToStream(stream);
}

TMemoryStream::~TMemoryStream() { std::free(memory_); }

void TMemoryStream::SetCapacity(std::int64_t new_capacity) {
  if (new_capacity == capacity_) return;
  if (new_capacity == 0) {
    std::free(memory_);
    memory_ = nullptr;
    capacity_ = 0;
    return;
  }
  void* p = std::realloc(memory_, static_cast<std::size_t>(new_capacity));
  // A failed realloc leaves the old block in place, so memory_ and capacity_ still agree when this
  // throws.
  if (p == nullptr) throw EStreamError("Out of memory while expanding memory stream");
  memory_ = static_cast<char*>(p);
  capacity_ = new_capacity;
}

void TMemoryStream::SetSize(std::int64_t new_size) {
  if (new_size < 0) new_size = 0;
  // Shrinking keeps the block, so growing again within the capacity costs nothing.
  if (new_size > capacity_) SetCapacity(new_size);
  size_ = new_size;
  if (position_ > new_size) position_ = new_size;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0 || position_ < 0) return 0;
  std::int64_t end = position_ + count;
  if (end > size_) {
    if (end > capacity_) {
      // Grow geometrically so that many small writes stay linear.
      std::int64_t grown = capacity_ + capacity_ / 2;
      // Takes half as much again, or the needed end rounded up to 8192 if that is more: a first
      // write of 100 bytes gives 8192, and running over 8192 by 100 gives 12288.
      SetCapacity(end > grown ? (end + 8191) & ~std::int64_t{8191} : grown);
    }
    size_ = end;
  }
  std::memcpy(memory_ + position_, buffer, static_cast<std::size_t>(count));
  position_ = end;
  return count;
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  size_ = 0;
  position_ = 0;
}

// Rewinds the source and takes all of it, replacing the old content; the block is reused if it is
// large enough.
void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  std::int64_t count = stream.Size();
  SetSize(count);
  if (count != 0) stream.ReadBuffer(memory_, count);
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const AnsiString& file_name) {
  TFileStream stream(file_name, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}
