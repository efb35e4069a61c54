#include "geodarix/TfTMParameters.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TfTMParameters::TfTMParameters(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("fTMParameters");
  setWindowTitle("TM Parameters");
  QFont segoe("Segoe UI", 9);
  setFont(segoe);
  resize(250, 180);
  auto* layout = new QFormLayout(this);
  struct Row {
    QLabel*& label;
    QLineEdit*& edit;
    const char* labelName;
    const char* editName;
    const char* caption;
    const char* start;
  };
  Row rows[] = {{Label58, CM, "Label58", "CM", "Central Meridian:", "51"},
                {Label59, RL, "Label59", "RL", "Reference Latitude:", "0"},
                {Label60, SF, "Label60", "SF", "Scale Factor:", "1"},
                {Label61, FE, "Label61", "FE", "False Easting:", "9500000"},
                {Label62, FN, "Label62", "FN", "False Northing:", "0"}};
  for (Row& row : rows) {
    row.label = new QLabel(row.caption, this);
    row.label->setObjectName(row.labelName);
    row.edit = new QLineEdit(row.start, this);
    row.edit->setObjectName(row.editName);
    row.edit->setProperty("fieldCaption", QString(row.caption).chopped(1));
    layout->addRow(row.label, row.edit);
  }
}
