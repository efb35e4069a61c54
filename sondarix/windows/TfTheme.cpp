#include "sondarix/windows/TfTheme.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/widgets/Themes.h"
#include "platform/widgets/WindowShowing.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"

TfTheme* fTheme = nullptr;

TfTheme::TfTheme(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("fTheme");
  setWindowTitle("Theme Selection");
  setFont(QFont("Tahoma", 8));

  gThemeFrame = new QGroupBox("Select Theme", this);
  gThemeFrame->setObjectName("gThemeFrame");
  lInfo = new QLabel("Available themes: 0. Select to preview.", gThemeFrame);
  lInfo->setObjectName("lInfo");
  lbThemeList = new QListWidget(gThemeFrame);
  lbThemeList->setObjectName("lbThemeList");
  auto* frame = new QVBoxLayout(gThemeFrame);
  frame->addWidget(lInfo);
  frame->addWidget(lbThemeList, 1);

  bSaveExit = new QPushButton("Save && Exit", this);
  bSaveExit->setObjectName("bSaveExit");
  bCancel = new QPushButton("Cancel", this);
  bCancel->setObjectName("bCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(bSaveExit);
  buttons->addWidget(bCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gThemeFrame, 1);
  layout->addLayout(buttons);

  connect(lbThemeList, &QListWidget::itemClicked, this, &TfTheme::lbThemeListClick);
  connect(bSaveExit, &QPushButton::clicked, this, &TfTheme::bSaveExitClick);
  connect(bCancel, &QPushButton::clicked, this, &TfTheme::bCancelClick);
  resize(320, 612);
}

void TfTheme::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!IsShowing(event)) return;
  if (FNav) move(FNav->frameGeometry().center() - rect().center());
  FormShow();
}

void TfTheme::FormShow() {
  StyleAtShow = CurrentThemeName();
  lbThemeList->clear();
  const QStringList names = ThemeNames();
  lbThemeList->addItems(names);
  lInfo->setText(QString("Available themes: %1. Select to preview.").arg(names.size()));
  const int at = static_cast<int>(names.indexOf(StyleAtShow));
  if (!names.isEmpty()) lbThemeList->setCurrentRow(at >= 0 ? at : 0);
}

void TfTheme::SwitchTo(const QString& name) {
  try {
    ApplyTheme(name);
    if (FNav && FNav->fcad) {
      FNav->fcad->SetBackColor(CurrentThemePanelColor());
      FNav->fcad->repaint();
    }
  } catch (const std::exception&) {
    // The theme module has already shown why the theme could not be applied.
  }
}

void TfTheme::lbThemeListClick() {
  if (const QListWidgetItem* item = lbThemeList->currentItem()) SwitchTo(item->text());
}

void TfTheme::bSaveExitClick() {
  if (const QListWidgetItem* item = lbThemeList->currentItem())
    IniFile(Paths::IniPath()).WriteString("APPLICATION", "ThemeStyle", item->text().toStdString());
  close();
}

void TfTheme::bCancelClick() {
  // Without a theme applied before showing there is no named theme to return to.
  if (!StyleAtShow.isEmpty()) SwitchTo(StyleAtShow);
  close();
}
