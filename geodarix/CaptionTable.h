#pragma once
// The caption language of the geodesy program (0 English, 1 Turkish) and the
// caption table that translates single English texts on request.
#include <QString>

void FillCaptionTable();
// The Turkish text when the language is Turkish and the table holds the exact
// text; otherwise the text itself.
QString TranslateCaption(const QString& text);
int CaptionTableSize();

void SetLanguageIndex(int index);
int GetLanguageIndex();

// The language file "vuvadedazedeva.ini" beside the program: [Settings] Language.
QString LanguageFilePath();
// "TR" (exactly) gives 1; any other value or no file gives 0.
int ReadLanguageFile();
void WriteLanguageFile(const QString& code);
