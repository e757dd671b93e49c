/*
 * Registers a listener with the Metrix SDK at Start and logs what each attribution change reports.
 * The status text goes through AttributionStatusParser, and the resulting enum picks both the name
 * printed and the closing sentence.
 */
#include "online/analytics/metrix_attribution_handler.h"

#include "online/analytics/attribution_status_parser.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace online {

void MetrixAttributionHandler::Start() {
  // By handle: the library may call after this component is gone.
  engine::Ref<MetrixAttributionHandler> self(this);
  platform::MetrixSdk::Shared().SetOnAttributionChangedListener(
      [self](const platform::MetrixAttribution& attribution) {
        // The handle is checked at each call, so a change that arrives after the component is gone
        // is dropped without a log line.
        if (auto* handler = self.Get()) handler->OnAttributionChanged(attribution);
      });
}

void MetrixAttributionHandler::OnAttributionChanged(const platform::MetrixAttribution& attribution) {
  // A text the parser does not know, such as "attributed" in lower case, becomes Unknown; the raw
  // text itself is not logged.
  const MyAttributionStatus status = AttributionStatusParser::Parse(attribution.attributionStatus);
  engine::Debug::Log("====== Metrix Attribution Data ======");
  engine::Debug::Log("Ad Name: " + attribution.acquisitionAd);
  engine::Debug::Log("Ad Set Name: " + attribution.acquisitionAdSet);
  engine::Debug::Log("Campaign: " + attribution.acquisitionCampaign);
  engine::Debug::Log("Ad Network: " + attribution.acquisitionSource);
  engine::Debug::Log("Sub-ID: " + attribution.acquisitionSubId);
  engine::Debug::Log("Status: " + std::string(ToString(status)));
  // With no default case, a compiler's switch warnings can point out an enumerator added later
  // without a branch here.
  switch (status) {
    case MyAttributionStatus::Attributed:
      engine::Debug::Log("This user installed from a specific campaign.");
      break;
    case MyAttributionStatus::NotAttributedYet:
      engine::Debug::Log("Attribution pending...");
      break;
    case MyAttributionStatus::NotNeeded:
      engine::Debug::Log("User is organic or outside campaigns.");
      break;
    case MyAttributionStatus::Unknown:
      engine::Debug::Log("Unknown attribution status.");
      break;
  }
}

}  // namespace online
