#pragma once
// The About window: program name, version and the maker's web page. Its
// creation gives the main window its first caption.
#include <QDialog>

class QLabel;
class QPushButton;
class TClickableLabel;

inline constexpr const char* kMakerWebAddress = "https://www.geodarix.example";

class TformAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TformAbout(QWidget* parent = nullptr);
  void FormCreate();
  void SoftNameClick();

  TClickableLabel* SoftName;
  QLabel* Version;
  TClickableLabel* WebAddress;
  QPushButton* BitBtn1;
};

// Sets the About window's captions through the caption table.
void TranslateAboutCaptions(TformAbout* about);
