#pragma once
// The one seam through which the programs ask the user something or hand
// something to the desktop: message boxes, file dialogs, opening URLs and
// files. Tests install a scripted implementation so nothing ever blocks.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

// The class library's message box types, button sets and results.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned {
  mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3,
  mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                    mrIgnore = 5, mrYes = 6, mrNo = 7 };

class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  virtual int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
  // Application.MessageBox-style: caption and text, returns a TModalResult.
  virtual int MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons) = 0;
  virtual void ShowMessage(const QString& text) = 0;
  // filter in the class library's form "Name|*.ext|Name2|*.ext2"; empty result = cancelled.
  virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                               const QString& initialDir, const QString& defaultExt) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                               const QString& initialDir, const QString& defaultExt,
                               const QString& fileName) = 0;
  virtual QString SelectDirectory(QWidget* parent, const QString& title, const QString& initialDir) = 0;
  virtual bool OpenUrl(const QString& urlOrPath) = 0;
  virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
};

// The process-wide provider (real Qt dialogs unless a test installed another).
DialogProvider& Dialogs();
void SetDialogProvider(std::shared_ptr<DialogProvider> provider);  // nullptr restores Qt dialogs

// "Name|*.ext|Name2|*.ext2" -> "Name (*.ext);;Name2 (*.ext2)".
QString ConvertDialogFilter(const QString& filter);

// Shortcuts used throughout the windows.
inline void ShowMessage(const QString& text) { Dialogs().ShowMessage(text); }
inline int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return Dialogs().MessageDlg(text, type, buttons);
}
