/*
 * Builds the invitation popup, the milestone gifts that stand along its progress bar, and two ways
 * into it: a shortcut on the home page and a row in the settings. The popup has two full-size
 * layers, the normal content and the loading view, and its manager holds pointers to both so that
 * it can swap them. The milestones are a template of their own, and the manager is given the
 * parent to put them under. Their count labels come from the referral configuration, which is read
 * when a milestone is built and may be absent.
 */
#include "content/home/referral_templates.h"

#include <memory>
#include <string>

#include "content/home/home_hud_templates.h"
#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "foundation/rewards/reward_display_grid.h"
#include "foundation/utils/localization_utils.h"
#include "home/referral/milestone_button.h"
#include "home/referral/referral_button_activator.h"
#include "home/referral/referral_code_config.h"
#include "home/referral/referral_hud_button_handler.h"
#include "home/referral/referral_pop_up_manager.h"
#include "home/referral/share_button.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/world.h"
#include "platform/media/particle_system.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;
using home::ReferralPopUpManager;

constexpr Vec2 kPanelSize{960, 1640};
constexpr float kBarWidth = 720;
constexpr Color kGlow = Color{1.f, 0.8f, 0.25f, 0.9f};

// Turns a failed load into a null pointer plus a logged warning, so a missing configuration does
// not stop a milestone from being built. Only AssetError is caught; other exceptions pass through.
// Callers must test the result.
std::shared_ptr<const home::ReferralCodeConfig> TryConfig() {
  try {
    return World::Current().assets().Load<home::ReferralCodeConfig>(home::ReferralCodeConfig::Key);
  } catch (const AssetError& e) {
    Debug::LogWarning(e.what());
    return nullptr;
  }
}

// A milestone on the bar: the gift icon with its tick, the count below and the reward preview above.
void BuildMilestoneButton(GameObject& root) {
  root.transform().sizeDelta = {130, 130};
  auto* milestone = root.AddComponent<home::MilestoneButton>();

  GameObject* glow = Child("Effects", &root, {0, 0}, {150, 150});
  AddImage(glow, "ui/panel", kGlow);
  // The glow starts hidden and the particles do not play on awake, so a new milestone shows no
  // effect until its component turns them on.
  glow->SetActive(false);
  milestone->effects = glow;
  GameObject* sparkle = Child("Particle", &root, {0, 0}, {0, 0});
  auto* particles = sparkle->AddComponent<platform::ParticleSystem>();
  particles->sprite = TrySprite("ui/panel");
  particles->playOnAwake = false;
  particles->looping = true;
  // At 6 particles a second, each living 0.6 to 1.0 seconds, about six at most are alive at once.
  // The emission loops, so it runs until it is stopped, and the end alpha of 0 fades each one out.
  particles->rateOverTime = 6;
  particles->radius = 50;
  particles->startLifetime = {0.6f, 1.0f};
  particles->startSpeed = {30, 60};
  particles->startSize = {12, 22};
  particles->startColors = {Color::Hex(0xFFE27A), Color::White()};
  particles->endAlpha = 0;
  milestone->Particle = particles;

  GameObject* icon = Child("Icon", &root, {0, 0}, {80, 90});
  Image* picture = AddImage(icon, "TournamentGiftBox-4", Color::White(), ImageType::Simple);
  picture->preserveAspect = true;
  picture->raycastTarget = true;
  // The button sits on the icon and not on the root, so the glow, the count and the preview are
  // not part of its target graphic.
  auto* button = icon->AddComponent<Button>();
  button->targetGraphic = picture;
  milestone->milestoneButton = button;
  milestone->iconImage = picture;
  GameObject* tick = Child("Tick", &root, {40, -36}, {60, 60});
  AddImage(tick, "MilestoneTick", Color::White(), ImageType::Simple);
  milestone->milestoneTickImage = tick;

  // One label per milestone of the programme, the count its players must reach.
  GameObject* counts = Child("Counts", &root, {0, -100}, {160, 60});
  // The labels follow the order of config->milestones. Without a configuration the parent stays
  // empty, yet it is still assigned below, so code that picks a label must allow for having no
  // children.
  if (auto config = TryConfig())
    for (const home::MilestoneConfig& m : config->milestones) {
      Text* label = AddText(
          Fill("Count", counts),
          foundation::LocalizationUtils::ToPersianNumbers(std::to_string(m.requiredReferrals)) + " دعوت", 36,
          kTitleColor, "bold");
      // All labels fill the same rectangle, so they are made hidden and only the one for this
      // milestone should be switched on.
      label->gameObject().SetActive(false);
    }
  milestone->popUpReferralCountParent = counts;

  GameObject* preview = Child("RewardPreview", &root, {0, 190}, {300, 220});
  AddImage(preview, "ui/panel");
  foundation::RewardDisplayGrid* grid = MakeRewardGrid(preview, {0, 0}, {380, 230}, 0.7f, 2);
  milestone->rewardDisplayGrid = grid;
  // Hidden only after the grid inside it is built and assigned, so the component can fill the grid
  // first and then show the preview.
  preview->SetActive(false);
  milestone->popUpReferralRewardParent = preview;
}

void BuildReferralPopUp(GameObject& root) {
  GameObject* panel = PopupFrame(root, kPanelSize);
  auto* popup = root.AddComponent<ReferralPopUpManager>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = "JellyEnter";
  popup->exitAnimationKey = "JellyExit";
  AddText(Child("Title", panel, {0, 740}, {760, 110}), "دعوت از دوستان", 64, kTitleColor, "bold");

  // Whatever has to vanish during loading belongs under this object. The title, the OK button and
  // the cross hang on the panel itself, so the player can still close the popup while it loads.
  GameObject* body = Fill("NonLoading", panel);
  popup->nonloadingPanel = body;
  AddText(Child("OwnCodeTitle", body, {0, 610}, {820, 70}), "کد دعوت تو", 44, kBodyColor, "bold");
  GameObject* well = Child("OwnCode", body, {110, 500}, {500, 120});
  AddImage(well, "ui/well");
  popup->playerUniqueID = AddText(Fill("Code", well), "", 56, Color::White(), "bold");
  LabelledButton copy = AddButton("CopyButton", body, {-280, 500}, {220, 120}, "کپی", true);
  // The listener keeps a raw pointer to the popup component. That component lives on the root
  // above this button, so the button must not be moved out of the popup's tree to outlive it.
  copy.button->onClick.AddListener([popup] { popup->CopyPlayerUniqueIdToClipboard(); });
  LabelledButton share = AddButton("ShareButton", body, {0, 360}, {460, 120}, "ارسال برای دوستان");
  // Unlike the copy button, this one gets no listener here; the ShareButton component is handed
  // the button instead.
  share.button->gameObject().AddComponent<home::ShareButton>()->button = share.button;

  AddText(Child("MilestonesTitle", body, {0, 230}, {860, 70}), "با هر دوستی که کدت رو وارد کنه جایزه بگیر",
          40, kBodyColor, "bold");
  // The bar fills from the left, where its first milestone stands.
  popup->progressBar =
      AddProgressBar(body, {0, 60}, {kBarWidth, 40}, Color::Hex(0x4CAF50), Slider::Direction::LeftToRight);
  // Same centre and size as the progress bar, so a place along this parent's width is the same
  // place along the bar. Change both together, or the gifts drift off the fill. The vertical
  // offset of 0 keeps them on the bar's line.
  GameObject* milestones = Child("Milestones", body, {0, 60}, {kBarWidth, 40});
  popup->milestoneButtonParent = &milestones->transform();
  popup->milestoneVerticalOffset = 0;

  GameObject* referred = Child("ReferredPart", body, {0, -380}, {900, 420});
  AddText(Child("EnterCodeTitle", referred, {0, 150}, {860, 70}), "کد دعوت دوستت رو وارد کن و جایزه بگیر", 40,
          kBodyColor, "bold");
  popup->referralInput = AddInputField("ReferralInput", referred, {100, 30}, {540, 120}, "کد دعوت");
  LabelledButton paste = AddButton("PasteButton", referred, {-290, 30}, {220, 120}, "چسباندن", true);
  paste.button->onClick.AddListener([popup] { popup->PasteFromClipboard(); });
  popup->registerWithInvitation =
      AddButton("RegisterButton", referred, {0, -120}, {420, 130}, "ثبت کد").button;
  // Shown once the server says whether this player has entered a code.
  referred->SetActive(false);
  popup->uIReferredPart = referred;
  // Centred on the same spot as the code entry part, as its alternative. Both start hidden, so
  // neither flashes up before the player's state is known.
  GameObject* done = Child("InvitedText", body, {0, -380}, {860, 120});
  AddText(done, "کد دعوت دوستت ثبت شد!", 48, kTitleColor, "bold");
  done->SetActive(false);
  popup->playerInvitedCompletionText = done;

  GameObject* loading = Fill("Loading", panel);
  popup->loadingPanel = loading;
  popup->miniSpinLoading = AddSpinner(loading, {0, 120});
  popup->loadingText = AddText(Child("LoadingText", loading, {0, -60}, {700, 90}),
                               ReferralPopUpManager::LoadingText, 48, kBodyColor);
  LabelledButton retry = AddButton("RetryButton", loading, {0, -240}, {380, 130}, "تلاش دوباره");
  // Retry has its own switch inside the loading layer: showing the layer brings up the spinner and
  // text but leaves the button hidden until it is activated as well.
  retry.button->gameObject().SetActive(false);
  popup->retryButton = &retry.button->gameObject();
  loading->SetActive(false);

  popup->closeButtons.emplace_back(AddButton("OkButton", panel, {0, -720}, {380, 120}, "باشه").button);
  popup->closeButtons.emplace_back(CloseCross(panel, kPanelSize));
}

}  // namespace

void AddReferralShortcut(GameObject* homePage) {
  // Left of the play button, clear of the event bars above it.
  GameObject* place = Child("ReferralShortcut", homePage, {-400, -315}, {190, 220});
  // The activator sits on the page and the placeholder stays empty; only the placeholder's
  // transform is passed on.
  homePage->AddComponent<home::ReferralButtonActivator>()->referralTargetPos = &place->transform();
}

void AddReferralRow(GameObject* settingList, GameObject* notification) {
  GameObject* row = Child("ReferralRow", settingList, {0, 0}, {840, 150});
  // The settings list is expected to arrange its children, so the row states its height through a
  // LayoutElement, equal to the 150 it is created with.
  row->AddComponent<LayoutElement>()->preferredHeight = 150;
  LabelledButton open = AddButton("ReferralButton", row, {0, 0}, {520, 140}, "دعوت از دوستان", true);
  auto* handler = row->AddComponent<home::ReferralHudButtonHandler>();
  handler->button = open.button;
  // The dot is only pointed to; it belongs to the caller's page and has to live as long as this
  // row.
  handler->notification = notification;
}

void RegisterReferralTemplates(Assets& assets) {
  // Both keys come from ReferralPopUpManager, so the popup and its milestones are found by the
  // names their user declares.
  assets.RegisterTemplate(ReferralPopUpManager::PopupKey, BuildReferralPopUp);
  assets.RegisterTemplate(ReferralPopUpManager::MilestoneTemplateKey, BuildMilestoneButton);
}

}  // namespace content
