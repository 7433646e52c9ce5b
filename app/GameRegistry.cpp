/*
 * Fills the component registry handed in by the caller, in one pass with no conditions and no
 * return value. Three helper calls first add the platform's drawing, input and sound component
 * types, then one add call per class enters the game's own. The function keeps no state of its
 * own: everything it does ends up in the registry, so it has to run before anything looks a
 * component type up there. Adding a component to the game takes its header among the includes and
 * one add line in the function.
 */
#include "app/GameRegistry.h"

#include "ads/AdManager.h"
#include "ads/AdViewScene.h"
#include "ads/Admob_Banner.h"
#include "ads/Admob_Interstitial.h"
#include "ads/Admob_RewardedVideo.h"
#include "ads/InterstitialAdScene.h"
#include "ads/RewardedVideoAdScene.h"
#include "ads/videoNetAds.h"
#include "editor/ActiveSelectionImage.h"
#include "editor/ChoiceMark.h"
#include "editor/GameManager.h"
#include "editor/CategoryLayer.h"
#include "editor/LayerSwitch.h"
#include "editor/MoveSelection.h"
#include "editor/SelectionImage.h"
#include "gallery/BoyLook.h"
#include "gallery/ClickDefault.h"
#include "gallery/ClickPicture.h"
#include "gallery/ImportPicture.h"
#include "gallery/LoadGallery.h"
#include "gallery/NameRefusal.h"
#include "gallery/ScreenShotTake.h"
#include "gallery/ShareCapture.h"
#include "platform/audio/AudioComponents.h"
#include "platform/input/Controls.h"
#include "platform/render/Drawables.h"
#include "screen/CanvasController.h"
#include "screen/UnlockOnReward.h"
#include "screen/UnlockPanel.h"
#include "sound/SoundController.h"
#include "ui/HomePanel.h"
#include "ui/Levitate.h"
#include "ui/MainPanel.h"
#include "ui/MusicSwitches.h"
#include "ui/ScaleUpDown.h"
#include "ui/ScrolingTexture.h"
#include "ui/ToggleButton.h"
#include "ui/TransitionMove.h"
#include "ui/rotateImage.h"
#include "ui/scoremanager.h"
#include "ui/OverlayQueue.h"

namespace app {

void registerComponents(engine::ComponentRegistry& registry) {
    // The platform groups register through their own functions, so a new drawable, control or
    // audio component is added there and not in this list.
    render::registerDrawables(registry);
    input::registerControls(registry);
    audio::registerAudio(registry);
    // From here on the list follows the source folders, roughly: editor, screen, sound, ads,
    // gallery, then ui. The class itself is the template argument, so renaming a class means
    // changing its line here too.
    registry.add<GameManager>();
    registry.add<ActiveSelectionImage>();
    registry.add<ChoiceMark>();
    registry.add<CategoryLayer>();
    registry.add<LayerSwitch>();
    registry.add<SelectionImage>();
    registry.add<MoveSelection>();
    registry.add<CanvasController>();
    registry.add<UnlockOnReward>();
    registry.add<UnlockPanel>();
    registry.add<SoundController>();
    registry.add<AdManager>();
    registry.add<Admob_Banner>();
    registry.add<Admob_Interstitial>();
    registry.add<Admob_RewardedVideo>();
    registry.add<AdViewScene>();
    registry.add<InterstitialAdScene>();
    registry.add<RewardedVideoAdScene>();
    registry.add<videoNetAds>();
    registry.add<ScreenShotTake>();
    registry.add<LoadGallery>();
    registry.add<ImportPicture>();
    registry.add<ClickPicture>();
    registry.add<ClickDefault>();
    registry.add<ShareCapture>();
    registry.add<BoyLook>();
    registry.add<NameRefusal>();
    registry.add<Levitate>();
    registry.add<ScaleUpDown>();
    registry.add<TransitionMove>();
    registry.add<rotateImage>();
    registry.add<ScrolingTexture>();
    registry.add<MainPanel>();
    registry.add<HomePanel>();
    registry.add<ToggleButton>();
    registry.add<scoremanager>();
    registry.add<OverlayQueue>();
    registry.add<MusicSwitches>();
}

}  // namespace app
