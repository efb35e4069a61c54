// The dialog seam: filter conversion, the scripted double, and the real Qt
// dialogs answered by a timer so nothing blocks.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ScriptedDialogs.h"

namespace {

TEST(DialogFilter, ClassLibraryFiltersBecomeQtFilters) {
  const struct {
    const char* filter;
    const char* qt;
  } cases[] = {
      {"", ""},
      {"Text files [*.txt]|*.txt|All files [*.*]|*.*", "Text files [*.txt] (*.txt);;All files [*.*] (*.*)"},
      {"KML/KMZ Files [*.kml;*.kmz]|*.kml;*.kmz|XYZ Files [*.xyz;*.txt;*.csv]|*.xyz;*.txt;*.csv",
       "KML/KMZ Files [*.kml;*.kmz] (*.kml *.kmz);;XYZ Files [*.xyz;*.txt;*.csv] (*.xyz *.txt *.csv)"},
      {"Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT", "Rich Text Files (*.RTF);;Text Files (*.TXT)"},
      {"Datum|*.datum|", "Datum (*.datum)"},
      {"No pattern", "No pattern (*)"},
      {"|*.dxf", "(*.dxf)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertDialogFilter(c.filter).toStdString(), c.qt) << c.filter;
}

TEST(DialogAnswers, ClosingABoxWithoutAButtonAnswersCancelElseNoElseOk) {
  EXPECT_EQ(EscapeResult(mbYesNoCancel), mrCancel);
  EXPECT_EQ(EscapeResult(mbOKCancel), mrCancel);
  EXPECT_EQ(EscapeResult(mbYesNo), mrNo);
  EXPECT_EQ(EscapeResult(mbOK), mrOk);
  EXPECT_EQ(EscapeResult(mbAbortRetryIgnore), mrOk);
}

TEST(ScriptedDialogs, RecordsCallsAndAnswersFromTheQueues) {
  ScopedScriptedDialogs dialogs;
  dialogs->QueueAnswer(mrYes);
  dialogs->QueueFile("/tmp/a.txt", 2);
  EXPECT_EQ(MessageDlg("Delete all?", TMsgDlgType::mtWarning, mbYesNo), mrYes);
  EXPECT_EQ(MessageDlg("Again?", TMsgDlgType::mtWarning, mbYesNo), mrNo);  // nothing queued: Escape
  ShowMessage("Done");
  FileDialogOptions options;
  options.title = "SAVE AS ASCII FILE";
  options.filter = "Tab|*.txt|Comma|*.csv";
  const FileDialogResult saved = Dialogs().ExecuteSaveDialog(nullptr, options);
  EXPECT_EQ(saved.fileName, "/tmp/a.txt");
  EXPECT_EQ(saved.filterIndex, 2);
  EXPECT_EQ(Dialogs().OpenFileName(nullptr, "OPEN ASCII FILE", "Text files [*.txt]|*.txt", "/data", "*.txt"),
            "");  // nothing queued: cancelled
  EXPECT_TRUE(Dialogs().StartProgram("explorer.exe", {"/select,", "\"/tmp/a.kml\""}));
  EXPECT_FALSE(Dialogs().SystemTrayAvailable());

  const auto& calls = dialogs->Calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].kind, DialogCall::kMessageDlg);
  EXPECT_EQ(calls[0].text, "Delete all?");
  EXPECT_EQ(calls[0].type, TMsgDlgType::mtWarning);
  EXPECT_EQ(calls[0].buttons, mbYesNo);
  EXPECT_EQ(calls[2].kind, DialogCall::kShowMessage);
  EXPECT_EQ(calls[3].kind, DialogCall::kSaveDialog);
  EXPECT_EQ(calls[3].caption, "SAVE AS ASCII FILE");
  EXPECT_EQ(calls[4].kind, DialogCall::kOpenDialog);
  EXPECT_EQ(calls[4].file.filter, "Text files [*.txt]|*.txt");
  EXPECT_EQ(calls[4].file.initialDir, "/data");
  EXPECT_EQ(calls[4].file.defaultExt, "*.txt");
  EXPECT_EQ(calls[5].arguments, (QStringList{"/select,", "\"/tmp/a.kml\""}));
  EXPECT_EQ(dialogs->MessageCount(), 3);
}

// A provider that implements only the short file-dialog forms.
class ShortFormDialogs : public DialogProvider {
 public:
  QString answer;
  QStringList shown;
  int MessageDlg(const QString&, TMsgDlgType, TMsgDlgButtons) override { return mrOk; }
  int MessageBox(const QString& text, const QString&, TMsgDlgButtons) override {
    shown << text;
    return mrOk;
  }
  void ShowMessage(const QString&) override {}
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
    return answer;
  }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&,
                       const QString&) override {
    return answer;
  }
  QString SelectDirectory(QWidget*, const QString&, const QString&) override { return {}; }
  bool OpenUrl(const QString&) override { return true; }
  bool StartProgram(const QString&, const QStringList&) override { return true; }
};

TEST(DialogProviderDefaults, FullDialogsFallBackToTheShortFormsAndErrorsToAMessageBox) {
  ShortFormDialogs dialogs;
  FileDialogOptions options;
  options.filterIndex = 3;
  dialogs.answer = "/tmp/x.txt";
  EXPECT_EQ(dialogs.ExecuteSaveDialog(nullptr, options).fileName, "/tmp/x.txt");
  EXPECT_EQ(dialogs.ExecuteSaveDialog(nullptr, options).filterIndex, 3);
  dialogs.answer.clear();
  EXPECT_FALSE(dialogs.ExecuteOpenDialog(nullptr, options).Accepted());
  dialogs.ErrorBox("Failed.", "Geodarix");
  EXPECT_EQ(dialogs.shown, QStringList{"Failed."});
  EXPECT_FALSE(dialogs.SystemTrayAvailable());
}

// Runs `action` on the first modal window that appears, then makes sure it closes.
void WhenModalShows(std::function<void(QWidget*)> action) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    poll->stop();
    poll->deleteLater();
    action(modal);
    if (modal->isVisible()) modal->close();
  });
  poll->start(10);
}

QStringList ButtonTexts(QMessageBox* box) {
  QStringList texts;
  for (QAbstractButton* button : box->buttons()) texts << button->text();
  return texts;
}

QAbstractButton* ButtonNamed(QMessageBox* box, const QString& text) {
  for (QAbstractButton* button : box->buttons())
    if (button->text() == text) return button;
  return nullptr;
}

TEST(QtDialogs, MessageDlgShowsTheClassLibraryCaptionsAndButtonsAndReturnsTheClickedResult) {
  SetDialogProvider(nullptr);
  const struct {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    const char* click;  // nullptr: close with Escape
    const char* caption;
    QStringList texts;
    int result;
  } cases[] = {
      {TMsgDlgType::mtWarning, mbYesNo, "&No", "Warning", {"&Yes", "&No"}, mrNo},
      {TMsgDlgType::mtWarning, mbYesNo, "&Yes", "Warning", {"&Yes", "&No"}, mrYes},
      {TMsgDlgType::mtConfirmation, mbYesNoCancel, nullptr, "Confirm", {"&Yes", "&No", "Cancel"}, mrCancel},
      {TMsgDlgType::mtInformation, mbOK, "OK", "Information", {"OK"}, mrOk},
      {TMsgDlgType::mtError, mbAbortRetryIgnore, "&Retry", "Error", {"&Abort", "&Retry", "&Ignore"}, mrRetry},
      {TMsgDlgType::mtWarning, mbYesNo, nullptr, "Warning", {"&Yes", "&No"}, mrNo},
  };
  for (const auto& c : cases) {
    QString caption;
    QStringList texts;
    WhenModalShows([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle();
      texts = ButtonTexts(box);
      if (c.click) {
        ASSERT_NE(ButtonNamed(box, c.click), nullptr);
        ButtonNamed(box, c.click)->click();
      } else {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
      }
    });
    EXPECT_EQ(MessageDlg("Text", c.type, c.buttons), c.result) << c.caption;
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(QtDialogs, ErrorBoxHasAStopIconTheCaptionAndOk) {
  SetDialogProvider(nullptr);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString caption, text;
  WhenModalShows([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    icon = box->icon();
    caption = box->windowTitle();
    text = box->text();
    box->buttons().front()->click();
  });
  Dialogs().ErrorBox("Unable to write to x.", "Sondarix");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(caption, "Sondarix");
  EXPECT_EQ(text, "Unable to write to x.");
}

TEST(QtDialogs, SaveDialogReturnsTheFileAndTheChosenFilterIndex) {
  SetDialogProvider(nullptr);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList filters;
  QString suffix;
  WhenModalShows([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    suffix = dialog->defaultSuffix();
    EXPECT_EQ(dialog->selectedNameFilter(), filters.value(1));  // the requested filter index 2
    dialog->selectNameFilter(filters.value(2));
    // Typed as a user would: selectFile leaves the name box alone once it
    // has the focus, which a busy machine gives it before this runs.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("grid"));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  FileDialogOptions options;
  options.title = "SAVE AS ASCII FILE";
  options.filter = "Tab delimited|*.txt|Comma delimited|*.txt|Space delimited|*.txt";
  options.filterIndex = 2;
  options.defaultExt = "*.txt";
  options.initialDir = dir.path();
  const FileDialogResult result = Dialogs().ExecuteSaveDialog(nullptr, options);
  EXPECT_EQ(filters.size(), 3);
  EXPECT_EQ(suffix, "txt");
  EXPECT_EQ(result.fileName, dir.filePath("grid.txt"));
  EXPECT_EQ(result.filterIndex, 3);
  // The dialog's history went to the test's own settings folder, not the user's.
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  EXPECT_FALSE(config.startsWith(QDir::homePath() + "/")) << config.toStdString();
  EXPECT_TRUE(QFile::exists(config + "/QtProject.conf")) << config.toStdString();
}

TEST(QtDialogs, CancelledOpenDialogReturnsNothing) {
  SetDialogProvider(nullptr);
  WhenModalShows([](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
  });
  EXPECT_EQ(Dialogs().OpenFileName(nullptr, "OPEN ASCII FILE", "Text files [*.txt]|*.txt", "/", "txt"), "");
}

TEST(QtDialogs, NoSystemTrayOffscreen) {
  SetDialogProvider(nullptr);
  EXPECT_FALSE(Dialogs().SystemTrayAvailable());
}

}  // namespace
