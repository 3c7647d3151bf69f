// A bitmap button "bKind" on a form "formKinds", made afresh for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "controls/button/ColorButton.h"
#include "platform/ui/forms.h"

class ButtonOnForm : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetName("formKinds");
    button = new TColorBitBtn(form.get());
    button->SetName("bKind");
    button->SetParent(form.get());
  }

  std::unique_ptr<TForm> form;
  TColorBitBtn* button = nullptr;
};
