#pragma once
// The theme window: a click on a theme name previews it on the whole program
// and the map's background; "Save && Exit" stores the name for the next start
// ([APPLICATION] ThemeStyle), "Cancel" returns to the theme active at showing.
#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class TfTheme : public QWidget {
  Q_OBJECT

 public:
  explicit TfTheme(QWidget* parent = nullptr);

  QGroupBox* gThemeFrame = nullptr;
  QLabel* lInfo = nullptr;
  QListWidget* lbThemeList = nullptr;
  QPushButton* bSaveExit = nullptr;
  QPushButton* bCancel = nullptr;

  void FormShow();
  void lbThemeListClick();
  void bSaveExitClick();
  void bCancelClick();

  // The theme active when the window was last shown.
  QString StyleAtShow;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Applies the theme and gives the map the theme's panel colour; whatever
  // fails on the way leaves the window usable.
  static void SwitchTo(const QString& name);
};

extern TfTheme* fTheme;
