// The caption pass over all of the program's windows on the window thread:
// with a 2,000-key tr.json, in English (the peer: the walk alone), and with a
// language that has no file, every caption then going to missing.log, the log
// first growing from empty and then full. The missing-log pass is also run
// with 1,000 and 4,000 extra captions to show that its time grows linearly in
// the captions. Medians of 15 passes (growing log: of 5, each on a fresh log).
//
//   build/bench/nav_caption_pass_bench
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_process_memory.h"
#include "bench/nav_bench_support.h"
#include "platform/TextFiles.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/translation/LanguageFile.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/translation/TTavmorTranslation.h"

namespace {

double PassMs() {
  const auto start = std::chrono::steady_clock::now();
  FNav->TranslateAllWindows();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A pass in `code` on a service of its own (so its missing.log starts as the
// folder holds it); `prepare` runs before each measured pass.
double MedianPass(const std::string& code, int runs, const std::function<void()>& prepare) {
  std::vector<double> times;
  TTavmorTranslation* const program = Translation;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    TTavmorTranslation service;
    Translation = &service;
    service.SetLanguage(code);
    times.push_back(PassMs());
    Translation = program;
  }
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QTemporaryDir dir;
  QApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  navbench::UseProgramFolder(dir.path().toStdString());
  ScopedScriptedDialogs dialogs;
  ProgramWindows windows;
  FNav->show();
  const std::string languages = Translation->LanguagesPath;
  const std::string log = languages + "missing.log";

  // The program's own captions, as a pass in a language without a file lists them.
  Translation->SetLanguage("xx");
  FNav->TranslateAllWindows();
  std::vector<std::string> captions;
  LoadStringList(log, captions);
  TranslationMap pairs;
  for (const std::string& key : captions) pairs[key] = "\xDE" + key;
  for (int i = 0; pairs.size() < 2000; ++i) pairs["Filler caption " + std::to_string(i)] = "Dolgu " + std::to_string(i);
  WriteFileAtomic(languages + "tr.json", LanguageFileText(pairs));
  Translation->SetLanguage("en");
  FNav->TranslateAllWindows();

  const auto freshLog = [&] { std::remove(log.c_str()); };
  const double english = MedianPass("en", 15, nullptr);
  const double turkish = MedianPass("tr", 15, nullptr);
  MedianPass("en", 1, nullptr);  // English captions again before the missing passes
  const double growing = MedianPass("xx", 5, freshLog);
  const double full = MedianPass("xx", 15, nullptr);
  std::printf("captions in one pass (distinct)      %8zu\n", captions.size());
  std::printf("pass, English (peer)                 %8.2f ms\n", english);
  std::printf("pass, tr.json of %zu keys           %8.2f ms   %5.2fx English\n", pairs.size(), turkish,
              turkish / english);
  std::printf("pass, no file, missing.log growing   %8.2f ms   %5.2fx English\n", growing, growing / english);
  std::printf("pass, no file, missing.log full      %8.2f ms   %5.2fx English\n", full, full / english);

  // Linearity: extra labels with captions of their own on a listed window.
  std::vector<std::unique_ptr<QLabel>> extra;
  double perCaptionBase = growing / static_cast<double>(captions.size());
  for (const int added : {1000, 4000}) {
    while (static_cast<int>(extra.size()) < added)
      extra.push_back(std::make_unique<QLabel>(QString("Extra caption %1").arg(extra.size()), FMsg));
    const double ms = MedianPass("xx", 5, freshLog);
    const double perCaption = ms / static_cast<double>(captions.size() + extra.size());
    std::printf("growing log, +%4d captions          %8.2f ms   %6.1f us/caption (%.2fx the base)\n", added, ms,
                perCaption * 1000, perCaption / perCaptionBase);
  }
  extra.clear();
  return 0;
}
