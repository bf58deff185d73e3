/*
 * Runs the prize chest: it loads the prizes into a strip of cards, spins the strip and pays out
 * what the backend answers. Show resets the screen and starts load, which enables the button at
 * its end; a press then starts startSpinning, with requestPrize running beside it. The two meet in
 * rouletteItem and _spinFailed, and the strip keeps moving until one is set. The prize is credited
 * when the reply comes; afterSpin presents it once the player claims.
 */
#include "game/menus/RouletteScreen.h"

#include <cmath>

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/AudioManager.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/RouletteItemController.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(RouletteScreen);

namespace {
constexpr float kFadeSeconds = 0.4f;
constexpr float kCardFadeSeconds = 0.3f;
constexpr float kCardFadeGap = 0.1f;
constexpr float kFlashAlpha = 0.4f;
/// At full speed the strip passes many cards a second: the ticks thin out to this many.
constexpr double kTickGap = 0.06;
}  // namespace

void RouletteScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("ItemPrefab", ItemPrefab);
    fields("IconCrystal", Icons.Crystal);
    fields("IconCoin", Icons.Coin);
    fields("IconKey", Icons.Key);
    fields("IconConsumable", Icons.Consumable);
    fields("TimeSpinAccelerate", TimeSpinAccelerate);
    fields("TimeSpinDuration", TimeSpinDuration);
    fields("TimeSpinReachTarget", TimeSpinReachTarget);
    fields("MaxSpeedSpin", MaxSpeedSpin);
}

void RouletteScreen::OnEnable() {
    BaseScreen::OnEnable();
    InitExecute([this] {
        Controls.CloseButton->OnClick.Add(*this, [this] { Close(); });
        Controls.BtnBottom->OnClick.Add(*this, [this] { OnBottomButton(); });
        content = Controls.Content;
        viewPort = Handle<widgets::Rect>(content->ParentRect());
    });
}

// One button both spins and claims, depending on the state. The spin's handle is kept so that
// endFailedSpin can stop it.
void RouletteScreen::OnBottomButton() {
    switch (state) {
        case Won: StartRoutine(afterSpin()); break;
        case Spinning: break;
        default:
            if (Player().ChestKeys > 0) {
                _spin = StartRoutine(startSpinning());
            } else {
                GameController().StartRoutine(ScreenManager->Screens.Popup->ShowNoChestKeys());
            }
            break;
    }
}

void RouletteScreen::UpdateLocale() {
    Controls.Title->SetText(Locale::prize_chest());
    Controls.SubTitle->SetText(Locale::your_keys_0(Player().ChestKeys));
    Controls.LoaderLabel->SetText(Locale::wait());
}

BaseScreen& RouletteScreen::Show() {
    UpdateLocale();
    for (Node* card : Controls.Content->GetNode().Children()) card->Destroy();
    itemList.clear();
    Controls.Loader.SetActive(true);
    Controls.Hideable->SetAlpha(0);
    setState(Ready);
    spinSpeed = 0;
    _spinFailed = false;
    rouletteItem.reset();
    // setState(Ready) has just shown the button; it cannot be pressed until load has finished.
    Controls.BtnBottom->SetInteractable(false);
    BaseScreen::Show();
    StopAllRoutines();
    StartRoutine(load());
    return *this;
}

void RouletteScreen::setState(int nState) {
    state = nState;
    Controls.BtnBottom.SetActive(nState == Ready || nState == Won);
    Controls.BtnBottomImage.SetActive(nState == Ready);
    Controls.SubTitle3.SetActive(nState == Won);
    Controls.Blocker.SetActive(nState == Spinning);
    Controls.SubTitle3->SetText(Locale::claim_your_reward());
    // Entering Spinning costs one key here, ahead of the backend's answer, so it must happen once
    // per spin: 3 keys become 2, and the labels below show 2. endFailedSpin gives the key back.
    if (nState == Spinning) --Player().ChestKeys;
    Controls.KeyLabel->SetNumber(Player().ChestKeys);
    switch (nState) {
        case Ready:
            Controls.ItemsScroll->HasInertia = true;
            Controls.SubTitle2->SetText(Locale::whats_in_todays_chest());
            Controls.BtnBottomLabel->SetText(Locale::start());
            break;
        case Spinning:
            Controls.ItemsScroll->HasInertia = false;
            Controls.SubTitle2->SetText(Locale::youll_be_lucky());
            break;
        case Won:
            Controls.ItemsScroll->HasInertia = true;
            Controls.SubTitle2->SetText(Locale::congratulation());
            Controls.BtnBottomLabel->SetText(Locale::claim());
            break;
        default: break;
    }
    Controls.SubTitle->SetText(Locale::your_keys_0(Player().ChestKeys));
}

Routine RouletteScreen::load() {
    std::optional<std::vector<RouletteItem>> prizes;
    co_await GameController().Client->RouletteItemsGet(
        [&prizes](std::optional<std::vector<RouletteItem>> received) { prizes = std::move(received); });
    // Without a list the loader stays up and the button stays disabled.
    if (!prizes) co_return;

    Node& strip = Controls.Content->GetNode();
    for (const RouletteItem& prize : *prizes) {
        auto& card = GetWorld().Instantiate(ItemPrefab, &strip).Require<RouletteItemController>();
        card.Init(prize, *this);
        card.Controls.CanvasGroup->SetAlpha(0);
        itemList.emplace_back(&card);
    }
    co_await EndOfFrame{};
    Controls.Content->SetAnchoredPosition({kStripStart, 0});
    // Starts from the card now in the centre, so the first spinning frame does not tick for a card
    // that has not changed.
    _tickCard = centreCard();
    StartRoutine(loadImages());
    Controls.Loader.SetActive(false);
    // A strip without prizes has nothing to land on: it cannot be spun.
    if (itemList.empty()) co_return;
    Controls.BtnBottom.SetActive(true);
    Controls.Hideable->FadeTo(1, kFadeSeconds).SetEase(Ease::OutCubic);

    // A copy of the handles, because the loop waits between cards; one destroyed meanwhile is
    // skipped.
    const std::vector<Handle<RouletteItemController>> cards = itemList;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        widgets::CanvasGroup& group = *cards[i]->Controls.CanvasGroup;
        if (i >= kFirstShownCard && i < kFirstShownCard + kShownCards) {
            group.FadeTo(1, kCardFadeSeconds).SetEase(Ease::OutCubic);
            co_await Seconds{kCardFadeGap};
        } else {
            group.SetAlpha(1);
        }
    }
    co_await Seconds{0.2};
    Controls.BtnBottom->SetInteractable(true);
}

Routine RouletteScreen::loadImages() {
    const std::vector<Handle<RouletteItemController>> cards = itemList;
    for (const Handle<RouletteItemController>& card : cards) {
        if (card) co_await card->loadImage();
    }
}

// The strip moves left, so its x falls and the index grows. With a viewport 1000 wide and a pitch
// of 250, an x of -600 gives 1100 / 250 = 4.4, hence card 4.
int RouletteScreen::centreCard() const {
    if (!content || !viewPort) return 0;
    return static_cast<int>(std::floor((viewPort->Width() * 0.5f - content->AnchoredPosition().x) / kCardPitch));
}

void RouletteScreen::OnUpdate() {
    if (!content || !viewPort) return;
    if (spinSpeed > 0) {
        Vector2 position = content->AnchoredPosition();
        position.x -= spinSpeed * DeltaTime();
        // The strip loops: near its end it starts again from its first card.
        const float w = content->Width(), v = viewPort->Width();
        // The sum comes down to w - v + x, the length of strip left beyond the right edge. With w
        // 6000 and v 1000 that is 5000 + x, so the jump to 0 comes once x is below -4500.
        if (w - (v * 0.5f - (position.x - v * 0.5f)) < 500) position.x = 0;
        content->SetAnchoredPosition(position);
    }
    if (state == Spinning) {
        const int card = centreCard();
        const double now = GetClock().Time();
        if (card != _tickCard && now - _lastTick >= kTickGap) {
            AudioManager::Play(&GameAudioClips::UIList);
            _lastTick = now;
        }
        // Updated even when the gap swallowed the sound, so a skipped tick is not played late.
        _tickCard = card;
    }
}

// Counts the cards that have passed, moves on by kShownCards and wraps. With a pitch of 200, 5
// shown cards and 12 in all, an x of -2100 gives 10, then 15, then 3. The second modulo keeps the
// result in range for a negative count: -7 gives -2, then 10.
int RouletteScreen::LandingIndex(float stripX, int cards) {
    if (cards <= 0) return 0;
    const int a = static_cast<int>(std::floor(stripX / -kCardPitch));
    return ((a + kShownCards) % cards + cards) % cards;
}

Routine RouletteScreen::startSpinning() {
    if (state > Ready || itemList.empty()) co_return;
    setState(Spinning);
    GetTweens()
        .To(*this, spinSpeed, MaxSpeedSpin, TimeSpinAccelerate, [this](float speed) { spinSpeed = speed; })
        .SetEase(Ease::InCubic);
    // Cleared before the request starts, so the last spin's result cannot end this one and a quick
    // reply is not wiped.
    rouletteItem.reset();
    _spinFailed = false;
    // A routine of its own: it runs during the spin, and on failure it stops _spin without
    // stopping itself.
    StartRoutine(requestPrize());

    co_await Seconds{TimeSpinAccelerate + TimeSpinDuration};
    // Besides the prize, the strip must be past half its width: at width 6000, x below -3000. A
    // reply too late for this lap is caught on a later one, as OnUpdate keeps looping the strip.
    co_await Until{[this] {
        return _spinFailed || (content->AnchoredPosition().x < -content->Width() * 0.5f && rouletteItem.has_value());
    }};
    if (_spinFailed) co_return;

    // The tween writes spinSpeed and OnUpdate moves the strip by it; both must rest before the
    // landing tween takes over the position.
    GetTweens().Stop(*this);
    spinSpeed = 0;
    const int index = LandingIndex(content->AnchoredPosition().x, static_cast<int>(itemList.size()));
    if (const Handle<RouletteItemController>& card = itemList[index]) {
        // The landing card is rewritten as the won prize, so the strip can stop wherever it
        // happens to be.
        card->Init(*rouletteItem, *this);
        card->StartRoutine(card->loadImage());
    }
    const Handle<widgets::Rect> strip = content;
    GetTweens()
        .To(*strip, strip->AnchoredPosition().x, LandingX(index), TimeSpinReachTarget,
            [strip](float x) { strip->SetAnchoredPosition({x, strip->AnchoredPosition().y}); })
        .SetEase(Ease::OutCubic);
    // As long as the landing tween, so the claim button comes when the strip is at rest.
    co_await Seconds{TimeSpinReachTarget};
    setState(Won);
    AudioManager::Play(&GameAudioClips::BonusAppear);

    widgets::Image& white = *Controls.White;
    white.SetAlpha(kFlashAlpha);
    Controls.White.SetActive(true);
    white.FadeTo(0, kFadeSeconds).SetEase(Ease::OutCubic);
    co_await Seconds{kFadeSeconds};
    Controls.White.SetActive(false);
}

Routine RouletteScreen::requestPrize() {
    std::optional<RouletteItem> prize;
    std::optional<std::string> refusal;
    try {
        co_await GameController().Client->RouletteSpin(
            [&prize](std::optional<RouletteItem> received) { prize = std::move(received); });
    } catch (const std::exception& error) {
        // Kept as text, because a coroutine cannot co_await inside a catch handler; the failure is
        // dealt with below.
        refusal = error.what();
    }
    if (prize && prize->Type != RouletteItemType::None) {
        rouletteItem = std::move(prize);
        ProcessItem();
    } else if (prize) {
        rouletteItem = std::move(prize);
    } else {
        // Refused, or no reply: the connection panel says the latter for itself.
        co_await endFailedSpin(std::move(refusal));
    }
}

Routine RouletteScreen::endFailedSpin(std::optional<std::string> error) {
    _spinFailed = true;
    // Its wait would otherwise go on into a later spin.
    _spin.Stop();
    GetTweens().Stop(*this);
    spinSpeed = 0;
    if (error) GameController().ShowError(*error);
    // The key was spent here alone; the reload below brings the backend's own count.
    ++Player().ChestKeys;
    // Called twice: here the labels show the returned key, and after the reload they show the
    // loaded count. The button stays disabled in between, so no spin starts on a count about to
    // change.
    setState(Ready);
    Controls.BtnBottom->SetInteractable(false);
    if (GameController().Client) {
        // Started on the root object, so StopAllRoutines on this screen does not cut the reload
        // short.
        const RoutineHandle reload = GameController().StartRoutine(GameController().LoadUser(true));
        co_await reload;
    }
    setState(Ready);
    Controls.BtnBottom->SetInteractable(true);
}

// Credits the local player before the strip lands. A key prize becomes visible when setState(Won)
// rewrites the key labels: 2 left plus 1 won gives 3.
void RouletteScreen::ProcessItem() {
    if (!rouletteItem) return;
    Character& player = Player();
    const RouletteItem& prize = *rouletteItem;
    switch (prize.Type) {
        case RouletteItemType::Coin: player.Money += prize.IntValue; break;
        case RouletteItemType::Crystal: player.Crystalls += prize.IntValue; break;
        case RouletteItemType::Item:
            for (const ItemPtr& item : GameController().AllItems()) {
                if (item->Id == prize.ItemId) {
                    player.Inventory.AddItem(item, 0, prize.IntValue);
                    break;
                }
            }
            break;
        case RouletteItemType::Chip:
            if (prize.Chip) player.Chips.push_back(*prize.Chip);
            break;
        case RouletteItemType::ChestKey: player.ChestKeys += prize.IntValue; break;
        default: break;
    }
}

Routine RouletteScreen::afterSpin() {
    if (!rouletteItem) co_return;
    PopupScreen& popup = *ScreenManager->Screens.Popup;
    // Copied, because Show can reset rouletteItem while a popup is waited for.
    const RouletteItem prize = *rouletteItem;
    switch (prize.Type) {
        case RouletteItemType::Coin: co_await popup.ShowRouletteRewardCoinsOrCrystals(prize.IntValue, true); break;
        case RouletteItemType::Crystal: co_await popup.ShowRouletteRewardCoinsOrCrystals(prize.IntValue, false); break;
        case RouletteItemType::Item: {
            ItemPtr found;
            for (const ItemPtr& item : GameController().AllItems()) {
                if (item->Id == prize.ItemId) found = item;
            }
            if (found) co_await popup.ShowRouletteRewardItem(found, prize.IntValue);
            break;
        }
        case RouletteItemType::Chip:
            if (prize.Chip) co_await popup.ShowChipInfo(*prize.Chip);
            break;
        case RouletteItemType::ChestKey:
            // The roulette stays open; a new spin needs it opened afresh.
            co_await popup.ShowRouletteRewardChestKey(1);
            co_return;
        default: break;
    }
    // Closes just when the roulette is still in front; another screen may have come up during the
    // popup.
    if (IsShown && ScreenManager->Top() == this) Close();
}

}  // namespace tarnwick
