#include "geodarix/PrecisionWindowProvider.h"

#include <QLineEdit>

#include "geodarix/TFormUnits.h"
#include "platform/NumberText.h"

int PrecisionWindowProvider::UDist() const { return StrToInt(window_->UDist->text().toStdString()); }
int PrecisionWindowProvider::UDeg() const { return StrToInt(window_->UDeg->text().toStdString()); }
int PrecisionWindowProvider::UMin() const { return StrToInt(window_->UMin->text().toStdString()); }
int PrecisionWindowProvider::USec() const { return StrToInt(window_->USec->text().toStdString()); }
