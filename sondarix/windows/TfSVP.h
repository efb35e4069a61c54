#pragma once
// The sound-velocity profile window: a probe's raw file, the (depth, SV)
// pairs extracted from it, their mean per metre and the running-mean column
// that the main window reads for every echosounder depth while the switch
// "Use Sound Velocity Profile" is on. The four lists are kept as memo files
// beside the program and in the session's SVP folder.
//
// The source and extracted lists grow with the probe file (a million lines
// and more): each is held once, in a model its list view shows and the
// surveyor edits as a memo (a bad probe line struck out before extracting
// again), and the steps that read or make them run on a worker thread while
// a progress bar says what is being done; meanwhile the lists are not
// edited. The averaged list and the column have one line per metre: plain
// memos.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/BackgroundWork.h"
#include "sondarix/survey/SoundVelocityProfile.h"
#include "sondarix/survey/SvpLines.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class SvpLinesModel;
class SvpLinesView;
class TfSVPGraph;

class TfSVP : public QWidget {
  Q_OBJECT

 public:
  explicit TfSVP(QWidget* parent = nullptr);
  ~TfSVP() override;

  SvpLinesView* mRawSVData = nullptr;
  SvpLinesView* mRawSVExtracted = nullptr;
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
  QLabel* lProgress = nullptr;  // what the running step does
  QProgressBar* pbProgress = nullptr;
  SvpLinesModel* SourceLines = nullptr;     // shown by mRawSVData
  SvpLinesModel* ExtractedLines = nullptr;  // shown by mRawSVExtracted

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
  // One of the four lists by its name (kSvpMemoNames), and back.
  std::shared_ptr<const SvpLines> ListLines(const std::string& name) const;
  void SetListLines(const std::string& name, SvpLines lines);

  // A step is under way (its work on the worker thread, or its question to
  // the user): the step buttons are disabled until it ends.
  bool Busy() const { return stepRunning_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The maximum depth for a step; false after the range message.
  bool MaxDepthForStep(int& maxDepth, const std::vector<QPlainTextEdit*>& emptiedOnConversionError);
  // The long steps: `work` on the worker thread under the progress bar
  // captioned `what`, then `done` on the window thread.
  void StartStep(const QString& what, std::function<void(const SvpProgress&)> work,
                 std::function<void()> done);
  void EndStep();
  // A line of the source or extracted list still being edited counts as
  // typed for whatever reads the lists next.
  void FinishListEdits();
  // The source and extracted lists, which a step reads or replaces, take
  // edits only between steps.
  void SetListsEditable(bool editable);
  void ExtractFrom(std::shared_ptr<const SvpLines> source, size_t from, std::shared_ptr<SvpLines> extracted);

  // Made here only when the program did not make the graph editor at start-up.
  std::unique_ptr<TfSVPGraph> ownGraph_;
  bool stepRunning_ = false;
  bool saveCloseBeforeStep_ = false;
  // Last member: stopped and joined before anything its step could touch goes.
  std::unique_ptr<BackgroundWork> runner_;
};

extern TfSVP* fSVP;
