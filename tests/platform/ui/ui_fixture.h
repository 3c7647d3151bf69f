// Shared set-up of the ui tests: the application object, and a fresh main window per test.
#pragma once

#include <gtest/gtest.h>

#include "platform/sys/interaction.h"
#include "platform/ui/ui.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureApplicationObject();
    Application->SetTitle("Quiltara");
  }
  void TearDown() override { plat::DestroyApplicationObject(); }
};

// A panel placed as a layout places it: bounds first, then its alignment.
inline TPanel* MakePanel(TComponent* owner, TWinControl* parent, const char* name, TAlign align,
                         int left, int top, int width, int height) {
  auto* p = new TPanel(owner);
  p->SetName(name);
  p->SetParent(parent);
  p->SetBounds(left, top, width, height);
  p->SetAlign(align);
  return p;
}
