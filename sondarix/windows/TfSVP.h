#pragma once
// The sound-velocity profile window: a probe's raw file, the (depth, SV)
// pairs extracted from it, their mean per metre and the running-mean column
// that the main window reads for every echosounder depth while the switch
// "Use Sound Velocity Profile" is on. The four lists are kept as memo files
// beside the program and in the session's SVP folder.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TfSVPGraph;

class TfSVP : public QWidget {
  Q_OBJECT

 public:
  explicit TfSVP(QWidget* parent = nullptr);
  ~TfSVP() override;

  QPlainTextEdit* mRawSVData = nullptr;
  QPlainTextEdit* mRawSVExtracted = nullptr;
  QPlainTextEdit* mSortedAveragedSV = nullptr;
  QPlainTextEdit* mSVPColumn = nullptr;
  QLineEdit* eSearchString = nullptr;
  QLineEdit* eMaxDepth = nullptr;
  QRadioButton* rSVFirst = nullptr;
  QRadioButton* rDFirst = nullptr;
  QCheckBox* cUseSVP = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "SVP": load a raw file
  QPushButton* bGraph = nullptr;
  QPushButton* bRawToSVV = nullptr;
  QPushButton* bSVVtoAveragedSV = nullptr;
  QPushButton* bAveragedSVtoSVP = nullptr;
  QPushButton* bSaveClose = nullptr;
  QMenu* mDefault = nullptr;
  QAction* Defaults1 = nullptr;
  QAction* AutoDedetct1 = nullptr;

  void FormCreate();
  void FormShow();
  // Stores the switch, the template, the maximum depth and the radio choice
  // in [SVP]; also run by the main window's close, so a switch turned on is
  // not lost when the program ends with this window open.
  void FormCloseQuery();
  void BitBtn1Click();
  void bRawToSVVClick();
  void bSVVtoAveragedSVClick();
  void bAveragedSVtoSVPClick();
  void cUseSVPClick();
  void BitBtn2Click();
  void bGraphClick();
  void Defaults1Click();
  void AutoDedetct1Click();
  void eSearchStringDblClick();

  // The dated copies of the four lists for `date` in the session's SVP
  // folder (also written by the main window's layout save). Stops at the
  // first list that cannot be written and returns its path; empty when all
  // four were written.
  std::string SaveDatedCopies(const std::string& date);

  // A memo's lines as 8-bit text, and back; an empty memo has no lines.
  static std::vector<std::string> MemoLines(const QPlainTextEdit* memo);
  static void SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The maximum depth for a step; false after the range message.
  bool MaxDepthForStep(int& maxDepth, const std::vector<QPlainTextEdit*>& emptiedOnConversionError);
  // Made here only when the program did not make the graph editor at start-up.
  std::unique_ptr<TfSVPGraph> ownGraph_;
};

extern TfSVP* fSVP;
