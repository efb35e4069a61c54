// Sondarix: survey acquisition and real-time navigation.
#include <QApplication>
#include <clocale>
#include <memory>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProgramSignals.h"
#include "platform/widgets/ErrorBridge.h"
#include "platform/widgets/Themes.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/StartupSettings.h"
#include "sondarix/TFNav.h"

int main(int argc, char** argv) {
  HandleProgramSignals();
  Paths::Init(argc > 0 ? argv[0] : "sondarix", "SONDARIX_PROGRAM_DIR");
  InitSessionPaths();
  const std::string style = ReadStartupSettings(IniFile(Paths::IniPath()));

  VxApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  // The main window's close ends the program (below), whatever other windows are open.
  QApplication::setQuitOnLastWindowClosed(false);
  try {
    if (StyleNeedsApplying(style)) ApplyTheme(QString::fromStdString(style));
    QApplication::setApplicationName("Sondarix");
    const ProgramWindows windows;
    QObject::connect(FNav, &TFNav::Closed, &app, &QApplication::quit);
    FNav->show();
    QApplication::exec();
  } catch (const std::exception& error) {
    VxApplication::ShowException(error);
  } catch (...) {
    VxApplication::ShowException(std::runtime_error(""));
  }
  return 0;
}
