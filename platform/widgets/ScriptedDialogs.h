#pragma once
// A DialogProvider for tests: records every call and answers from queues, so
// a test states what the user would click and checks what was asked.
#include <deque>
#include <utility>
#include <vector>

#include "platform/widgets/Dialogs.h"

struct DialogCall {
  enum Kind { kMessageDlg, kMessageBox, kShowMessage, kErrorBox, kOpenDialog, kSaveDialog,
              kSelectDirectory, kOpenUrl, kStartProgram, kShowInFileManager };
  DialogCall(Kind kind_, QString text_ = {}, QString caption_ = {})
      : kind(kind_), text(std::move(text_)), caption(std::move(caption_)) {}
  Kind kind;
  QString text;        // message text, URL or program
  QString caption;     // message box caption or dialog title
  TMsgDlgType type = TMsgDlgType::mtCustom;
  TMsgDlgButtons buttons = 0;
  FileDialogOptions file;   // open and save dialogs
  QStringList arguments;    // StartProgram
};

class ScriptedDialogs : public DialogProvider {
 public:
  // Answers for MessageDlg and MessageBox, used in order. With none queued a
  // box answers as if closed with Escape (EscapeResult).
  void QueueAnswer(int modalResult) { answers_.push_back(modalResult); }
  // Answers for the open, save and folder dialogs, used in order; an empty
  // name, or none queued, is a cancelled dialog.
  void QueueFile(const QString& fileName, int filterIndex = 1) { files_.push_back({fileName, filterIndex}); }

  bool openUrlResult = true;
  bool startProgramResult = true;
  bool trayAvailable = false;

  const std::vector<DialogCall>& Calls() const { return calls_; }
  int Count(DialogCall::Kind kind) const;
  // Every box shown to the user: message dialogs, message boxes, messages and errors.
  int MessageCount() const;
  void Clear();

  int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) override;
  int MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons) override;
  void ShowMessage(const QString& text) override;
  void ErrorBox(const QString& text, const QString& caption) override;
  // The short forms are recorded as the full dialogs they stand for.
  QString OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                       const QString& initialDir, const QString& defaultExt) override;
  QString SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                       const QString& initialDir, const QString& defaultExt,
                       const QString& fileName) override;
  FileDialogResult ExecuteOpenDialog(QWidget* parent, const FileDialogOptions& options) override;
  FileDialogResult ExecuteSaveDialog(QWidget* parent, const FileDialogOptions& options) override;
  QString SelectDirectory(QWidget* parent, const QString& title, const QString& initialDir) override;
  bool OpenUrl(const QString& urlOrPath) override;
  bool StartProgram(const QString& program, const QStringList& arguments) override;
  bool ShowInFileManager(const QString& filePath) override;
  bool SystemTrayAvailable() override { return trayAvailable; }

 private:
  int NextAnswer(TMsgDlgButtons buttons);
  FileDialogResult NextFile();

  std::vector<DialogCall> calls_;
  std::deque<int> answers_;
  std::deque<FileDialogResult> files_;
};

// Installs a ScriptedDialogs as the process-wide provider for its lifetime.
class ScopedScriptedDialogs {
 public:
  ScopedScriptedDialogs();
  ~ScopedScriptedDialogs();
  ScopedScriptedDialogs(const ScopedScriptedDialogs&) = delete;
  ScopedScriptedDialogs& operator=(const ScopedScriptedDialogs&) = delete;
  ScriptedDialogs& operator*() const { return *dialogs_; }
  ScriptedDialogs* operator->() const { return dialogs_.get(); }

 private:
  std::shared_ptr<ScriptedDialogs> dialogs_;
};
