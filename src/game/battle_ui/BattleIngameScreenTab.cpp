/*
 * Draws the HUD by polling: Show and each OnUpdate call Refresh, which reads the current
 * BattleView and sets the controls from it. Input goes the other way, from the handlers of
 * OnCreate straight into the view's flags and callbacks. Hit flashes, messages and medals are
 * pushed in by calls and run on tweens and routines beside that polling. Both kinds of countdown
 * share the handle _countdownController, so Refresh starts one only while no other is on screen.
 */
#include "game/battle_ui/BattleIngameScreenTab.h"

#include "engine/base/Log.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/battle/CountdownController.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleUiRules.h"
#include "game/battle_ui/BattleView.h"
#include "game/battle_ui/TouchControls.h"
#include "game/battle_ui/WeaponButtonController.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(BattleIngameScreenTab);

namespace {
constexpr Color kWhite{1, 1, 1, 1};
// The clock's colour from 5 seconds left down to 0; Refresh uses kWhite above that and throughout
// the warm-up.
constexpr Color kRed{1, 0.25f, 0.2f, 1};
}  // namespace

void BattleIngameScreenTab::Describe(FieldTable& fields) {
    fields("WeaponButtonPrefab", WeaponButtonPrefab);
    fields("ActionSprites", ActionSprites);
    fields("TopSprites", TopSprites);
    fields("PrewarmSprites", PrewarmSprites);
    fields("CountdownPrefab", CountdownPrefab);
    fields("CountdownStartPrefab", CountdownStartPrefab);
}

void BattleIngameScreenTab::OnDisable() {
    if (_countdownController) _countdownController->Destroy();
    // The handle is emptied too, so that Refresh can start a new countdown when the tab is back.
    _countdownController = {};
}

void BattleIngameScreenTab::startCountdown(const TemplateRef& countdown, Node& parent, int seconds) {
    // With no template set, the handle stays as it is and no countdown appears.
    if (!countdown) return;
    _countdownController = GetWorld().Instantiate(countdown, &parent, [seconds](Node& made) {
        if (seconds > 0) made.Require<CountdownController>().SecondsLeft = seconds;
    });
}

void BattleIngameScreenTab::OnCreate() {
    Controls.PauseButton->OnClick.Add(*this, [this] { Screen->SetIsPaused(true); });
    // Called at each press, so the handlers act on the battle that is current then and do nothing
    // when there is none.
    const auto battle = [] { return BattleView::Current; };
    Controls.MobileBtnGrenade->OnClick.Add(*this, [battle] {
        if (const auto view = battle(); view && view->ThrowGrenade) view->ThrowGrenade();
    });
    Controls.MobileBtnMedkit->OnClick.Add(*this, [battle] {
        if (const auto view = battle(); view && view->UseMedkit) view->UseMedkit();
    });
    // OnHold reports the release as well as the press, so the flag follows the finger; a plain
    // click could not clear it again.
    Controls.MobileBtnJump->OnHold.Add(*this, [battle](bool value) {
        if (const auto view = battle()) view->IsJumping = value;
    });
    Controls.MobileBtnReload->OnHold.Add(*this, [battle](bool value) {
        if (const auto view = battle()) view->IsReloading = value;
    });
    Controls.MobileBtnAim->OnHold.Add(*this, [battle](bool value) {
        if (const auto view = battle()) view->IsAiming = value;
    });
    Controls.MobileBtnShoot->OnHold.Add(*this, [battle](bool value) {
        // Shoot is a call and not a flag, so only the press (true) fires and the release is
        // ignored.
        if (const auto view = battle(); view && value && view->Shoot) view->Shoot();
    });
}

void BattleIngameScreenTab::UpdateWeaponButtons() {
    constexpr ItemSlot kSlots[] = {ItemSlot::Melee, ItemSlot::Light, ItemSlot::Main, ItemSlot::Heavy,
                                   ItemSlot::Special};
    for (Node* button : Controls.WeaponsHolder->Children()) button->Destroy();
    _weaponButtons.clear();
    const auto battle = BattleView::Current;
    for (size_t index = 0; index < std::size(kSlots); ++index) {
        const ItemSlot slot = kSlots[index];
        // Without a battle the count is 0 for each slot, which gives five unbound buttons.
        const auto equipped =
            battle ? std::ranges::count(battle->Weapons, slot, &BattleViewWeapon::Slot) : std::ptrdiff_t{0};
        if (equipped > 1) throw Error("Two weapons are equipped in the {} quick slot", EnumName(slot));
        auto& button =
            GetWorld().Instantiate(WeaponButtonPrefab, &*Controls.WeaponsHolder).Require<WeaponButtonController>();
        if (equipped == 1) {
            button.Slot = slot;
            // Numbers start at 1 and follow the slot's place, not the count of weapons: Main is at
            // index 2 and gets 3 even if the slots before it are empty.
            button.Number = static_cast<int>(index) + 1;
        }
        // Unbound buttons are stored too, so an index into WeaponButtons() matches the one in
        // kSlots.
        _weaponButtons.emplace_back(&button);
    }
}

void BattleIngameScreenTab::Show() {
    // Filled in before the tab appears, so that it does not open with values from its last use.
    Refresh();
    BaseScreenTab::Show();
}

void BattleIngameScreenTab::OnUpdate() {
    Refresh();
}

void BattleIngameScreenTab::Refresh() {
    const auto battle = BattleView::Current;
    if (!battle) return;
    const BattleView& view = *battle;
    const BattleViewAvatar& avatar = view.Avatar;
    // This is a separate test from the IsMobile one that shows MobileControls, so neither can be
    // replaced by the negation of the other.
    const bool desktop = !GameController::IsMobileOrStandalone();
    const bool prewarm = view.Room == RoomState::PreWarm || view.Room == RoomState::PreWarmJoined;

    Controls.MobileControls.SetActive(GameController::IsMobile() && view.GrabControls);
    Controls.Healing_fx.SetActive(avatar.IsHealing);
    Controls.SniperText.SetActive(desktop && avatar.Weapon && *avatar.Weapon != WeaponType::Melee);
    Controls.HelpText.SetActive(desktop);
    Controls.MobileBtnShoot.SetActive(avatar.Weapon && !avatar.AutoShoot);
    Controls.MobileBtnReload.SetActive(avatar.Weapon && *avatar.Weapon != WeaponType::Machine);
    Controls.MobileBtnAim.SetActive(avatar.Weapon && avatar.CanAim);
    Controls.SniperText->SetText(avatar.IsAiming ? Locale::aim_hint_off() : Locale::aim_hint());
    Controls.PrewarmText.SetActive(prewarm);

    if (!prewarm) {
        Controls.ToBattleText->SetText(Locale::battle_());
        Controls.ToBattleText.SetActive(GetClock().Time() - view.SpawnedTime < 4);
        Controls.PrewarmImage.SetActive(false);
        // A negative TimeLeft leaves the clock's last text and colour in place.
        if (view.TimeLeft >= 0) {
            Controls.TimeText->SetText(FormatClock(view.TimeLeft));
            Controls.TimeText->SetColor(view.TimeLeft <= 5 ? kRed : kWhite);
            // On the HUD's own canvas, which is always shown. Below one whole second a countdown would have
            // nothing to count.
            const int seconds = static_cast<int>(view.TimeLeft);
            // The cast drops the fraction: at 4.98 left the countdown gets 4. The handle test
            // matters because this runs each frame and would otherwise add a countdown every time.
            if (view.TimeLeft <= 5 && seconds > 0 && !_countdownController) {
                startCountdown(CountdownPrefab, GetNode(), seconds);
            }
        }
    } else {
        Controls.ToBattleText.SetActive(false);
        Controls.TimeText->SetText(Locale::waiting());
        Controls.TimeText->SetColor(kWhite);
        const bool joined = view.Room == RoomState::PreWarmJoined;
        Controls.PrewarmText->SetText(joined ? Locale::player_joined_() : Locale::waiting_for_players_());
        Controls.PrewarmImage.SetActive(true);
        if (PrewarmSprites.size() >= 2) Controls.PrewarmImage->SetSprite(PrewarmSprites[joined ? 1 : 0]);
        // Waiting arms the flag and the first joined frame uses it up, so the countdown starts
        // once per change from waiting to joined. A tab that first sees the room already joined
        // shows none. The handle is tested before the exchange, so a countdown still on screen
        // does not use up the flag.
        if (!joined) {
            countdownStart = true;
        } else if (!_countdownController && std::exchange(countdownStart, false)) {
            startCountdown(CountdownStartPrefab, *Controls.CountDownStartHolder, 0);
        }
    }

    const BattleViewPlayer* local = view.Local();
    const bool deathmatch = view.ModeInfo.Mode == BattleMode::Deathmatch;
    Controls.Ranks.SetActive(deathmatch);
    if (deathmatch && local) {
        // Players who are not in the battle count neither for the rank nor for the total: with
        // four listed and three in battle the text is "/3".
        std::vector<int> scores;
        for (const BattleViewPlayer& player : view.Players) {
            if (player.InBattle) scores.push_back(player.Scores);
        }
        Controls.ScoreText->SetNumber(local->Scores);
        Controls.RankMaxText->SetText("/" + std::to_string(scores.size()));
        Controls.RankText->SetNumber(DeathmatchRank(scores, local->Scores));
    }
    const bool teams = view.ModeInfo.IsTeamMode();
    Controls.Teams.SetActive(teams);
    if (TopSprites.size() >= 2) {
        const SpriteRef& star = TopSprites[view.ModeInfo.Mode == BattleMode::Duel ? 1 : 0];
        Controls.TeamLeftStar->SetSprite(star);
        Controls.TeamRightStar->SetSprite(star);
    }
    if (teams && local) {
        // The left side is the local player's own team whatever its id. A team that is not found
        // shows 0.
        const BattleViewTeam* own = view.TeamGet(local->TeamId);
        Controls.TeamLeftScoreText->SetNumber(own ? own->VictoryPoints : 0);
        Controls.TeamRightScoreText->SetNumber(view.OtherTeam(local->TeamId).VictoryPoints);
    }

    // The bars chase the value, unless it is full.
    const auto chase = [](widgets::Slider& bar, Tween& tween, float ratio) {
        // The old tween must stop first, or it would keep pulling the bar to its former target.
        // Since Refresh runs each frame, a new half-second tween starts each time until the bar
        // has reached the ratio. A ratio of 1 or more skips the animation, so a bar at 0.2 jumps
        // to full.
        tween.Stop();
        if (ratio >= 1) {
            bar.SetValue(ratio);
        } else if (bar.Value() != ratio) {
            tween = bar.AnimateTo(ratio, 0.5f).SetEase(Ease::OutCubic);
        }
    };
    chase(*Controls.HealthBar, _health, avatar.HealthRatio);
    const bool armour = avatar.MaxArmor != 0;
    Controls.ArmorBar.SetActive(armour);
    Controls.ArmorDurability.SetActive(armour);
    if (armour) {
        chase(*Controls.ArmorBar, _armor, avatar.ArmorRatio);
        Controls.ArmorDurability->SetText("x" + std::to_string(avatar.ArmorDurability));
    }

    // On phones the counter would lie under the action buttons: the grenade button shows its fill and count.
    const bool grenade = !avatar.GrenadeName.empty();
    Controls.GrenadeCtrl.SetActive(grenade && desktop);
    // No platform test is needed here: the text lies under "controls", which MobileControls
    // switches as a whole.
    Controls.MobileBtnGrenadeText.SetActive(grenade);
    if (grenade) {
        Controls.GrenadeText->SetText(avatar.GrenadeName + ": " + std::to_string(avatar.Grenades));
        Controls.MobileBtnGrenadeText->SetNumber(avatar.Grenades);
    }
    // An empty optional hides both fills, whether there is no grenade or CooldownFill returns
    // nothing.
    const std::optional<float> grenadeFill =
        grenade ? CooldownFill(avatar.SinceGrenade, avatar.GrenadeReload) : std::nullopt;
    for (const auto* image : {&Controls.GrenadeFill, &Controls.MobileBtnGrenadeFill}) {
        image->SetActive(grenadeFill.has_value());
        if (grenadeFill) (*image)->SetFillAmount(*grenadeFill);
    }
    const float side = ReticleSize(AimDispersionRatio);
    widgets::Rect::Of(*Controls.AimGroup).SetSize({side, side});
    Controls.GrenadeLabel.SetActive(desktop);
    Controls.GrenadeLabel->SetText(Locale::throw_("G"));
    // Weapon is optional, and an empty one does not equal Rifle, so no separate test is needed.
    Controls.SniperScope.SetActive(avatar.IsAiming && !avatar.IsReloading && avatar.Weapon == WeaponType::Rifle);
    Controls.MedkitLabel->SetText(Locale::use("F"));

    const bool medkit = !avatar.MedkitName.empty();
    Controls.Medkit.SetActive(medkit && desktop);
    // The button, its fill and its count are siblings, so their parent is switched to hide all
    // three.
    Controls.MobileBtnMedkit.GetNode().Parent()->SetActive(medkit);
    // Whatever is added below this return is skipped for a player without a medkit.
    if (!medkit) return;
    const std::string count = avatar.MedkitName + ": " + std::to_string(avatar.Medkits);
    Controls.MedkitText->SetText(count);
    Controls.MobileBtnMedkitText->SetText(std::to_string(avatar.Medkits));
    const std::optional<float> fill = CooldownFill(avatar.SinceMedkit, avatar.MedkitReload);
    for (const auto* image : {&Controls.MedkitFill, &Controls.MobileBtnMedkitFill}) {
        image->SetActive(fill.has_value());
        if (fill) (*image)->SetFillAmount(*fill);
    }
}

void BattleIngameScreenTab::OnShot(bool /*headshot*/) {
    // A hit during a flash starts it afresh: the running fade is stopped before alpha goes back to
    // 1, or it would go on dimming the new flash.
    _flash.Stop();
    widgets::Image& image = *Controls.BloodBorderImage;
    image.StopFade();
    image.SetAlpha(1);
    image.GetNode().SetActive(true);
    // The fade may end after the image is gone, so the callback holds a handle and tests it.
    const Handle<widgets::Image> kept = &image;
    _flash = image.FadeTo(0, 1).SetEase(Ease::OutCubic).OnComplete([kept] {
        if (!kept) return;
        kept->GetNode().SetActive(false);
        kept->SetAlpha(1);
    });
}

void BattleIngameScreenTab::ShowMessage(std::string message) {
    // The routine and the fade it started are stopped separately; a fade left running would dim
    // the new line. The string is passed by value, as the routine outlives this call.
    messageCoroutine.Stop();
    Controls.MessageText->StopFade();
    messageCoroutine = StartRoutine(messageAsync(std::move(message)));
}

Routine BattleIngameScreenTab::messageAsync(std::string message) {
    Controls.MessageText->SetText(message);
    Controls.MessageText->SetAlpha(1);
    co_await Seconds{2};
    co_await Controls.MessageText->FadeTo(0, 0.5f).SetEase(Ease::OutCubic);
}

void BattleIngameScreenTab::ShowBattleActions(std::vector<BattleActions> actions) {
    // Medals for a hidden HUD are dropped, not kept for later.
    if (actions.empty() || !GetNode().IsActiveInHierarchy()) return;
    if (Config::IsDebug()) {
        std::string names;
        for (BattleActions action : actions) names += (names.empty() ? "" : ", ") + EnumName(action);
        Log::Info("ShowBattleActions: {}", names);
    }
    // On the battle object, so that the medals end with the battle's scene.
    if (const auto battle = BattleView::Current; battle && battle->StartRoutine) {
        battle->StartRoutine(actionsAsync(std::move(actions)));
    } else {
        GameController().StartRoutine(actionsAsync(std::move(actions)));
    }
}

Routine BattleIngameScreenTab::actionsAsync(std::vector<BattleActions> actions) {
    // Repeats are dropped and the first order is kept: A, B, A shows A, then B.
    std::vector<BattleActions> distinct;
    for (BattleActions action : actions) {
        if (std::ranges::find(distinct, action) == distinct.end()) distinct.push_back(action);
    }
    const auto battle = BattleView::Current;
    // Read once, so kills made while the medals are showing do not change the later pictures.
    const int kills = battle ? battle->Avatar.KillsIn30Seconds : 0;
    for (BattleActions action : distinct) {
        const std::string name = MedalSpriteName(action, kills);
        const auto found =
            std::ranges::find_if(ActionSprites, [&name](const SpriteRef& s) { return s && s->Name == name; });
        // An action without a picture is passed over at once, with no pause in the row.
        if (found == ActionSprites.end()) continue;
        Node& medal = Controls.ActionHolder->CreateChild("image");
        medal.AddComponent<widgets::Rect>();
        auto& image = medal.AddComponent<widgets::Image>();
        image.SetSprite(*found);
        image.SetPreserveAspect(true);
        image.SetNativeSize();
        image.SetAlpha(0);
        medal.SetLocalScale(Vector3(1.3f));
        // Clear can destroy the medal during the waits below, so each use after them goes through
        // this handle.
        const Handle<Node> kept = &medal;
        image.FadeTo(1, 0.3f).SetEase(Ease::Linear);
        GetTweens().To(medal, 1.3f, 1.0f, 0.3f, [kept](float s) {
            if (kept) kept->SetLocalScale(Vector3(s));
        });
        // Counted from the start of the fade-in, so the medal stands still for 1.2 s. With the 0.3
        // s fade-out each one takes 1.8 s.
        co_await Seconds{1.5};
        if (!kept) continue;
        image.FadeTo(0, 0.3f).SetEase(Ease::Linear);
        GetTweens().To(medal, 1.0f, 0.7f, 0.3f, [kept](float s) {
            if (kept) kept->SetLocalScale(Vector3(s));
        });
        co_await Seconds{0.3};
        if (kept) kept->Destroy();
    }
}

void BattleIngameScreenTab::Clear() {
    // Removes only the medals on screen now; a running actionsAsync finds its handle empty and
    // goes on to its next action.
    for (Node* medal : Controls.ActionHolder->Children()) medal->Destroy();
}

}  // namespace tarnwick
