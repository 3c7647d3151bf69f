// Start-up with the topic index missing: the error report names it with a full stop, all five
// windows still exist, and the main window runs without content at its design size.
#include <gtest/gtest.h>

#include "app/ormeca.h"
#include "app/ormeca_creditos.h"
#include "app/ormeca_imgview.h"
#include "app/ormeca_main.h"
#include "app/ormeca_status.h"
#include "app/ormeca_wavplay.h"
#include "engine/ormeca_engine.h"
#include "tests/support/private_single_instance.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(StartUp, MissingIndexIsReportedAndEveryWindowIsCreated) {
  test_support::PrivateSingleInstanceNames();  // no copy of anyone else's is met
  TempDir empty;
  ProgramDir = AnsiString(empty.Path()) + "/";
  plat::ScriptedAnswerer answers;
  answers.answer_modal_shows = true;

  ASSERT_TRUE(OrmecaStartUp());
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, "Arquivo de índice não encontrado."_ansi);
  EXPECT_EQ(answers.asked[0].caption, "Quiltara");
  EXPECT_EQ(answers.asked[0].flags & 0xF0, 0x10u);

  EXPECT_NE(formOrmecaMain, nullptr);
  EXPECT_NE(formCreditos, nullptr);
  EXPECT_NE(formImageViewer, nullptr);
  EXPECT_NE(formStatus, nullptr);
  EXPECT_NE(formWavPlay, nullptr);
  EXPECT_EQ(formOrmecaMain->FDiradezi, nullptr);
  EXPECT_EQ(formOrmecaMain->Width(), 779);
  EXPECT_EQ(formOrmecaMain->Height(), 499);
  EXPECT_EQ(Screen->Cursors(1), Screen->Cursors(crDefault))
      << "the steps after the engine did not run";

  // Without content the search and the links into pages do nothing.
  formOrmecaMain->eProcura->SetText("fogo");
  formOrmecaMain->bProcurar->Click();
  bool handled = false;
  formOrmecaMain->HTMLViewerHotSpotClick(nullptr, "ref:0", handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(answers.asked.size(), 1u);
  EXPECT_FALSE(formOrmecaMain->pTipoProcura->Visible());
}

}  // namespace
