#include "geodarix/CaptionTable.h"

#include <map>

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

int languageIndex = 0;
std::map<QString, QString> captionTable;

}  // namespace

void FillCaptionTable() {
  captionTable = {
      {"Geodarix", "Geodarix"},
      {"ECEF Trans", "ECEF Dönüşümü"},
      {"Datum Trans", "Datum Dönüşümü"},
      {"TM/UTM/GK Trans", "TM/UTM/GK Dönüşümü"},
      {"XYZ Trans", "XYZ Dönüşümü"},
      {"2D Affine", "2B Afin"},
      {"2D Helmert", "2B Helmert"},
      {"3D Helmert", "3B Helmert"},
      {"Georeferencing", "Coğrafi Referanslama"},
      {"DXF/KMZ View", "DXF/KMZ Görünümü"},
      {"Datum Name", "Datum Adı"},
      {"ECEF Coordinates", "ECEF Koordinatları"},
      {"Ellipsoidal Coordinates", "Elipsoidal Koordinatlar"},
      {"Geographic coordinates", "Coğrafi Koordinatlar"},
      {"Latitude:", "Enlem:"},
      {"Longitude:", "Boylam:"},
      {"Height:", "Yükseklik:"},
      {"North:", "Kuzey:"},
      {"East:", "Doğu:"},
      {"Zone:", "Dilim:"},
      {"d/dm/dms", "d/dm/dms"},
      {"Close", "Kapat"},
      {"Calculate", "Hesapla"},
      {"Clear", "Temizle"},
      {"Open", "Aç"},
      {"Save", "Kaydet"},
      {"Copy", "Kopyala"},
      {"Paste", "Yapıştır"},
      {"KMZ", "KMZ"},
      {"File", "Dosya"},
      {"Edit", "Düzen"},
      {"View", "Görünüm"},
      {"Tools", "Araçlar"},
      {"Help", "Yardım"},
      {"Exit", "Çıkış"},
      {"About", "Hakkında"},
      {"Contents", "İçerikler"},
      {"Options", "Seçenekler"},
      {"Precision", "Hassasiyet"},
      {"Theme Selection", "Tema Seçimi"},
      {"Clipboard", "Pano"},
      {"Refresh", "Yenile"},
      {"Settings", "Ayarlar"},
      {"Datum...", "Datum..."},
      {"Earth Centered Earth Fixed", "Yer Merkezli Yere Sabit"},
      {"Ellipsoidal Datum", "Elipsoidal Datum"},
      {"Transverse Mercator", "Transverse Merkatör"},
      {"3-D Coordinates Frame", "3B Koordinat Sistemi"},
      {"2-D Affine", "2B Afin"},
      {"2-D Similarity", "2B Benzerlik"},
      {"3-D Transformation Parameters Estimation", "3B Dönüşüm Parametreleri Kestirimi"},
      {"Image Map Referencing", "Görüntü Harita Referanslama"},
      {"Purge Transformation Cells", "Dönüşüm Hücrelerini Temizle"},
      {"Clipboard...", "Pano..."},
      {"Open Source Datum...", "Kaynak Datumu Aç..."},
      {"Open Target Datum...", "Hedef Datumu Aç..."},
      {"Output Presicion...", "Çıktı Hassasiyeti..."},
      {"Theme Selection...", "Tema Seçimi..."},
      {"Close To Tray", "Sistem Tepsisine Kapat"},
      {"Source", "Kaynak"},
      {"Target", "Hedef"},
      {"Input", "Girdi"},
      {"Output", "Çıktı"},
      {"Parameters", "Parametreler"},
      {"Transformation Parameters", "Dönüşüm Parametreleri"},
      {"(Click to Edit)", "(Düzenlemek için tıklayın)"},
      {"About Geodarix", "Geodarix Hakkında"},
      {"Version", "Sürüm"},
      {"Geodarix Help", "Geodarix Yardım"},
      {"About Geodarix...", "Geodarix Hakkında..."},
  };
}

QString TranslateCaption(const QString& text) {
  if (languageIndex == 0) return text;
  const auto found = captionTable.find(text);
  return found == captionTable.end() ? text : found->second;
}

int CaptionTableSize() { return static_cast<int>(captionTable.size()); }

void SetLanguageIndex(int index) { languageIndex = index; }
int GetLanguageIndex() { return languageIndex; }

QString LanguageFilePath() {
  return QString::fromStdString(Paths::Join({Paths::ProgramDir(), "vuvadedazedeva.ini"}));
}

int ReadLanguageFile() {
  const IniFile ini(LanguageFilePath().toStdString());
  return ini.ReadString("Settings", "Language", "EN") == "TR" ? 1 : 0;
}

void WriteLanguageFile(const QString& code) {
  IniFile ini(LanguageFilePath().toStdString());
  ini.WriteString("Settings", "Language", code.toStdString());
}
