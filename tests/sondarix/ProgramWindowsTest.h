#pragma once
// A fixture with the program's windows on a sandbox: the main window shown
// with its working layers, and scripted answers to every dialog. Tests that
// need settings on disk first write them, then call StartWindows().
#include <gtest/gtest.h>

#include <memory>

#include "SondarixTestEnv.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"

namespace sondarix_test {

class ProgramWindowsTest : public ::testing::Test {
 protected:
  void StartWindows() {
    windows = std::make_unique<ProgramWindows>();
    FNav->show();
    FNav->OpenWorkingLayers(FNav->fcad);
    dialogs = std::make_unique<ScopedScriptedDialogs>();
  }
  void TearDown() override {
    dialogs.reset();
    windows.reset();
  }
  ScriptedDialogs& Dialogs() { return **dialogs; }

  Sandbox box;
  std::unique_ptr<ProgramWindows> windows;
  std::unique_ptr<ScopedScriptedDialogs> dialogs;
};

}  // namespace sondarix_test
