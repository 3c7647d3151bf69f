// The five window layouts are compiled in under the names the start-up block creates them by,
// and each one parses.
#include <gtest/gtest.h>

#include "platform/base/resources.h"
#include "platform/ui/layout_text.h"

namespace {

// Ties the name a layout is looked up by to the name its parsed root object must carry.
struct Window {
  const char* resource;
  const char* form;
};

constexpr Window kWindows[] = {
    {"TFORMORMECAMAIN", "formOrmecaMain"}, {"TFORMCREDITOS", "formCreditos"},
    {"TFORMIMAGEVIEWER", "formImageViewer"}, {"TFORMSTATUS", "formStatus"},
    {"TFORMWAVPLAY", "formWavPlay"},
};

TEST(Layouts, EachWindowLayoutIsCompiledInAndParses) {
  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.resource);
    plat::ResourceBytes bytes = plat::FindResource("LAYOUT", w.resource);
    // Fatal rather than EXPECT, because the parse below reads through bytes.data.
    ASSERT_TRUE(bytes);
    // The text is passed as pointer and size, so the resource bytes need no terminating zero.
    plat::LayoutObject root = plat::ParseLayout(
        std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.size), w.resource);
    EXPECT_EQ(root.name, w.form);
  }
}

TEST(Layouts, WindowPicturesAndCursorAreCompiledIn) {
  for (const char* name : {"LOGOEMBLEMA", "LOGOMARCA", "LOGOLINKS", "FUNDOBUSCA",
                           "FUNDOCREDITOS"}) {
    // A failed lookup reports the picture's name, and the loop still goes on to the others.
    SCOPED_TRACE(name);
    EXPECT_TRUE(plat::FindResource("BITMAP", name));
  }
  EXPECT_TRUE(plat::FindResource("CURSOR", "MAO"));
}

}  // namespace
