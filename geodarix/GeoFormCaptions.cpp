// The main window's two built-in caption sets, English and Turkish.
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include "geodarix/CaptionTable.h"
#include "geodarix/Globals.h"
#include "geodarix/MultiRowTabBar.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/TformAbout.h"

namespace {

struct Caption {
  const char* control;
  const char* english;
  const char* turkish;
};

// In the order the captions are set: pages, group boxes and report boxes,
// labels, menu items, buttons.
const Caption kCaptions[] = {
    {"ECEF", "ECEF Trans", "ECEF Dönüşüm"},
    {"TabDatumTr", "Datum Trans", "Datum Dönüşüm"},
    {"TabUTM", "TM/UTM/GK Trans", "TM/UTM/GK Dönüşüm"},
    {"TabXYZ", "3-D Coordinates Trans", "3B Koordinat Dönüşüm"},
    {"Tab2DAffineParTr", "2-D Affine Trans", "2B Afin Dönüşüm"},
    {"TabSimilarity", "2-D Similarity Trans", "2B Benzerlik Dönüşüm"},
    {"Tab3DRevHelmTr", "Datum Param Estimation", "Datum Param Tahmini"},
    {"tKMZTools", "KMZ DXF Tools", "KMZ DXF Araçları"},

    {"ECEFDatum", "Datum Name", "Datum Adı"},
    {"GroupBox10", "Ellipsoidal Coordinates", "Elipsoidal Koordinatlar"},
    {"Grecef01", "Geographic coordinates", "Coğrafi Koordinatlar"},
    {"GroupBox11", "Datum Name", "Datum Adı"},
    {"GroupBox12", "ECEF Coordinates", "ECEF Koordinatları"},
    {"Grecef02", "ECEF Coordinates", "ECEF Koordinatları"},
    {"GroupBox13", "Datum Name", "Datum Adı"},
    {"GroupBox14", "Ellipsoidal Coordinates", "Elipsoidal Koordinatlar"},
    {"Grdatum02", "Geographic coordinates", "Coğrafi Koordinatlar"},
    {"GroupBox19", "Datum Name", "Datum Adı"},
    {"GroupBox20", "Transverse Mercator Coordinates", "Transverse Merkatör Koordinatları"},
    {"Grutm02", "Projected Coordinates", "Projeksiyon Koordinatları"},
    {"GroupBox31", "Datum Name", "Datum Adı"},
    {"GroupBox32", "ECEF Coordinates", "ECEF Koordinatları"},
    {"Grxyz02", "ECEF Coordinates", "ECEF Koordinatları"},
    {"ChkBoxAfn", "Report", "Rapor"},
    {"Graffine01", "SOURCE Coordinates", "KAYNAK Koordinatları"},
    {"Graffine02", "TARGET Coordinates", "HEDEF Koordinatları"},
    {"affTransPar", "Transformation parameters", "Dönüşüm parametreleri"},
    {"ChkBoxSml", "Report", "Rapor"},
    {"Grsimilarity01", "SOURCE Coordinates", "KAYNAK Koordinatları"},
    {"Grsimilarity02", "TARGET Coordinates", "HEDEF Koordinatları"},
    {"SimilTransParam", "Transformation parameters", "Dönüşüm parametreleri"},
    {"GroupBox2", "Coordinates of Common Points in SOURCE and TARGET system",
     "Ortak Noktaların Koordinatları"},
    {"GroupBox15", "Datum Name", "Datum Adı"},
    {"gDXFView", "DXF View", "DXF Görünümü"},
    {"gKMZView", "KMZ View", "KMZ Görünümü"},

    {"Label78", "Height:", "Yükseklik:"},
    {"Label79", "Longitude:", "Boylam:"},
    {"Label80", "Latitude:", "Enlem:"},
    {"Label72", "Height:", "Yükseklik:"},
    {"Label73", "Longitude:", "Boylam:"},
    {"Label74", "Latitude:", "Enlem:"},
    {"Label70", "Easting:", "Doğu:"},
    {"Label71", "Northing:", "Kuzey:"},
    {"Label99", "X:", "X:"},
    {"Label100", "Y:", "Y:"},
    {"Label101", "Z:", "Z:"},

    {"File1", "File", "Dosya"},
    {"ools2", "Tools", "Araçlar"},
    {"ools1", "Settings", "Ayarlar"},
    {"Help2", "Help", "Yardım"},
    {"Exit2", "Exit", "Çıkış"},
    {"PurgeTransformationCells1", "Purge Transformation Cells", "Dönüşüm Hücrelerini Temizle"},
    {"EarthCenteredEarthFixedCoordinateTransformation1", "Earth Centered Earth Fixed",
     "Yer Merkezli Yere Sabit"},
    {"DatumTransformation2", "Ellipsoidal Datum", "Elipsoidal Datum"},
    {"UTMTransformation1", "Transverse Mercator", "Transverse Merkatör"},
    {"XYZTransformation1", "3-D Coordinates Frame", "3B Koordinat Sistemi"},
    {"N2DAffneTransformation1", "2-D Affine", "2B Afin"},
    {"HelmertTransformation2D1", "2-D Similarity", "2B Benzerlik"},
    {"InverseCoordinateFrameCalculation1", "3-D Transformation Parameters Estimation",
     "3B Dönüşüm Parametreleri Tahmini"},
    {"GeoreferencigImage1", "Image Map Referencing", "Görüntü Harita Referanslama"},
    {"Clipboard1", "Clipboard...", "Pano..."},
    {"DatumTransformation1", "Datum...", "Datum..."},
    {"OpenSourceDatum1", "Open Source Datum...", "Kaynak Datum Aç..."},
    {"OpenTargetDatum1", "Open Target Datum...", "Hedef Datum Aç..."},
    {"Presicion1", "Output Presicion...", "Çıktı Hassasiyeti..."},
    {"hemeSelection1", "Theme Selection...", "Tema Seçimi..."},
    {"CloseToTray1", "Close To Tray", "Sistem Tepsisine Kapat"},
    {"Contents1", "Geodarix Help", "Geodarix Yardım"},
    {"About1", "About Geodarix...", "Geodarix Hakkında..."},

    {"BitBtn1", "Calculate", "Hesapla"},
    {"BitBtn8", "Calculate", "Hesapla"},
};

// The small windows are children of the main window and reuse control names
// ("BitBtn1"), so only controls outside every dialog belong to the main window.
QObject* MainWindowControl(TGeoForm* form, const char* name) {
  for (QObject* candidate : form->findChildren<QObject*>(name)) {
    bool inDialog = false;
    for (QObject* up = candidate; up != nullptr && up != form; up = up->parent())
      inDialog = inDialog || qobject_cast<QDialog*>(up) != nullptr;
    if (!inDialog) return candidate;
  }
  return nullptr;
}

void SetCaption(TGeoForm* form, const Caption& caption, bool turkish) {
  const QString text = QString::fromUtf8(turkish ? caption.turkish : caption.english);
  QObject* control = MainWindowControl(form, caption.control);
  if (control == nullptr) return;
  if (auto* menu = qobject_cast<QMenu*>(control)) {
    menu->setTitle(text);
  } else if (auto* action = qobject_cast<QAction*>(control)) {
    action->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(text);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  } else if (auto* page = qobject_cast<QWidget*>(control)) {
    const int index = form->TabDatum->indexOf(page);
    if (index >= 0) form->TabDatum->setTabText(index, text);
  }
}

}  // namespace

void ApplyLanguage(TGeoForm* form) {
  const QString version = formAbout != nullptr ? formAbout->Version->text() : QString();
  form->setWindowTitle("Geodarix " + version);
  const bool turkish = GetLanguageIndex() == 1;
  for (const Caption& caption : kCaptions) SetCaption(form, caption, turkish);
  form->TabDatumRows->Refresh();
  TranslateAboutCaptions(formAbout);
}
