#include "geodarix/TFormUnits.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "geodarix/TUpDown.h"

TFormUnits::TFormUnits(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("FormUnits");
  setWindowTitle("Units");
  auto* outer = new QVBoxLayout(this);
  auto* group = new QGroupBox("Precision", this);
  outer->addWidget(group);
  auto* grid = new QGridLayout(group);
  struct Row {
    QLineEdit*& edit;
    TUpDown*& upDown;
    const char* editName;
    const char* upDownName;
    const char* caption;
    const char* start;
  };
  Row rows[] = {{UDist, UpDown1, "UDist", "UpDown1", "Distance:", "3"},
                {UDeg, UpDown2, "UDeg", "UpDown2", "Degrees:", "8"},
                {UMin, UpDown3, "UMin", "UpDown3", "Minuts", "6"},
                {USec, UpDown4, "USec", "UpDown4", "Second", "4"}};
  int line = 0;
  for (Row& row : rows) {
    row.edit = new QLineEdit(row.start, group);
    row.edit->setObjectName(row.editName);
    row.edit->setFixedWidth(48);
    row.upDown = new TUpDown(row.edit, 0, 10, group);
    row.upDown->setObjectName(row.upDownName);
    grid->addWidget(new QLabel(row.caption, group), line, 0);
    grid->addWidget(row.edit, line, 1);
    grid->addWidget(row.upDown, line, 2);
    ++line;
  }
}
