// The layout reader over hostile text: parse, write, parse again must give the same tree; then
// the text is read into a real window, which is shown and laid out once.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/exceptions.h"
#include "platform/ui/component.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/forms.h"
#include "platform/ui/layout_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Order counts here: properties and children are compared index by index, so the same entries in
// another order make the trees differ. The size checks come first because the loops below index b
// by a's count.
bool SameTree(const plat::LayoutObject& a, const plat::LayoutObject& b) {
  if (a.name != b.name || a.class_name != b.class_name) return false;
  if (a.properties.size() != b.properties.size() || a.children.size() != b.children.size())
    return false;
  for (std::size_t i = 0; i < a.properties.size(); ++i) {
    if (a.properties[i].name != b.properties[i].name) return false;
    if (!a.properties[i].value.SameAs(b.properties[i].value)) return false;
  }
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (!SameTree(a.children[i], b.children[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Runs once before the first input, as the window part below needs Application to exist.
  fuzz::EnsureOffscreenApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  plat::LayoutObject tree;
  try {
    tree = plat::ParseLayout(text, "FUZZ");
  } catch (const Exception&) {
    // Refusing the text is a proper outcome; only what the parser accepts has to survive the round
    // trip.
    return 0;
  }
  const AnsiString printed = plat::LayoutToText(tree);
  plat::LayoutObject again;
  try {
    again = plat::ParseLayout(printed, "FUZZ");
  } catch (const Exception& e) {
    // The text is printed before the check, which ends the process and would otherwise leave no
    // trace of it.
    std::fprintf(stderr, "written layout does not parse: %s\n%s\n", e.Message().c_str(),
                 printed.c_str());
    FUZZ_CHECK(false);
  }
  FUZZ_CHECK(SameTree(tree, again));

  std::unique_ptr<TComponent> root;
  try {
    root.reset(plat::ReadComponentText(text, nullptr, "FUZZ"));
  } catch (const Exception&) {
    // Text that parses can still fail to build components, so this reader may raise too.
    return 0;
  }
  // The root need not be a form; anything else is only built and freed by root.
  if (auto* form = dynamic_cast<TCustomForm*>(root.get())) {
    form->Show();
    Application->ProcessMessages();
    form->Hide();
  }
  return 0;
}
