#pragma once
// A running geodesy program for window tests: its own program folder (so the
// settings and language files are the test's), scripted dialogs, and the
// windows created in the program's order and shown once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "geodarix/DatumBoxes.h"
#include "geodarix/GeodarixWindows.h"
#include "geodarix/Globals.h"
#include "geodarix/TClickableEdit.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/estimation/DatumWindow.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "tests/support/TestFolderFiles.h"

class GeodarixWindowsTest : public ::testing::Test, protected TestFolderFiles {
 protected:
  void SetUp() override {
    setenv("GEODARIX_PROGRAM_DIR", dir_.path().toUtf8().constData(), 1);
    Paths::Init(dir_.filePath("geodarix").toStdString(), "GEODARIX_PROGRAM_DIR");
    SetDialogProvider(dialogs_);
  }
  void TearDown() override {
    windows_.reset();
    SetDialogProvider(nullptr);
  }
  void Start() {
    windows_ = std::make_unique<GeodarixWindows>();
    form().show();
    QApplication::processEvents();
  }
  TGeoForm& form() { return windows_->MainWindow(); }
  // Runs the event loop until the main window's file work on the worker
  // thread has handed back.
  void SettleFileWork() {
    while (form().FileWorkRunning()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  // Datum A: WGS 84 without parameters; datum B: International 1924 with the given parameters.
  void DefineDatums(const char* nameA, const char* nameB, const char* const paramsB[7]) {
    fd->TargetDatumName->setText(nameA);
    fd->WGSa->setText("6378137");
    fd->WGSf_1->setText("298.257223563");
    for (QLineEdit* edit : {fd->WGSm, fd->WGSrx, fd->WGSry, fd->WGSrz, fd->WGSdx, fd->WGSdy, fd->WGSdz})
      edit->setText("0");
    fd->SourceDatumName->setText(nameB);
    fd->LOCa->setText("6378388");
    fd->LOCf_1->setText("297");
    QLineEdit* b[7] = {fd->LOCm, fd->LOCrx, fd->LOCry, fd->LOCrz, fd->LOCdx, fd->LOCdy, fd->LOCdz};
    for (int i = 0; i < 7; ++i) b[i]->setText(paramsB[i]);
  }
  // Sets a box to a datum's name by clicking it (A first, B second).
  void Select(TClickableEdit* box, bool datumA) {
    MarkDatumUnselected(box);
    emit box->Click();
    if (!datumA) emit box->Click();
  }

  std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
  std::unique_ptr<GeodarixWindows> windows_;
};
