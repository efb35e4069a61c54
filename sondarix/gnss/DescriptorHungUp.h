#pragma once
// Whether the device behind an open terminal descriptor has hung up (an
// adapter pulled out, the far end of a pseudo-terminal closed). Such a
// descriptor stays readable for good and every read returns nothing, so
// whoever watches it for reading must close it. Never waits.
bool DescriptorHungUp(int descriptor);
