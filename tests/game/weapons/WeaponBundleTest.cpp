/*
 * Checks the compiled weapon bundle against the JSON catalogue, from the parts of each model to
 * the pixels it puts on the screen. The fixture opens the core bundle, the weapon bundle over it
 * and the catalogue anew for each test. Two tests fetch models or pictures from a running host,
 * stepping frames until the answers are in or a deadline passes. Three others place models, keep
 * their centres in world space, take a screenshot and look at the pixels where those centres
 * project. Pictures go to disk only if TARNWICK_PREVIEW_PNGS names a folder.
 */
#include <chrono>
#include <cstdlib>
#include <thread>

#include <nlohmann/json.hpp>

#include "compiler/weapons/WeaponModel.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Rect.h"
#include "game/avatar/WeaponBehaviour.h"
#include "game/core/AssetManager.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"
#include "support/PaintedWorld.h"
#include "support/TestContent.h"
#include "support/TestHost.h"

namespace tarnwick {
namespace {

/// The bundle "weapon" as the host serves it, over the game's own.
struct WeaponBundleTest : testing::Test {
    // Members are built in the order of their declaration, and the weapon bundle takes this one as
    // an argument, so it must stay first.
    assets::Ref<assets::Bundle> core = assets::Bundle::Open(Paths::CompiledContent() / "core.bundle");
    assets::Ref<assets::Bundle> weapons = assets::Bundle::Open(Paths::CompiledContent() / "Data/weapon", core);
    // Read from the source tree, while the bundles are compiled output: after a change to the
    // catalogue the content must be compiled again, or the two disagree.
    nlohmann::json catalogue = nlohmann::json::parse(ReadFile(Paths::Repository() / "content/data/weapons.json"));
};

// Takes x, y and z in that order. A list of fewer than three numbers throws from at() and so fails
// the test; further entries are ignored.
Vector3 PointOf(const nlohmann::json& list) {
    return {list.at(0).get<float>(), list.at(1).get<float>(), list.at(2).get<float>()};
}

// The weapons are made, checked and destroyed one after another in a single world. A failed ASSERT
// ends the whole test at that weapon, while a failed EXPECT lets the loop go on to the next.
TEST_F(WeaponBundleTest, EveryWeaponHasAModelOfEightToThirtyBoxesWithItsMuzzleWhereTheCatalogueFlashes) {
    TestWorld world(core);
    compiler::Job sources({Paths::Repository() / "content"});
    for (const auto& entry : catalogue.items()) {
        const nlohmann::json& weapon = entry.value();
        const std::string asset = weapon.at("asset");
        SCOPED_TRACE(entry.key() + " " + asset);
        const auto model = weapons->Find<Template>(asset);
        ASSERT_TRUE(model);
        Node& node = world.Instantiate(model);

        const auto renderer = node.GetComponent<render::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->GetMesh());
        EXPECT_FALSE(renderer->GetMesh()->Indices.empty());
        // The count comes from building the model again from its sources, not from the bundle's
        // mesh, of which this test sees only indices and bounds.
        const size_t boxes = compiler::weapons::BuildWeaponModel(sources, asset).Boxes;
        EXPECT_GE(boxes, 8u);
        EXPECT_LE(boxes, 30u);
        // Held at the origin.
        const render::Bounds bounds = renderer->GetMesh()->GetBounds();
        // On each axis the origin must lie between the two corners: z from -0.2 to 0.6 passes, z
        // from 0.01 to 0.8 does not.
        EXPECT_TRUE(glm::all(glm::lessThanEqual(bounds.Min, Vector3(0))) &&
                    glm::all(glm::greaterThanEqual(bounds.Max, Vector3(0))));

        const auto behaviour = node.GetComponent<WeaponBehaviour>();
        ASSERT_TRUE(behaviour);
        EXPECT_TRUE(node.GetComponentInChildren<audio::AudioSource>());
        const std::string type = weapon.at("type");
        if (type == "Melee" || type == "Grenade") {
            EXPECT_FALSE(behaviour->Fire);
            // Holds both ways: a grenade must have a rigid body and a melee weapon must not.
            EXPECT_EQ(type == "Grenade", static_cast<bool>(node.GetComponent<physics::RigidBody>()));
        } else {
            const Vector3 flash = PointOf(weapon.at("flash").at("position"));
            ASSERT_TRUE(behaviour->Fire);
            EXPECT_LT(glm::distance(behaviour->Fire->LocalPosition(), flash), 0.02f);
            // The game moves the first particle system to the flash, and draws the flash there.
            const auto muzzle = node.GetComponentInChildren<render::ParticleSystem>(Include::Inactive);
            // The search includes inactive nodes, so a flash that is switched off until the shot
            // is found too.
            ASSERT_TRUE(muzzle);
            EXPECT_LT(glm::distance(muzzle->GetNode().LocalPosition(), flash), 0.02f);
            // The muzzle is the front of the model.
            EXPECT_LT(bounds.Max.z - flash.z, 0.03f);
        }
        node.DestroyNow();
    }
    // Each catalogue entry was found above, so a template that no entry names makes the bundle's
    // count too high. Two entries that share one asset make it too low.
    EXPECT_EQ(weapons->Names(Template::Kind).size(), catalogue.size());
}

TEST_F(WeaponBundleTest, TheHostServesTheModelsAndPicturesThatTheGameAsksFor) {
    TestHost host;
    TestWorld world(core);
    // Stands before the requests below, so that they go to this test's host.
    Config::Set("bundles_url", host.ResourcesUrl() + "Data/");
    Received<TemplateRef> model;
    Received<AssetManager::SpriteRef> large, small, variant, pack, arena;
    AssetManager::GetWeapon("sn_heron", model);
    AssetManager::GetWeaponPreview("sn_heron", large);
    AssetManager::GetWeaponPreview("sn_heron", small, true);
    // A variant of a model, named with a third word, shows the model's picture.
    AssetManager::GetWeaponPreview("pi_six_gold", variant);
    AssetManager::GetConsumablePreview("pack_medkit_2", pack);
    AssetManager::GetMapPreview("harbour", arena);
    // The downloads take the wall clock's time, which the test's frames do not.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Ends as soon as all six answers are in; the thirty seconds are only a ceiling. Here a
    // Received is asked whether it has an answer, and the assertion after the loop asks whether
    // that answer holds anything.
    while (!(model && large && small && variant && pack && arena) && std::chrono::steady_clock::now() < deadline) {
        world.RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(*model && *large && *small && *variant && *pack && *arena);
    // The sizes are a third of the numbers given: about 170.7 by 85.3 for the large picture and
    // 85.3 by 42.7 for the small one, so the extra argument `true` halves each side.
    EXPECT_EQ((*large)->Size(), Vector2(512, 256) / 3.0f);
    EXPECT_EQ((*small)->Size(), Vector2(256, 128) / 3.0f);
    EXPECT_TRUE(world.Instantiate(*model).GetComponent<WeaponBehaviour>()->Fire);
}

/// The roulette's reward popup shows a weapon's preview at its native size, inside the frame of the item picture.
/// TARNWICK_PREVIEW_PNGS=folder keeps the picture as popup.png.
TEST_F(WeaponBundleTest, ARewardPopupShowsTheWeaponsPreviewWithinItsFrame) {
    TestHost host;
    PaintedWorld world({1280, 720}, OpenTestContent());
    world.Instantiate(world.Content()->Get<Template>("screens_preview"));
    GameController& root = GameController::Instance();
    root.Character = std::make_shared<Character>();
    world.RunFrames();
    Config::Set("bundles_url", host.ResourcesUrl() + "Data/");
    const Handle<PopupScreen> popup = root.ScreenManager->Screens.Popup;
    auto item = std::make_shared<ItemWeapon>();
    // The id and the asset differ on purpose of the check: `sh_dragon` is the name the bundle
    // knows, `sh_4` is not used to look up a model in these tests.
    item->Id = "sh_4";
    item->Asset = "sh_dragon";
    item->Tab = InventoryTab::Weapon;
    // Only starts the routine. It goes on while the loop below runs frames, and `inner` is a
    // reference, so the loop sees the sprite once it is set.
    root.StartRoutine(popup->ShowRouletteRewardItem(item, 1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto& inner = popup->Controls.ImageInner;
    while (!inner->GetSprite() && std::chrono::steady_clock::now() < deadline) {
        world.RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    world.RunFor(1);
    const render::Image shot = world.Screenshot();
    // Written before the assertions, so that a failing run leaves its picture too.
    if (const char* folder = std::getenv("TARNWICK_PREVIEW_PNGS")) {
        shot.WritePng(std::filesystem::path(folder) / "popup.png");
    }
    ASSERT_TRUE(popup->IsShown);
    ASSERT_TRUE(inner->GetSprite());
    // The frame keeps its aspect within its rectangle.
    widgets::Box frame = widgets::Rect::Of(popup->Controls.Image->GetNode()).ScreenBox();
    const Vector2 aspect = popup->Controls.Image->GetSprite()->Size();
    // The smaller ratio is the one at which both sides fit. A rectangle of 300 by 200 with a
    // square sprite of 100 gives 3 and 2, so the frame is drawn 200 by 200 with 50 free on the
    // left and on the right.
    const float scale = std::min(frame.Size().x / aspect.x, frame.Size().y / aspect.y);
    // The right side is worked out from the old box before the assignment replaces it, so both
    // corners use the same centre.
    frame = {frame.Center() - aspect * scale / 2.0f, frame.Center() + aspect * scale / 2.0f};
    const widgets::Box picture = widgets::Rect::Of(inner->GetNode()).ScreenBox();
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(picture.Min, frame.Min)) &&
                glm::all(glm::lessThanEqual(picture.Max, frame.Max)));
}

/// Each row is one class, muzzles to the right. TARNWICK_PREVIEW_PNGS=folder keeps the picture as weapons.png.
TEST_F(WeaponBundleTest, EveryModelShowsInARowOfItsClass) {
    constexpr glm::ivec2 kSize{1600, 1000};
    PaintedWorld world(kSize, core);
    auto& camera =
        world.Make(R"(<node name="eye"><Camera FieldOfView="30" Clear="Color" Background="#26396C"/></node>)")
            .Require<render::Camera>();
    world.Make(R"(<node name="air"><Environment SunDirection="-0.4 0.8 -0.6" FogStrength="0"/></node>)");

    const std::vector<std::string> rows = {"Melee",   "Pistol", "Shotgun", "Assault",
                                           "Machine", "Heavy",  "Rifle",   "Grenade"};
    constexpr float kColumn = 1.6f, kRow = 0.62f;
    std::vector<std::pair<std::string, Vector3>> placed;
    std::map<std::string, int> columns;
    for (const auto& entry : catalogue.items()) {
        const std::string type = entry.value().at("type");
        // The position in `rows` is the row number, from 0 for Melee to 7 for Grenade. A type that
        // is not listed gives 8, one row below the grenades, and no failure here.
        const int row = static_cast<int>(std::ranges::find(rows, type) - rows.begin());
        // A class's counter starts at 0 when it is first asked for and goes up after use. The
        // third shotgun therefore stands at x 3.2 and y -1.24.
        const Vector3 at{columns[type]++ * kColumn, -row * kRow, 0};
        // The right-hand turn applies first: a roll of 8 degrees about z, the axis of the barrel.
        // The turn of 105 degrees about y then swings the barrel to about (0.97, 0, -0.26), to the
        // right and a little towards the camera at negative z.
        Node& node = world.Instantiate(weapons->Get<Template>(entry.value().at("asset").get<std::string>()), at,
                                       Euler(0, 105, 0) * Euler(0, 0, -8));
        // A small model is drawn larger, as a shop would.
        if (type == "Pistol" || type == "Grenade") node.SetLocalScale(Vector3(2));
        const auto mesh = node.Require<render::MeshRenderer>().GetMesh();
        // The bounds are in the mesh's own space, so the centre goes through the node's transform.
        // This must follow the scaling above, or the doubled models would be looked for in the
        // wrong place.
        placed.emplace_back(entry.key(), node.TransformPoint(mesh->GetBounds().Center()));
    }
    camera.GetNode().SetPosition({3.4f, -1.2f, -10.5f});
    camera.GetNode().SetEulerAngles({6, 0, 0});
    world.RunFrames(2);
    const render::Image shot = world.Screenshot();
    if (const char* folder = std::getenv("TARNWICK_PREVIEW_PNGS")) {
        shot.WritePng(std::filesystem::path(folder) / "weapons.png");
    }

    // One pixel near the corner stands for the background, so no model may reach that corner.
    const render::Pixel ground = shot.At(2, 2);
    for (const auto& [id, at] : placed) {
        const Vector3 point = camera.WorldToScreenPoint(at);
        ASSERT_GT(point.z, 0) << id;
        // Something other than the background lies within a few pixels of the model's middle.
        int shown = 0;
        for (int dy = -12; dy <= 12; ++dy) {
            for (int dx = -30; dx <= 30; ++dx) {
                // Screen points count y from the bottom and image rows from the top, hence the
                // flip: a y of 700 becomes row 299 of 1000. Pixels outside the picture are skipped
                // and do not count as shown.
                const int x = static_cast<int>(point.x) + dx, y = kSize.y - 1 - static_cast<int>(point.y) + dy;
                if (x >= 0 && y >= 0 && x < kSize.x && y < kSize.y) shown += !(shot.At(x, y) == ground);
            }
        }
        // The window holds 61 by 25, or 1525 pixels, so a thin blade passes with a small share of
        // them.
        EXPECT_GT(shown, 40) << id << " is not to be seen";
    }
}

/// Where a player stands on the harbour: a rifle as it is held, low and to the right, and a few more ahead, all lit
/// by the map's sun. TARNWICK_PREVIEW_PNGS=folder keeps the picture as harbour.png.
TEST_F(WeaponBundleTest, ModelsAreLitByTheMapTheyAreIn) {
    constexpr glm::ivec2 kSize{1280, 720};
    PaintedWorld world(kSize, core);
    world.LoadSceneNow(assets::Bundle::Open(Paths::CompiledContent() / "Data/harbour", core)->Get<Scene>("scene"));
    const Node& spawn = *world.Root().Get("layout/Start").Children().at(0);
    auto& camera = world.CreateNode("eye").AddComponent<render::Camera>();
    camera.GetNode().SetPosition(spawn.Position() + kUp * 1.6f);
    // The spawn's rotation stands on the left, so the 8 degrees downwards are taken in the
    // player's own view, whichever way the spawn faces.
    camera.GetNode().SetRotation(spawn.Rotation() * Euler(8, 0, 0));
    world.RunFrames(2);
    // Must be taken before any weapon is placed: it is what each model's pixel is compared with at
    // the end.
    const render::Image empty = world.Screenshot();

    // Makes the weapon a child of the camera, so `local` is right, up and ahead as the player sees
    // it, and returns the centre in world space. That point stays valid only while the camera
    // stands still.
    const auto place = [&](const std::string& asset, Vector3 local, Quaternion turn) {
        Node& node = world.Instantiate(weapons->Get<Template>(asset), Handle<Node>(camera.GetNode()));
        node.SetLocalPosition(local);
        node.SetLocalRotation(turn);
        return node.TransformPoint(node.Require<render::MeshRenderer>().GetMesh()->GetBounds().Center());
    };
    std::vector<std::pair<std::string, Vector3>> shown = {
        {"sn_heron", place("sn_heron", {0.22f, -0.24f, 0.42f}, Euler(0, -2, 0))},
        {"pi_admiral", place("pi_admiral", {-0.55f, 0.05f, 1.6f}, Euler(0, 100, 0))},
        {"sh_dragon", place("sh_dragon", {-0.45f, 0.3f, 2.2f}, Euler(0, 100, 0))},
        {"he_millstone", place("he_millstone", {0.5f, 0.35f, 2.3f}, Euler(0, 80, 0))},
        {"me_sabre", place("me_sabre", {0.2f, 0.02f, 1.7f}, Euler(0, 70, -60))},
    };
    world.RunFrames(2);
    const render::Image shot = world.Screenshot();
    if (const char* folder = std::getenv("TARNWICK_PREVIEW_PNGS")) {
        shot.WritePng(std::filesystem::path(folder) / "harbour.png");
    }
    for (const auto& [asset, centre] : shown) {
        const Vector3 point = camera.WorldToScreenPoint(centre);
        const int x = static_cast<int>(point.x), y = kSize.y - 1 - static_cast<int>(point.y);
        // Has to come before the pixel is read, as a point off the screen has none.
        ASSERT_TRUE(point.z > 0 && x >= 0 && y >= 0 && x < kSize.x && y < kSize.y) << asset;
        // The model is there, and lit: neither the scenery behind it nor black.
        const render::Pixel pixel = shot.At(x, y);
        // A single pixel decides here, so the model must really cover the centre of its bounds
        // from this angle. A new pose or shape with a gap there fails though the weapon is in
        // view.
        EXPECT_NE(pixel, empty.At(x, y)) << asset;
        // The brightest channel counts, so a strongly tinted material passes: (60, 10, 5) is
        // enough, (40, 40, 40) is not.
        EXPECT_GT(std::max({pixel.R, pixel.G, pixel.B}), 40) << asset;
    }
}

constexpr std::string_view kHand = "model/root_bone_jnt/spine1/spine2/R_shoulder_NO_ANIM/R_arm_jnt/R_hand_jnt";
constexpr std::string_view kRange = R"(<node name="range">
    <Environment Lightmaps="range_light" SunDirection="-0.283 0.743 -0.606" SunColor="#857350" AmbientSky="#9EAAC6"
                 AmbientGround="#A09C9E"/>
    <node name="ground" style="map_scenery" map="range"/>
  </node>)";

/// Puts a weapon in a figure's fist, as the dresser does.
Node& Hold(World& world, Node& figure, const TemplateRef& weapon) {
    // No position or turn is passed, so the model's own origin and the pose of the hand decide how
    // the weapon sits. As a child of the hand it follows the arm.
    return world.Instantiate(weapon, Handle<Node>(figure.Get(kHand)));
}

/// One figure for each class on the firing range, in the class's pose. TARNWICK_PREVIEW_PNGS=folder keeps
/// figures.png and, of the arms alone with a gun as the first-person view shows them, first_person.png.
TEST_F(WeaponBundleTest, FiguresHoldAWeaponOfEveryClassInTheirFists) {
    constexpr glm::ivec2 kSize{1280, 720};
    PaintedWorld world(kSize, core);
    world.Make(std::string(kRange));
    // The number goes into the figure's `start` attribute and picks the pose. Several classes
    // share a pose: five of the eight use 2.
    const std::vector<std::pair<std::string, int>> held = {
        {"me_sabre", 0},      {"pi_six", 1},       {"sh_bilge", 2}, {"av_deckhand", 2},
        {"he_chatterbox", 2}, {"he_stovepipe", 3}, {"sn_heron", 2}, {"gr_pinecone", 2}};
    std::vector<Node*> figures;
    figures.reserve(held.size());
    for (size_t i = 0; i < held.size(); ++i) {
        // 3.5 is the middle of the indices 0 to 7, so the row runs from x -4.55 to 4.55, centred
        // on the camera. Another number of figures needs another middle.
        figures.push_back(&world.Make(fmt::format(
            R"(<node name="f{}" style="figure" skin="Vesko" start="weapon type={}" position="{} 0 22" rotation="0 245 0"/>)",
            i, held[i].second, (static_cast<float>(i) - 3.5f) * 1.3f)));
    }
    auto& camera = world.Make(R"(<node name="eye"><Camera FieldOfView="40"/></node>)").Require<render::Camera>();
    camera.GetNode().SetPosition({0, 1.9f, 13.5f});
    camera.GetNode().LookAt({0, 1.0f, 22});
    world.RunFor(1);
    // The reference with empty fists. It is taken after the figures have had a second in their
    // pose, so that what differs later is mainly the weapon.
    const render::Image bare = world.Screenshot();

    std::vector<Vector3> centres;
    for (size_t i = 0; i < held.size(); ++i) {
        Node& weapon = Hold(world, *figures[i], weapons->Get<Template>(held[i].first));
        centres.push_back(
            weapon.TransformPoint(weapon.Require<render::MeshRenderer>().GetMesh()->GetBounds().Center()));
    }
    world.RunFrames(2);
    const render::Image shot = world.Screenshot();
    if (const char* folder = std::getenv("TARNWICK_PREVIEW_PNGS")) {
        shot.WritePng(std::filesystem::path(folder) / "figures.png");
    }
    for (size_t i = 0; i < held.size(); ++i) {
        const Vector3 point = camera.WorldToScreenPoint(centres[i]);
        const int x = static_cast<int>(point.x), y = kSize.y - 1 - static_cast<int>(point.y);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < kSize.x && y < kSize.y) << held[i].first;
        // Seen around its middle, at the height of the figure's hands.
        int changed = 0;
        for (int dy = -20; dy <= 20; ++dy) {
            for (int dx = -30; dx <= 30; ++dx) {
                // Clamped, not skipped as in the rows of classes: near an edge the same border
                // pixel is counted several times.
                const int sx = std::clamp(x + dx, 0, kSize.x - 1), sy = std::clamp(y + dy, 0, kSize.y - 1);
                changed += !(shot.At(sx, sy) == bare.At(sx, sy));
            }
        }
        EXPECT_GT(changed, 30) << held[i].first;
        EXPECT_GT(centres[i].y, 0.6f) << held[i].first;
        EXPECT_LT(centres[i].y, 1.5f) << held[i].first;
    }

    // The arms alone, holding a gun low and to the right of the view.
    Node& arms =
        world.Make(R"(<node name="arms" style="figure" mesh="figure_arms" start="weapon type=2" position="0 0 20"/>)");
    // The weapons hang below the figures' hands, so they vanish together with them.
    for (Node* figure : figures) figure->SetActive(false);
    Node& gun = Hold(world, arms, weapons->Get<Template>("av_kingfisher"));
    camera.GetNode().SetPosition({0, 1.28f, 19.85f});
    camera.GetNode().LookAt({0, 1.2f, 30});
    camera.FieldOfView = 60;
    // The pose moves the hand and the gun with it, so the muzzle is read only after this second.
    world.RunFor(1);
    const render::Image view = world.Screenshot();
    const Vector3 muzzle = camera.WorldToScreenPoint(gun.Get("fire").Position());
    EXPECT_GT(muzzle.x, kSize.x / 2) << "to the right";
    // The screen's y grows upwards, so less than 360 is the lower half.
    EXPECT_LT(muzzle.y, kSize.y / 2) << "below the middle";
    EXPECT_GT(muzzle.z, 0.3f) << "ahead";

    if (const char* folder = std::getenv("TARNWICK_PREVIEW_PNGS")) {
        view.WritePng(std::filesystem::path(folder) / "first_person.png");
    }
}

}  // namespace
}  // namespace tarnwick
