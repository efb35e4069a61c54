#include "sondarix/FormPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

int WindowStateNumber(const QWidget* form) {
  if (form->isMaximized()) return 2;
  if (form->isMinimized()) return 1;
  return 0;
}

QSize PrimaryScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->size() : QSize(0, 0);
}

}  // namespace

void SaveFormPosition(QWidget* form) {
  IniFile ini(Paths::IniPath());
  const std::string section = form->objectName().toStdString();
  const QRect frame = form->geometry();
  ini.WriteInteger(section, "WindowState", WindowStateNumber(form));
  ini.WriteInteger(section, "Left", frame.left());
  ini.WriteInteger(section, "Top", frame.top());
  ini.WriteInteger(section, "Width", frame.width());
  ini.WriteInteger(section, "Height", frame.height());
}

void RestoreFormPosition(QWidget* form, uint8_t withSize) {
  const IniFile ini(Paths::IniPath());
  const std::string section = form->objectName().toStdString();
  if (ini.ReadInteger(section, "WindowState", 0) == 2) {
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    return;
  }
  int left = ini.ReadInteger(section, "Left", 0);
  int top = ini.ReadInteger(section, "Top", 0);
  if (withSize == 1) {
    const int width = ini.ReadInteger(section, "Width", form->width());
    const int height = ini.ReadInteger(section, "Height", form->height());
    form->resize(width, height);
  }
  const QSize screen = PrimaryScreenSize();
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (left >= screen.width()) left = 0;
  if (top >= screen.height()) top = 0;
  form->move(left, top);
}
