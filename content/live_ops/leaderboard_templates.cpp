/*
 * Builds the leaderboard page, its score rows, the rewards shown with them and the weekly result
 * popup. The page holds two tabs, all-time and weekly, placed on the same area with the weekly one
 * hidden; both get their list, locked state and loading panel from one shared helper. Rows aren't
 * created here: the lists start empty, and the row and reward builders are registered as templates
 * under the keys their controllers define. Builders store the parts in component fields, so the
 * tree and those fields have to stay in step.
 */
#include "content/live_ops/leaderboard_templates.h"

#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "home/main_menu/main_menu_scroll_sync_controller.h"
#include "live_ops/leaderboard/banner_rank_gift.h"
#include "live_ops/leaderboard/global_leaderboard_controller.h"
#include "live_ops/leaderboard/global_leaderboard_tab.h"
#include "live_ops/leaderboard/leader_board_score_row.h"
#include "live_ops/leaderboard/leaderboard_gift.h"
#include "live_ops/leaderboard/leaderboard_gift_box.h"
#include "live_ops/leaderboard/leaderboard_handler.h"
#include "live_ops/leaderboard/tournament_leaderboard_controller.h"
#include "live_ops/leaderboard/tournament_leaderboard_tab.h"
#include "live_ops/leaderboard/tournament_result_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/horizontal_layout_group.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/vertical_layout_group.h"

namespace content {

namespace {

using namespace engine;
using namespace content::ui;

constexpr float kRowWidth = 900;
constexpr float kRowHeight = 170;
constexpr float kRowSpacing = 20;  // with the row's height, the configured height each row adds

// A rank's rewards in a tooltip above their gift box, hidden; the items go in a line.
live_ops::LeaderboardGiftBox* GiftTooltip(GameObject* parent, Vec2 offset) {
  // The offset decides on which side the tooltip opens. In a row, {-160, 150} puts its lower edge
  // at 65, which is 10 above the gift box; under a weekly banner, {0, -160} puts its upper edge at
  // -75, which is 10 below the banner.
  GameObject* tooltip = Child("GiftTooltip", parent, offset, {420, 170});
  AddImage(tooltip, "ui/panel", Color::White());
  GameObject* rewards = Child("Rewards", tooltip, {0, 0}, {380, 140});
  auto* line = rewards->AddComponent<HorizontalLayoutGroup>();
  line->spacing = 16;
  line->childForceExpandWidth = false;
  auto* box = tooltip->AddComponent<live_ops::LeaderboardGiftBox>();
  box->rewardsRectTransform = rewards;
  tooltip->SetActive(false);
  return box;
}

}  // namespace

// A ranking's row; `scoreTitle` names what its score counts.
void BuildScoreRow(GameObject& root, const char* scoreTitle) {
  // One builder serves the three row templates, which differ just in the score's title. Texts
  // start empty and pictures start with a placeholder sprite until the row is filled.
  root.transform().sizeDelta = {kRowWidth, kRowHeight};
  // The list doesn't force its rows to expand, so this preferred height is what gives a row its
  // 170.
  root.AddComponent<LayoutElement>()->preferredHeight = kRowHeight;
  auto* row = root.AddComponent<live_ops::LeaderBoardScoreRow>();
  row->backgroundImage = AddImage(&root, "ui/panel", Color::Hex(0xFFF6E4));

  // Right to left: the rank, the avatar in its frame, the name, and the score at the far left.
  GameObject* rankCover = Child("RankCover", &root, {370, 6}, {112, 128});
  row->rankCoverImage = AddImage(rankCover, "LeaderboardMedal-1", Color::White(), ImageType::Simple);
  // The medal lies behind the rank's text, which is added after it at nearly the same place. It
  // starts hidden, so a plain number shows by default.
  rankCover->SetActive(false);
  row->rank = AddText(Child("Rank", &root, {370, 0}, {120, 100}), "", 50, kTitleColor, "bold");

  GameObject* avatar = Child("Avatar", &root, {235, 0}, {128, 128});
  row->avatar = AddImage(avatar, "Avatar-01", Color::White(), ImageType::Simple);
  row->frame =
      AddImage(Child("Frame", avatar, {0, 0}, {140, 140}), "Frame-01", Color::White(), ImageType::Simple);

  Text* name = AddText(Child("PlayerName", &root, {25, 0}, {270, 100}), "", 46, kBodyColor, "bold");
  name->alignment = TextAnchor::MiddleRight;
  name->direction = TextDirection::AsGiven;  // the row orders names itself
  row->playerName = name;

  // The score card spans x -425 to -215, and the gift box begins right at -215, so widening either
  // one makes them overlap.
  GameObject* scoreBack = Child("ScoreBackground", &root, {-320, 0}, {210, 130});
  row->scoreBackgroundImage = AddImage(scoreBack, "ui/well", Color::Hex(0xF3DDB0));
  row->scoreTitle = AddText(Child("ScoreTitle", scoreBack, {0, 34}, {190, 50}), scoreTitle, 32, kBodyColor);
  row->score = AddText(Child("Score", scoreBack, {0, -18}, {190, 70}), "", 50, kTitleColor, "bold");

  // A rank's rewards: shown by rankings that pay (the all-time one pays nothing).
  GameObject* gift = Child("GiftBox", &root, {-160, 0}, {110, 110});
  row->giftBox = AddImage(gift, "TournamentGiftBox-4", Color::White(), ImageType::Simple);
  auto* info = gift->AddComponent<Button>();
  // Visibility and tapping are separate switches: activating the gift box doesn't by itself make
  // its button respond.
  info->interactable = false;
  row->giftBoxInfoButton = info;
  gift->SetActive(false);
  // The tooltip is a child of the row and not of the gift box, so hiding the box leaves the
  // tooltip's own state unchanged.
  row->leaderboardGiftBox = GiftTooltip(&root, {-160, 150});
}

namespace {

void BuildLeaderboardGift(GameObject& root) {
  root.transform().sizeDelta = {110, 140};
  // The tooltip's line is 380 wide with a spacing of 16, so three gifts fit (3 * 110 + 2 * 16 =
  // 362) and a fourth would need 488.
  root.AddComponent<LayoutElement>()->preferredWidth = 110;
  auto* gift = root.AddComponent<live_ops::LeaderboardGift>();
  gift->image =
      AddImage(Child("Icon", &root, {0, 18}, {90, 90}), "ui/heart", Color::White(), ImageType::Simple);
  gift->value = AddText(Child("Value", &root, {0, -48}, {110, 46}), "", 34, kTitleColor, "bold");
}

// Places a 1000 wide strip by the distance of its top from the parent's top, measured downwards.
// With top 230 and height 140, the sub-tabs end at 370, and the rankings at top 390 follow after a
// gap of 20.
GameObject* Area(const std::string& name, GameObject* parent, float top, float height) {
  GameObject* go = Child(name, parent, {0, 0}, {1000, height});
  RectTransform& t = go->transform();
  t.anchorMin = t.anchorMax = {0.5f, 1};
  t.pivot = {0.5f, 1};
  t.anchoredPosition = {0, -top};
  return go;
}

}  // namespace

// A scrolling list of rows at `offset`; answers where the rows go.
GameObject* ScoreList(GameObject* parent, Vec2 offset, float height) {
  GameObject* list = Child("ScoreList", parent, offset, {960, height});
  // The background takes raycasts so that a drag beginning in the gap between two rows still
  // scrolls the list.
  AddImage(list, "ui/panel", Color{1, 1, 1, 0.55f})->raycastTarget = true;
  // Clips the rows to the list's rectangle; without it, scrolled rows would show outside.
  list->AddComponent<RectMask2D>();
  GameObject* content = Child("Content", list, {0, 0}, {kRowWidth, 0});
  RectTransform& ct = content->transform();
  // Anchor and pivot are both at the top, so the content grows downwards and the first row stays
  // at the list's top edge when the height changes.
  ct.anchorMin = ct.anchorMax = {0.5f, 1};
  ct.pivot = {0.5f, 1};
  // The height of an empty list: 40 is the padding of 20 above plus 20 below. Change it together
  // with `padding`.
  ct.sizeDelta = {kRowWidth, 40};
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->spacing = kRowSpacing;
  column->childForceExpandHeight = false;
  column->padding = {0, 0, 20, 20};
  auto* scroll = list->AddComponent<ScrollRect>();
  scroll->content = &content->transform();
  scroll->horizontal = false;
  list->AddComponent<home::MainMenuScrollSyncController>()->sourceScroll = scroll;
  return content;
}

namespace {

// The rows, the locked state and the loading panel of a ranking's tab.
void BuildTabBody(live_ops::JoinableLeaderboardTab* tab, GameObject* root, Vec2 listOffset,
                  float listHeight) {
  // Both kinds of tab pass through here by way of their common base type. The caller picks the
  // list's place and height, while the message, the start button and the loading panel are centred
  // on the root whatever the list's size.
  tab->content = ScoreList(root, listOffset, listHeight);

  Text* limit = AddText(Child("LevelLimitMessage", root, {0, 80}, {860, 200}), "", 54, kTitleColor, "bold");
  limit->gameObject().SetActive(false);
  tab->levelLimitMessage = limit;
  LabelledButton start = AddButton("StartButton", root, {0, -120}, {460, 160}, "شروع");
  // Message and start button are hidden separately, so a locked tab can show the message without
  // offering the start.
  start.button->gameObject().SetActive(false);
  tab->startButton = start.button;

  GameObject* loading = Child("LoadingPanel", root, {0, 0}, {700, 420});
  AddImage(loading, "ui/panel", Color::White());
  tab->loadingText = AddText(Child("LoadingText", loading, {0, 90}, {640, 110}), "", 50, kTitleColor, "bold");
  // The spinner and the retry button occupy the same part of the panel, y -105 to -15 and -160 to
  // -20, so they are meant to take turns; the spinner is the one left active.
  GameObject* spin = Child("MiniSpinLoading", loading, {0, -60}, {90, 90});
  AddImage(spin, "ui/well", Color::Hex(0xE0B25A), ImageType::Simple);
  tab->miniSpinLoading = spin;
  LabelledButton retry = AddButton("RetryButton", loading, {0, -90}, {380, 140}, "تلاش دوباره");
  retry.button->gameObject().SetActive(false);
  tab->retryButton = retry.button;
  loading->SetActive(false);
  tab->loadingPanel = loading;
}

live_ops::GlobalLeaderboardTab* BuildGlobalTab(GameObject* root) {
  auto* tab = root->AddComponent<live_ops::GlobalLeaderboardTab>();
  // The root is 1260 high, so a centred list of 1240 leaves a margin of 10 above and below.
  BuildTabBody(tab, root, {0, 0}, 1240);
  return tab;
}

// The weekly tab: the count-down and the top three ranks' gift banners over the rows.
live_ops::TournamentLeaderboardTab* BuildWeeklyTab(GameObject* root) {
  auto* tab = root->AddComponent<live_ops::TournamentLeaderboardTab>();
  // The header covers y 380 to 620. The list below it, 980 high and centred at -130, reaches up to
  // 360, which leaves a gap of 20; resizing one means moving the other.
  GameObject* header = Child("Header", root, {0, 500}, {960, 240});
  AddImage(header, "ui/panel", Color::Hex(0xFFF6E4));
  AddText(Child("Ends", header, {250, 70}, {420, 70}), "پایان مسابقه:", 40, kBodyColor, "bold");
  Text* timer = AddText(Child("Timer", header, {-160, 70}, {460, 70}), "", 40, kTitleColor, "bold");
  timer->gameObject().SetActive(false);
  tab->timerText = timer;
  // Right to left: rank 1 on the right.
  for (int rank = 1; rank <= 3; ++rank) {
    // Steps 300 to the left per rank: x is 300 for rank 1, 0 for rank 2 and -300 for rank 3. At
    // 280 wide, the banners stay 20 apart.
    GameObject* banner = Child("BannerRankGift-" + std::to_string(rank), header,
                               {300.f - (rank - 1) * 300.f, -40}, {280, 130});
    AddImage(banner, "ui/well", Color::Hex(0xF3DDB0));
    auto* gift = banner->AddComponent<live_ops::BannerRankGift>();
    gift->rank = rank;
    AddText(Child("Rank", banner, {70, 0}, {130, 110}),
            rank == 1   ? "نفر اول"
            : rank == 2 ? "نفر دوم"
                        : "نفر سوم",
            34, kTitleColor, "bold");
    GameObject* open = Child("OpenGift", banner, {-65, 0}, {110, 110});
    // The sprite is chosen by number, so ranks 1 to 3 need pictures named TournamentGiftBox-1 to
    // TournamentGiftBox-3.
    AddImage(open, "TournamentGiftBox-" + std::to_string(rank), Color::White(), ImageType::Simple);
    gift->openGiftButton = open->AddComponent<Button>();
    gift->giftBox = GiftTooltip(banner, {0, -160});
    // Pushed in rank order, so index 0 holds rank 1; the gift's own `rank` field carries the same
    // information.
    tab->bannerRankGifts.emplace_back(gift);
  }
  BuildTabBody(tab, root, {0, -130}, 980);
  return tab;
}

void BuildTournamentResultPopup(GameObject& root) {
  const Vec2 size{1000, 1500};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<live_ops::TournamentResultPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = "JellyEnter";
  popup->exitAnimationKey = "JellyExit";
  AddText(Child("Title", panel, {0, 640}, {800, 120}), "نتایج مسابقه‌ی هفتگی", 60,
          kTitleColor, "bold");
  // Reuses the tabs' list. At 1080 high around y 20 it spans -520 to 560, between the button's top
  // at -555 and the title's bottom at 580.
  popup->content = ScoreList(panel, {0, 20}, 1080);
  popup->closeButtons.emplace_back(
      AddButton("CloseButton", panel, {0, -630}, {420, 150}, "دریافت", true).button);
  // The labelled button and the cross go into the same list, so both close the popup in the same
  // way.
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

void BuildLeaderboardPage(GameObject* page) {
  GameObject* tabs = Area("SubTabs", page, 230, 140);
  LabelledButton global =
      AddButton("GlobalLeaderboardButton", tabs, {230, 0}, {440, 130}, "رتبه‌بندی کل", true);
  LabelledButton weekly =
      AddButton("WeeklyTournamentButton", tabs, {-230, 0}, {440, 130}, "مسابقه‌ی هفتگی", true);
  GameObject* globalRoot = Area("GlobalLeaderboard", page, 390, 1260);
  GameObject* weeklyRoot = Area("WeeklyLeaderboard", page, 390, 1260);
  // The two roots cover the same area, so just one may be active; the page opens on the all-time
  // ranking.
  weeklyRoot->SetActive(false);

  // The handler gets the roots, the buttons and the tab components, which is what it takes to
  // switch between the rankings. The tabs are built while their fields are being filled, and the
  // weekly one is built under a root that is already inactive.
  auto* handler = page->AddComponent<live_ops::LeaderboardHandler>();
  handler->globalLeaderboard = globalRoot;
  handler->weeklyLeaderboard = weeklyRoot;
  handler->globalLeaderboardButton = global.button;
  handler->weeklyTournamentButton = weekly.button;
  handler->globalLeaderboardTab = BuildGlobalTab(globalRoot);
  handler->tournamentLeaderboardTab = BuildWeeklyTab(weeklyRoot);
}

// The three row keys need a lambda because the builder takes a second argument: all-time rows
// count levels, while weekly and result rows count points. The other two builders already have the
// expected signature.
void RegisterLeaderboardTemplates(Assets& assets) {
  assets.RegisterTemplate(live_ops::GlobalLeaderboardController::RowKey,
                          [](GameObject& root) { BuildScoreRow(root, "مرحله"); });
  assets.RegisterTemplate(live_ops::TournamentLeaderboardController::RowKey,
                          [](GameObject& root) { BuildScoreRow(root, "امتیاز"); });
  assets.RegisterTemplate(live_ops::TournamentResultPopup::RowKey,
                          [](GameObject& root) { BuildScoreRow(root, "امتیاز"); });
  assets.RegisterTemplate(live_ops::LeaderboardGift::TemplateKey, BuildLeaderboardGift);
  assets.RegisterTemplate(live_ops::TournamentResultPopup::PopupKey, BuildTournamentResultPopup);
}

}  // namespace content
