#include "platform/widgets/Dialogs.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QUrl>
#include <array>
#include <utility>
#include <vector>

namespace {

struct ButtonText {
  TMsgDlgBtn button;
  int result;
  const char* messageDlgCaption;  // captions of the class library's message dialog
  const char* messageBoxCaption;  // captions of the system message box
};

// In the order the class library lays the buttons out.
constexpr std::array<ButtonText, 7> kButtons = {{
    {mbYes, mrYes, "&Yes", "&Yes"},
    {mbNo, mrNo, "&No", "&No"},
    {mbOK, mrOk, "OK", "OK"},
    {mbCancel, mrCancel, "Cancel", "Cancel"},
    {mbAbort, mrAbort, "&Abort", "&Abort"},
    {mbRetry, mrRetry, "&Retry", "&Retry"},
    {mbIgnore, mrIgnore, "&Ignore", "&Ignore"},
}};

QString ApplicationTitle() {
  const QString title = QGuiApplication::applicationDisplayName();
  return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QWidget* ActiveWindow() { return QApplication::activeWindow(); }

// Builds and runs one message box; the default button is OK, else Yes, else
// the first one, and Escape gives EscapeResult().
int RunMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                  TMsgDlgButtons buttons, bool messageDlgCaptions) {
  if ((buttons & (mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore)) == 0) buttons = mbOK;
  QMessageBox box(icon, caption, text, QMessageBox::NoButton, ActiveWindow());
  std::vector<std::pair<QAbstractButton*, int>> results;
  QPushButton* defaultButton = nullptr;
  QPushButton* escapeButton = nullptr;
  const int escapeResult = EscapeResult(buttons);
  for (const auto& entry : kButtons) {
    if ((buttons & entry.button) == 0) continue;
    QPushButton* button = box.addButton(
        QString::fromUtf8(messageDlgCaptions ? entry.messageDlgCaption : entry.messageBoxCaption),
        QMessageBox::ActionRole);
    results.emplace_back(button, entry.result);
    if (!defaultButton || entry.button == mbOK || (entry.button == mbYes && !(buttons & mbOK)))
      defaultButton = button;
    if (entry.result == escapeResult) escapeButton = button;
  }
  box.setDefaultButton(defaultButton);
  if (escapeButton) box.setEscapeButton(escapeButton);
  box.exec();
  for (const auto& [button, result] : results) {
    if (box.clickedButton() == button) return result;
  }
  return escapeResult;
}

QString NormalisedSuffix(QString ext) {
  while (ext.startsWith('*') || ext.startsWith('.')) ext.remove(0, 1);
  return ext;
}

FileDialogResult RunFileDialog(QWidget* parent, const FileDialogOptions& options, bool save) {
  QFileDialog dialog(parent ? parent : ActiveWindow(), options.title, options.initialDir);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save || !options.fileMustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save && !options.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList filters = ConvertDialogFilter(options.filter).split(";;", Qt::SkipEmptyParts);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = options.filterIndex >= 1 && options.filterIndex <= filters.size() ? options.filterIndex : 1;
    dialog.selectNameFilter(filters[index - 1]);
  }
  dialog.setDefaultSuffix(NormalisedSuffix(options.defaultExt));
  if (!options.fileName.isEmpty()) dialog.selectFile(options.fileName);
  FileDialogResult result;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
  result.fileName = dialog.selectedFiles().constFirst();
  result.filterIndex = filters.isEmpty() ? 1 : static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (result.filterIndex < 1) result.filterIndex = 1;
  return result;
}

class QtDialogs : public DialogProvider {
 public:
  int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) override {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption = ApplicationTitle();
    switch (type) {
      case TMsgDlgType::mtWarning: icon = QMessageBox::Warning, caption = "Warning"; break;
      case TMsgDlgType::mtError: icon = QMessageBox::Critical, caption = "Error"; break;
      case TMsgDlgType::mtInformation: icon = QMessageBox::Information, caption = "Information"; break;
      case TMsgDlgType::mtConfirmation: icon = QMessageBox::Question, caption = "Confirm"; break;
      case TMsgDlgType::mtCustom: break;
    }
    return RunMessageBox(icon, caption, text, buttons, true);
  }

  int MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons) override {
    return RunMessageBox(QMessageBox::NoIcon, caption, text, buttons, false);
  }

  int QuestionBox(const QString& text, const QString& caption) override {
    return RunMessageBox(QMessageBox::Question, caption, text, mbYesNo, false);
  }

  void ShowMessage(const QString& text) override {
    RunMessageBox(QMessageBox::NoIcon, ApplicationTitle(), text, mbOK, true);
  }

  void ErrorBox(const QString& text, const QString& caption) override {
    RunMessageBox(QMessageBox::Critical, caption, text, mbOK, false);
  }

  FileDialogResult ExecuteOpenDialog(QWidget* parent, const FileDialogOptions& options) override {
    return RunFileDialog(parent, options, false);
  }

  FileDialogResult ExecuteSaveDialog(QWidget* parent, const FileDialogOptions& options) override {
    return RunFileDialog(parent, options, true);
  }

  QString OpenFileName(QWidget* parent, const QString& title, const QString& filter, const QString& initialDir,
                       const QString& defaultExt) override {
    return RunFileDialog(parent, DialogOptions(title, filter, initialDir, defaultExt), false).fileName;
  }

  QString SaveFileName(QWidget* parent, const QString& title, const QString& filter, const QString& initialDir,
                       const QString& defaultExt, const QString& fileName) override {
    return RunFileDialog(parent, DialogOptions(title, filter, initialDir, defaultExt, fileName), true).fileName;
  }

  QString SelectDirectory(QWidget* parent, const QString& title, const QString& initialDir) override {
    return QFileDialog::getExistingDirectory(parent ? parent : ActiveWindow(), title, initialDir);
  }

  bool OpenUrl(const QString& urlOrPath) override {
    const QUrl url(urlOrPath, QUrl::StrictMode);
    const bool hasScheme = url.isValid() && url.scheme().size() > 1;  // "c:" is a drive, not a scheme
    return QDesktopServices::openUrl(hasScheme ? url : QUrl::fromLocalFile(urlOrPath));
  }

  bool StartProgram(const QString& program, const QStringList& arguments) override {
    return QProcess::startDetached(program, arguments);
  }

  bool SystemTrayAvailable() override { return QSystemTrayIcon::isSystemTrayAvailable(); }
};

}  // namespace

bool DialogProvider::ShowInFileManager(const QString& filePath) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toString()} << QString();
    if (bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage) return true;
  }
  return OpenUrl(QFileInfo(filePath).absolutePath());
}

namespace {

std::shared_ptr<DialogProvider>& Provider() {
  static std::shared_ptr<DialogProvider> provider = std::make_shared<QtDialogs>();
  return provider;
}

}  // namespace

int EscapeResult(TMsgDlgButtons buttons) {
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbNo) return mrNo;
  return mrOk;
}

FileDialogOptions DialogOptions(const QString& title, const QString& filter, const QString& initialDir,
                                const QString& defaultExt, const QString& fileName) {
  FileDialogOptions options;
  options.title = title;
  options.filter = filter;
  options.initialDir = initialDir;
  options.defaultExt = defaultExt;
  options.fileName = fileName;
  return options;
}

FileDialogResult DialogProvider::ExecuteOpenDialog(QWidget* parent, const FileDialogOptions& options) {
  const QString name = OpenFileName(parent, options.title, options.filter, options.initialDir, options.defaultExt);
  return {name, name.isEmpty() ? 0 : options.filterIndex};
}

FileDialogResult DialogProvider::ExecuteSaveDialog(QWidget* parent, const FileDialogOptions& options) {
  const QString name = SaveFileName(parent, options.title, options.filter, options.initialDir,
                                    options.defaultExt, options.fileName);
  return {name, name.isEmpty() ? 0 : options.filterIndex};
}

DialogProvider& Dialogs() { return *Provider(); }

void SetDialogProvider(std::shared_ptr<DialogProvider> provider) {
  Provider() = provider ? std::move(provider) : std::make_shared<QtDialogs>();
}

QString ConvertDialogFilter(const QString& filter) {
  if (filter.isEmpty()) return {};
  const QStringList parts = filter.split('|');
  QStringList converted;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString name = parts[i].trimmed();
    QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
    if (name.isEmpty() && patterns.isEmpty()) continue;  // a trailing '|'
    patterns = patterns.split(';', Qt::SkipEmptyParts).join(' ');
    if (patterns.isEmpty()) patterns = "*";
    const QString suffix = "(" + patterns + ")";
    // A name that already shows its patterns, "Text (*.txt)", is not given them twice.
    if (name.endsWith(suffix)) {
      converted << name;
    } else {
      converted << (name.isEmpty() ? suffix : name + " " + suffix);
    }
  }
  return converted.join(";;");
}
