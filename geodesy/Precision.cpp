// The installed output precision. An atomic pointer: installing happens on the
// window thread, reading on whichever thread converts.
#include <atomic>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"

namespace {

const DefaultPrecision kDefaultPrecision;
std::atomic<const PrecisionProvider*> installedProvider{&kDefaultPrecision};

}  // namespace

void InstallPrecisionProvider(const PrecisionProvider* provider) {
  installedProvider.store(provider != nullptr ? provider : &kDefaultPrecision);
}

const PrecisionProvider& CurrentPrecision() { return *installedProvider.load(); }

ScopedPrecisionProvider::ScopedPrecisionProvider(const PrecisionProvider& provider)
    : previous_(&CurrentPrecision()) {
  InstallPrecisionProvider(&provider);
}

ScopedPrecisionProvider::~ScopedPrecisionProvider() { InstallPrecisionProvider(previous_); }

int TextPrecision::UDist() const { return StrToInt(dist_()); }
int TextPrecision::UDeg() const { return StrToInt(deg_()); }
int TextPrecision::UMin() const { return StrToInt(min_()); }
int TextPrecision::USec() const { return StrToInt(sec_()); }
