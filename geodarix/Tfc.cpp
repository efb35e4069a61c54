#include "geodarix/Tfc.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfc::Tfc(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName("fc");
  setWindowTitle("Geodarix Clipboard");
  auto* layout = new QVBoxLayout(this);
  Edit1 = new QLineEdit(this);
  Edit2 = new QLineEdit(this);
  Edit3 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit2->setObjectName("Edit2");
  Edit3->setObjectName("Edit3");
  for (QLineEdit* edit : {Edit1, Edit2, Edit3}) {
    edit->setMinimumWidth(220);
    layout->addWidget(edit);
  }
  BitBtn1 = new QPushButton("Dismiss", this);
  BitBtn1->setObjectName("BitBtn1");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &Tfc::BitBtn1Click);
}

void Tfc::BitBtn1Click() { close(); }
