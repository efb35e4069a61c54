#include "platform/widgets/ScriptedDialogs.h"

#include <algorithm>

int ScriptedDialogs::Count(DialogCall::Kind kind) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                        [kind](const DialogCall& call) { return call.kind == kind; }));
}

int ScriptedDialogs::MessageCount() const {
  return Count(DialogCall::kMessageDlg) + Count(DialogCall::kMessageBox) +
         Count(DialogCall::kShowMessage) + Count(DialogCall::kErrorBox);
}

void ScriptedDialogs::Clear() {
  calls_.clear();
  answers_.clear();
  files_.clear();
}

int ScriptedDialogs::NextAnswer(TMsgDlgButtons buttons) {
  if (answers_.empty()) return EscapeResult(buttons);
  const int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

FileDialogResult ScriptedDialogs::NextFile() {
  if (files_.empty()) return {};
  FileDialogResult result = files_.front();
  files_.pop_front();
  return result;
}

int ScriptedDialogs::MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  DialogCall call{DialogCall::kMessageDlg, text, {}};
  call.type = type;
  call.buttons = buttons;
  calls_.push_back(call);
  return NextAnswer(buttons);
}

int ScriptedDialogs::MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons) {
  DialogCall call{DialogCall::kMessageBox, text, caption};
  call.buttons = buttons;
  calls_.push_back(call);
  return NextAnswer(buttons);
}

void ScriptedDialogs::ShowMessage(const QString& text) {
  DialogCall call{DialogCall::kShowMessage, text, {}};
  call.buttons = mbOK;
  calls_.push_back(call);
}

void ScriptedDialogs::ErrorBox(const QString& text, const QString& caption) {
  DialogCall call{DialogCall::kErrorBox, text, caption};
  call.type = TMsgDlgType::mtError;
  call.buttons = mbOK;
  calls_.push_back(call);
}

QString ScriptedDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& initialDir, const QString& defaultExt) {
  return ExecuteOpenDialog(parent, DialogOptions(title, filter, initialDir, defaultExt)).fileName;
}

QString ScriptedDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& initialDir, const QString& defaultExt,
                                      const QString& fileName) {
  return ExecuteSaveDialog(parent, DialogOptions(title, filter, initialDir, defaultExt, fileName)).fileName;
}

FileDialogResult ScriptedDialogs::ExecuteOpenDialog(QWidget*, const FileDialogOptions& options) {
  DialogCall call{DialogCall::kOpenDialog, {}, options.title};
  call.file = options;
  calls_.push_back(call);
  return NextFile();
}

FileDialogResult ScriptedDialogs::ExecuteSaveDialog(QWidget*, const FileDialogOptions& options) {
  DialogCall call{DialogCall::kSaveDialog, {}, options.title};
  call.file = options;
  calls_.push_back(call);
  return NextFile();
}

QString ScriptedDialogs::SelectDirectory(QWidget*, const QString& title, const QString& initialDir) {
  DialogCall call{DialogCall::kSelectDirectory, initialDir, title};
  calls_.push_back(call);
  return NextFile().fileName;
}

bool ScriptedDialogs::OpenUrl(const QString& urlOrPath) {
  calls_.push_back(DialogCall{DialogCall::kOpenUrl, urlOrPath, {}});
  return openUrlResult;
}

bool ScriptedDialogs::StartProgram(const QString& program, const QStringList& arguments) {
  DialogCall call{DialogCall::kStartProgram, program, {}};
  call.arguments = arguments;
  calls_.push_back(call);
  return startProgramResult;
}

bool ScriptedDialogs::ShowInFileManager(const QString& filePath) {
  calls_.push_back(DialogCall{DialogCall::kShowInFileManager, filePath, {}});
  return true;
}

ScopedScriptedDialogs::ScopedScriptedDialogs() : dialogs_(std::make_shared<ScriptedDialogs>()) {
  SetDialogProvider(dialogs_);
}

ScopedScriptedDialogs::~ScopedScriptedDialogs() { SetDialogProvider(nullptr); }
