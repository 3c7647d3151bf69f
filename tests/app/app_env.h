// The five windows over the fixture folder, created once per test program in the start-up's
// order, with a scripted answerer for every modal question.
#pragma once

#include <gtest/gtest.h>

#include <array>

#include "app/ormeca.h"
#include "app/ormeca_creditos.h"
#include "app/ormeca_imgview.h"
#include "app/ormeca_main.h"
#include "app/ormeca_status.h"
#include "app/ormeca_wavplay.h"
#include "engine/ormeca_engine.h"
#include "tests/app/fixture.h"

namespace appenv {

inline TempDir& Folder() {
  static TempDir dir;
  return dir;
}

inline plat::ScriptedAnswerer& Answers() {
  static plat::ScriptedAnswerer answers;
  return answers;
}

// The main window's place and size when it was first shown (left, top, width, height).
inline std::array<int, 4>& StartBounds() {
  static std::array<int, 4> bounds{};
  return bounds;
}

// Builds the windows the first time it is called.
inline void CreateWindows() {
  if (formOrmecaMain != nullptr) return;
  ProgramDir = fixture::Write(Folder());
  Answers().answer_modal_shows = true;
  plat::EnsureApplicationObject();
  CreateOrmecaWindows();  // the start-up without its single-instance check
  formOrmecaMain->Show();
  Application->ProcessMessages();
  StartBounds() = {formOrmecaMain->Left(), formOrmecaMain->Top(), formOrmecaMain->Width(),
                   formOrmecaMain->Height()};
}

// The texts of the tree's nodes, in tree order.
inline std::vector<AnsiString> NodeTexts(TTreeView* tree) {
  std::vector<AnsiString> texts;
  for (int i = 0; i < tree->Items()->Count(); ++i) texts.push_back(tree->Items()->Item(i)->Text());
  return texts;
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateWindows();
    main_ = formOrmecaMain;
    Answers().asked.clear();
    // Every test starts from the complete timeline at its first topic.
    main_->eProcura->SetText("");
    main_->bCancelaProcuraClick(nullptr);
  }
  TformOrmecaMain* main_ = nullptr;
};

}  // namespace appenv
