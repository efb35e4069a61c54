#pragma once
// The one seam through which the programs ask the user something or hand
// something to the desktop: message boxes, file dialogs, opening URLs and
// files, starting programs and the tray. Tests install ScriptedDialogs
// (platform/widgets/ScriptedDialogs.h) so nothing ever blocks.
#include <QString>
#include <QStringList>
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
constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                    mrIgnore = 5, mrYes = 6, mrNo = 7 };

// What a message box answers when it is closed without a button (Escape or
// the window's close box): Cancel, else No, else OK.
int EscapeResult(TMsgDlgButtons buttons);

// An open or save dialog as the class library's dialog components describe it.
struct FileDialogOptions {
  QString title;
  QString filter;        // "Name|*.ext|Name2|*.ext2;*.ext3"
  int filterIndex = 1;   // 1-based, as the class library counts
  QString initialDir;
  QString defaultExt;    // added when the typed name has none; "txt", ".txt" or "*.txt"
  QString fileName;      // proposed name
  bool overwritePrompt = true;  // save dialog: ask before replacing a file
  bool fileMustExist = true;    // open dialog: the chosen file must exist
};

// The options of an open or save dialog with these texts, the rest as defaulted above.
FileDialogOptions DialogOptions(const QString& title, const QString& filter, const QString& initialDir,
                                const QString& defaultExt, const QString& fileName = {});

struct FileDialogResult {
  QString fileName;     // empty = cancelled
  int filterIndex = 0;  // 1-based index of the filter in use when the dialog closed
  bool Accepted() const { return !fileName.isEmpty(); }
};

class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  virtual int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
  // Application.MessageBox-style: caption and text, returns a TModalResult.
  virtual int MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons) = 0;
  virtual void ShowMessage(const QString& text) = 0;
  // The application's error dialog: a stop icon and an OK button. By default a message box.
  virtual void ErrorBox(const QString& text, const QString& caption) { MessageBox(text, caption, mbOK); }
  // filter in the class library's form "Name|*.ext|Name2|*.ext2"; empty result = cancelled.
  virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                               const QString& initialDir, const QString& defaultExt) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                               const QString& initialDir, const QString& defaultExt,
                               const QString& fileName) = 0;
  // The full dialogs, for callers that need the chosen filter or more options.
  // By default they run OpenFileName/SaveFileName and report the requested filter.
  virtual FileDialogResult ExecuteOpenDialog(QWidget* parent, const FileDialogOptions& options);
  virtual FileDialogResult ExecuteSaveDialog(QWidget* parent, const FileDialogOptions& options);
  virtual QString SelectDirectory(QWidget* parent, const QString& title, const QString& initialDir) = 0;
  // A URL with a scheme ("https://...", "mailto:...") or a local file or folder.
  virtual bool OpenUrl(const QString& urlOrPath) = 0;
  virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
  // False where no system tray exists (also offscreen); callers then keep their window shown.
  virtual bool SystemTrayAvailable() { return false; }
};

// The process-wide provider (real Qt dialogs unless a test installed another).
DialogProvider& Dialogs();
void SetDialogProvider(std::shared_ptr<DialogProvider> provider);  // nullptr restores Qt dialogs

// "Name|*.ext|Name2|*.ext2;*.ext3" -> "Name (*.ext);;Name2 (*.ext2 *.ext3)".
QString ConvertDialogFilter(const QString& filter);

// Shortcuts used throughout the windows.
inline void ShowMessage(const QString& text) { Dialogs().ShowMessage(text); }
inline int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return Dialogs().MessageDlg(text, type, buttons);
}

// Shows a file just written in the desktop's file manager (its folder opened
// through OpenUrl); the result is not looked at.
void ShowFileInFileManager(const QString& filePath);
