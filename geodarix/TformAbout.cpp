#include "geodarix/TformAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "geodarix/CaptionTable.h"
#include "geodarix/Globals.h"
#include "geodarix/TClickableLabel.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/VersionText.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ReadableColors.h"

TformAbout::TformAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("formAbout");
  setWindowTitle("About Geodarix");
  resize(305, 344);
  auto* layout = new QVBoxLayout(this);
  auto* namePanel = new QWidget(this);
  SetPanelColor(namePanel, Qt::white);
  auto* nameLayout = new QVBoxLayout(namePanel);
  SoftName = new TClickableLabel(namePanel);
  SoftName->setObjectName("SoftName");
  SoftName->setText("Geodarix");
  SoftName->setAlignment(Qt::AlignCenter);
  QFont large = SoftName->font();
  large.setPointSize(28);
  large.setWeight(QFont::Light);
  large.setUnderline(false);
  SoftName->setFont(large);
  SetCaptionColor(SoftName, QColor(0, 0, 128));
  Version = new QLabel("Version 3.0.3", namePanel);
  Version->setObjectName("Version");
  Version->setAlignment(Qt::AlignCenter);
  SetCaptionColor(Version, Qt::gray);
  nameLayout->addStretch();
  nameLayout->addWidget(SoftName);
  nameLayout->addWidget(Version);
  nameLayout->addStretch();
  layout->addWidget(namePanel, 1);
  WebAddress = new TClickableLabel(this);
  WebAddress->setObjectName("WebAddress");
  WebAddress->setText(kMakerWebAddress);
  WebAddress->setAlignment(Qt::AlignCenter);
  layout->addWidget(WebAddress);
  BitBtn1 = new QPushButton("Close", this);
  BitBtn1->setObjectName("BitBtn1");
  layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(SoftName, &TClickableLabel::Click, this, &TformAbout::SoftNameClick);
  connect(WebAddress, &TClickableLabel::Click, this, &TformAbout::SoftNameClick);
  FormCreate();
}

void TformAbout::FormCreate() {
  Version->setText(QString::fromStdString(VersionText()));
  if (GeoForm != nullptr) GeoForm->setWindowTitle(SoftName->text() + " " + Version->text());
}

void TformAbout::SoftNameClick() { Dialogs().OpenUrl(kMakerWebAddress); }

void TranslateAboutCaptions(TformAbout* about) {
  if (about == nullptr) return;
  about->setWindowTitle(TranslateCaption("About Geodarix"));
  about->SoftName->setText(TranslateCaption("Geodarix"));
  about->BitBtn1->setText(TranslateCaption("Close"));
}
