#include <QMainWindow>
#include <clocale>
#include <exception>

#include "geodarix/GeodarixWindows.h"
#include "geodarix/TGeoForm.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProgramSignals.h"
#include "platform/widgets/ErrorBridge.h"
#include "platform/widgets/Themes.h"

int main(int argc, char** argv) {
  HandleProgramSignals();
  VxApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Geodarix");
  try {
    Paths::Init(QCoreApplication::applicationFilePath().toStdString(), "GEODARIX_PROGRAM_DIR");
    const std::string style = IniFile(Paths::IniPath()).ReadString("Theme", "StyleName", "");
    if (!style.empty()) ApplyTheme(QString::fromStdString(style));
    GeodarixWindows windows;
    windows.MainWindow().showMaximized();
    return app.exec();
  } catch (const std::exception& error) {
    VxApplication::ShowException(error);
    return 1;
  }
}
