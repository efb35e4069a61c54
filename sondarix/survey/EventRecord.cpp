#include "sondarix/survey/EventRecord.h"

#include "platform/NumberText.h"

std::string EventRecordText(const EventValues& v) {
  const auto fixed = [](double value) { return FloatToStrF(value, ffFixed, 18, 2); };
  return "\r\nEvent No:" + IntToStr(v.number) + ",Date & Time:" + v.dateTime + ",Easting:" +
         fixed(v.easting) + ",Northing:" + fixed(v.northing) + ",True Depth:" + v.depthHiText +
         ",True Depth:" + v.depthLoText + ",Heading:" + fixed(v.heading);
}
