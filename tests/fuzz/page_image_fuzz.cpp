// The page view's picture loader, over a file of the input's bytes (it decodes by content,
// whatever the name).
#include <cstdint>

#include "platform/qt/qt_html_images.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnsureOffscreenApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteScratch("page.img", data, size);
  const QImage image = plat::qt::LoadPageImage(QString::fromStdString(path));
  if (image.isNull()) return 0;
  FUZZ_CHECK(image.width() > 0 && image.height() > 0);
  FUZZ_CHECK(image.width() <= plat::qt::kMaxPageImageSide &&
             image.height() <= plat::qt::kMaxPageImageSide);
  return 0;
}
