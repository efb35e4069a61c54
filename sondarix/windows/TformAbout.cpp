#include "sondarix/windows/TformAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TformAbout* formAbout = nullptr;

TformAbout::TformAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("formAbout");
  setWindowTitle("About Sondarix");
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  SoftName = new QLabel("Sondarix", this);
  SoftName->setObjectName("SoftName");
  QFont nameFont("Arial");
  nameFont.setPixelSize(19);
  nameFont.setBold(true);
  SoftName->setFont(nameFont);
  Version = new QLabel("Version 6.8.3", this);
  Version->setObjectName("Version");
  auto* maker = new QLabel("Single-beam survey acquisition and real-time navigation", this);
  auto* web = new QLabel("Hydrographic survey suite", this);
  BitBtn2 = new QPushButton("OK", this);
  BitBtn2->setObjectName("BitBtn2");
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SoftName);
  layout->addWidget(Version);
  layout->addSpacing(8);
  layout->addWidget(maker);
  layout->addWidget(web);
  layout->addWidget(BitBtn2, 0, Qt::AlignRight);
}
