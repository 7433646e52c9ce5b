#include "platform/ads/SimulatedAdNetworks.h"

#include "platform/ads/AdDisplay.h"
#include "platform/ads/SimulatedAdMob.h"
#include "platform/ads/SimulatedAudienceNetwork.h"
#include "platform/ads/SimulatedVideoNet.h"
#include "platform/engine/Engine.h"

namespace ads {

SimulatedAdNetworks::SimulatedAdNetworks(engine::Engine& engine, const AdNetworkSettings& settings, bool waitEachFrame)
    : engine_(engine),
      display_(std::make_unique<AdDisplay>(engine, settings.pixelsPerPoint)),
      admob_(std::make_shared<SimulatedAdMob>(engine, *display_, settings.admob, waitEachFrame)),
      audience_(std::make_shared<SimulatedAudienceNetwork>(engine, *display_, settings.audienceNetwork, waitEachFrame)),
      videoNet_(std::make_shared<SimulatedVideoNet>(engine, *display_, settings.videoNet, waitEachFrame)) {
    admob_->setTagForChildDirectedTreatment(settings.childDirected);
    audience_->setChildDirected(settings.childDirected);
    videoNet_->setChildDirected(settings.childDirected);
    engine_.provide<AdMobSdk>(admob_.get());
    engine_.provide<AudienceNetworkSdk>(audience_.get());
    engine_.provide<VideoNetService>(videoNet_.get());
}

SimulatedAdNetworks::~SimulatedAdNetworks() {
    engine_.provide<AdMobSdk>(nullptr);
    engine_.provide<AudienceNetworkSdk>(nullptr);
    engine_.provide<VideoNetService>(nullptr);
    admob_->stop();
    audience_->stop();
    videoNet_->stop();
    admob_.reset();
    audience_.reset();
    videoNet_.reset();
    display_.reset();
}

}  // namespace ads
