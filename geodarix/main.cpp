#include <QMainWindow>
#include <clocale>

#include "platform/widgets/ErrorBridge.h"

int main(int argc, char** argv) {
  VxApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  QMainWindow window;
  window.setWindowTitle("Geodarix Version 3.0.3");
  window.show();
  return app.exec();
}
