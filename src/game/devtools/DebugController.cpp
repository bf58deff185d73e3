/*
 * Fills the overlay's lists and ties its controls to the Config overrides and to the chip maker.
 * Adding a chip puts it on the character at once and then asks the backend, and a chip that is not
 * accepted is taken off again. The label polls the character each frame, so it follows both steps.
 */
#include "game/devtools/DebugController.h"

#include "engine/widgets/Widgets.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"

namespace tarnwick {

TARNWICK_COMPONENT(DebugController);

void DebugController::OnEnable() {
    Init();
}

void DebugController::Init() {
    // OnEnable runs again each time the overlay is shown, and a second pass would add every
    // handler twice. The map list is therefore the one known at the first showing.
    if (isInit) return;
    isInit = true;
    GameController& root = GameController::Instance();

    std::vector<std::string> maps;
    maps.reserve(root.MapInfos.size());
    for (const MapInfo& map : root.MapInfos) maps.push_back(map.ID);
    Controls.MapDropdown->SetOptions(std::move(maps));
    Controls.MapDropdown->OnValueChanged.Add(
        *this, [this](int /*index*/) { Config::OverrideMap = Controls.MapDropdown->SelectedText(); });

    Controls.FriendlyDamageToggle->OnValueChanged.Add(*this, [](bool isOn) { Config::OverrideFriendlyFire = isOn; });
    Controls.MobileToggle->OnValueChanged.Add(*this, [](bool isOn) {
        Config::OverrideMobile = isOn;
        GameController& game = GameController::Instance();
        game.StartRoutine(game.ReloadOnMobileChange());
    });

    std::vector<std::string> weapons;
    for (const WeaponType type : WeaponTypes()) weapons.emplace_back(EnumName(type));
    Controls.ChipsWeapon->SetOptions(std::move(weapons));
    Controls.ChipsAddButton->OnClick.Add(*this, [this] { addChip(); });
}

void DebugController::addChip() {
    const auto& character = GameController::Instance().Character;
    if (!character) return;
    const std::vector<WeaponType> types = WeaponTypes();
    const int weapon = Controls.ChipsWeapon->Value();
    if (weapon < 0 || weapon >= static_cast<int>(types.size())) return;
    // The weapon index looks up the same list that filled the dropdown, so index 2 is Assault.
    // Quality and target are cast straight from the index, so their options must follow the order
    // of the enum values.
    const Chip chip{.WeaponType = types[weapon],
                    .Quality = static_cast<ChipQuality>(Controls.ChipsQuality->Value()),
                    .Target = static_cast<ChipTarget>(Controls.ChipsTarget->Value())};
    character->Chips.push_back(chip);
    StartRoutine(sendChip(chip));
}

Routine DebugController::sendChip(Chip chip) {
    GameController& root = GameController::Instance();
    // A copy of the pointer keeps this character alive over the wait, so the chip comes off the
    // same one even if the root gets another meanwhile.
    const std::shared_ptr<Character> character = root.Character;
    std::optional<bool> accepted;
    std::optional<std::string> refusal;
    try {
        co_await root.Client->ChipAdd(chip, [&accepted](bool isOk) { accepted = isOk; });
    } catch (const std::exception& error) {
        refusal = error.what();
    }
    if (accepted.value_or(false)) co_return;
    // The chip was shown at once; one that the backend did not keep goes again. Without a reply the connection
    // panel speaks for itself.
    if (character) {
        auto& chips = character->Chips;
        if (const auto last = std::ranges::find(chips.rbegin(), chips.rend(), chip); last != chips.rend()) {
            // The search runs backwards to hit the newest equal chip. A reverse iterator's base
            // lies one past its element, hence the step: in {A, B, A} the match is index 2, and
            // next(last).base() is index 2 as well.
            chips.erase(std::next(last).base());
        }
    }
    if (refusal) root.ShowError(*refusal);
}

void DebugController::OnUpdate() {
    if (!GameController::IsInit) return;
    const auto& character = GameController::Instance().Character;
    Controls.ChipsLabel->SetText(fmt::format("Chips: {}", character ? character->Chips.size() : 0));
}

}  // namespace tarnwick
