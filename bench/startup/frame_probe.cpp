// Preloaded into a program under measurement: when Qt hands the first frame of any window to
// the window system, the probe writes the monotonic clock's time (a timespec) to the file
// descriptor named by QUILTARA_FRAME_FD, once. Everything else passes through unchanged.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr const char* kFlush = "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint";
using FlushFn = void (*)(void*, const void*, void*, const void*);

bool g_told = false;

}  // namespace

// QBackingStore::flush(const QRegion&, QWindow*, const QPoint&): every window's frame passes it.
extern "C" void QuiltaraProbeFlush(
    void* self, const void* region, void* window,
    const void* offset) __asm__("_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint");

extern "C" void QuiltaraProbeFlush(void* self, const void* region, void* window,
                                   const void* offset) {
  static const auto real = reinterpret_cast<FlushFn>(dlsym(RTLD_NEXT, kFlush));
  real(self, region, window, offset);
  if (g_told) return;
  g_told = true;
  const char* fd = std::getenv("QUILTARA_FRAME_FD");
  if (fd == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  [[maybe_unused]] ssize_t written = ::write(std::atoi(fd), &now, sizeof now);
}
