// The two vehicle screens: browse the vehicles of a mode, buy one, go on with an owned one, and
// earn cash with the single video, the three video bundles and the one-time gift.
#include <string>

#include "engine/audio/audio.h"
#include "engine/ui/ui_builder.h"
#include "game/game_clips.h"
#include "menus/ui_controller.h"
#include "menus/vehicle_manager.h"
#include "scenes/main_menu_parts.h"
#include "scenes/menu_style.h"
#include "scenes/ui_art.h"
#include "scenes/vehicle_catalogue.h"

namespace rescue::scenes {

using namespace menu;

namespace {

constexpr Vec2 kModelSize{420, 250};

// A vehicle seen from above, in its paint, with its name under it.
GameObject& Model(GameObject& models, const std::string& name, const VehicleOffer& offer, int mode) {
  GameObject& model = models.CreateChild(name);
  engine::UiPlace(model, kMid, {}, kModelSize);
  // The cabin, stripe and cross are children of the body and are placed from its centre. The rotor
  // and tail hang on the model instead, so they repeat the body's -20 to line up with it.
  if (mode == 0) {
    GameObject& body = Card(model, "body", kMid, {0, -20}, {330, 150}, offer.paint);
    Card(body, "cabin", kMid, {110, 0}, {80, 130}, {0.2f, 0.25f, 0.32f, 1});
    Card(body, "stripe", kMid, {-40, 0}, {180, 26}, {0.85f, 0.15f, 0.15f, 1});
    Caption(body, "cross", "+", kMid, {-40, 0}, {60, 60}, 56, {1, 1, 1, 1});
  } else {
    GameObject& body = Card(model, "body", kMid, {0, -20}, {170, 170}, offer.paint);
    Card(model, "rotor", kMid, {0, -20}, {380, 16}, {0.15f, 0.16f, 0.18f, 1});
    Card(model, "tail", kMid, {150, -20}, {160, 24}, offer.paint);
    Caption(body, "mark", "H", kMid, {}, {80, 80}, 64, {1, 1, 1, 1});
  }
  Caption(model, "name", offer.name, kBottom, {0, -12}, {400, 40}, 30, kInk);
  // All models of a screen take the same spot, so each starts hidden; VehicleManager gets them
  // through its players list.
  model.SetActive(false);
  return model;
}

// Makes a box with a title, one line of text and a CLOSE button, and puts that button at the front
// of the dialogue back list. CLOSE hides the box's parent, not the box, and the callers store that
// same parent as the dialogue to show, so the two must stay the same object.
GameObject& Dialogue(MainMenuParts& parts, GameObject& screen, VehicleManager& screenManager, const char* name,
                     const char* title, const char* line, Vec2 size) {
  GameObject& box = Dialog(screen, name, title, size);
  Caption(box, "line", line, kTop, {0, 105}, {size.x - 60, 34}, 24, kMutedInk);
  // Made later, drawn higher: the newest dialogue closes first.
  parts.dialogueBacks.insert(parts.dialogueBacks.begin(),
                             &MenuButton(box, std::string("Disable_GameObject_") + name, "CLOSE", kBottom, {120, -55},
                                         {200, 60}, kBack,
                                         Call(screenManager, &VehicleManager::Disable_GameObject, *box.parent())));
  return box;
}

// The three bundles: pick one, then watch; the picked one is drawn brighter, bundle 1 at first.
// Under each, how many of its videos are watched.
void Bundles(GameObject& screen, VehicleManager& vehicles) {
  GameObject& card = Card(screen, "bundles", kBottomRight, {-250, -120}, {440, 200});
  Caption(card, "title", "VIDEO BUNDLES", kTop, {0, 25}, {400, 30}, 22, kMutedInk);
  // The counts and amounts are only text here; what a press passes to VehicleManager is the bundle
  // number n.
  const char* labels[] = {"2 VIDEOS 500", "4 VIDEOS 1000", "6 VIDEOS 5000"};
  std::vector<engine::Ref<engine::Image>> faces;
  std::vector<engine::Button*> choices;
  // Subtracting 2 centres the row: n = 1, 2 and 3 land at x = -140, 0 and 140, and with buttons
  // 130 wide that leaves gaps of 10.
  for (int n = 1; n <= 3; ++n) {
    engine::Button& choice = MenuButton(card, "Set_Rewarded_Video_Num_" + std::to_string(n), labels[n - 1], kTop,
                                        {(static_cast<float>(n) - 2) * 140, 85}, {130, 70}, kPlain,
                                        Call(vehicles, &VehicleManager::Set_Rewarded_Video_Num, n));
    // Relies on MenuButton naming its label child "Text"; a rename there has to be repeated here.
    choice.gameObject().FindChild("Text")->GetComponent<engine::Text>()->fontSize = 20;
    engine::Image* face = choice.gameObject().GetComponent<engine::Image>();
    // Takes the starting choice from the manager, so the highlight agrees with it before the first
    // press.
    if (n == vehicles.rewarded_Video_Num) face->color = kCash;
    faces.push_back(face);
    choices.push_back(&choice);
    // Pushed in bundle order, so index n - 1 holds the progress text of bundle n.
    vehicles.bundleProgress.push_back(&Caption(card, "bundleProgress_" + std::to_string(n), "", kTop,
                                               {(static_cast<float>(n) - 2) * 140, 132}, {130, 20}, 16, kMutedInk));
  }
  // This needs a second loop: each listener captures its own copy of the face list, which is
  // complete only once all three buttons exist.
  for (int n = 1; n <= 3; ++n)
    choices[static_cast<std::size_t>(n - 1)]->AddListener([faces, n] {
      // Repaints all three faces, so the previous choice loses its highlight: pressing 2 gives
      // index 1 the bright colour and the others the plain one. An image that no longer exists is
      // skipped.
      for (std::size_t i = 0; i < faces.size(); ++i)
        if (engine::Image* face = faces[i].Get()) face->color = static_cast<int>(i) + 1 == n ? kCash : kPlain;
    });
  MenuButton(card, "Show_More_Rewarded_Video", "WATCH", kBottom, {0, -32}, {200, 50}, kGo,
             Call(vehicles, &VehicleManager::Show_More_Rewarded_Video));
}

}  // namespace

// Builds one mode's screen and fills in the VehicleManager's references as the parts are made. The
// manager comes first because nearly every button calls it, the models follow once its tag is set,
// and the dialogues come last so that they lie above the rest. The returned reference is to a
// component on the new screen object.
VehicleManager& BuildVehicleScreen(MainMenuParts& parts, int mode) {
  UI_Controller& menu = *parts.menu;
  const bool ground = mode == 0;
  GameObject& screen = Screen(*parts.canvas, ground ? "ambulance_Selection" : "helicopterSelection",
                              ground ? "RESCUE VEHICLES" : "HELICOPTERS");
  (ground ? menu.ambulance_Selection : menu.helicopterSelection) = &screen;
  auto& vehicles = screen.AddComponent<VehicleManager>();
  // Set before the models are made, because their names are this tag followed by 0, 1, 2 and so
  // on.
  vehicles.playerTag = ground ? VehicleManager::kAmbulanceTag : VehicleManager::kHelicopterTag;
  // Two audio sources sit on the same object, so each is handed to the manager by pointer; a
  // lookup by type could not tell the click from the coin sound.
  auto& click = screen.AddComponent<engine::AudioSource>();
  click.clip = SharedGameClips().btnClickSound;
  vehicles.button_Click = &click;
  auto& coin = screen.AddComponent<engine::AudioSource>();
  coin.clip = SharedGameClips().cashCountSound;
  vehicles.coin_Adding_Sound = &coin;

  // Inserted at the front, so the BACK button of the screen built last comes first in the list.
  parts.screenBacks.insert(parts.screenBacks.begin(),
                           &MenuButton(screen, "BackButton", "BACK", kTopLeft, {110, 45}, {180, 56}, kBack,
                                       Call(vehicles, &VehicleManager::BackButton)));
  vehicles.playerCash = &CashBadge(screen, "playerCash", kTopRight, {-200, 45});
  // A look at the mode's level grid without choosing a vehicle; its BACK returns here.
  MenuButton(screen, "LevelSelection_Panel", "LEVELS", kTopRight, {-120, 130}, {200, 56}, kPlain,
             Call(menu, &UI_Controller::LevelSelection_Panel));

  GameObject& models = screen.CreateChild("players");
  engine::UiPlace(models, kTop, {0, 260}, kModelSize);
  int index = 0;
  // Models and prices are pushed in step, so one index serves both and also matches the order of
  // VehicleTextures for this mode.
  for (const VehicleOffer& offer : VehicleOffers(mode)) {
    vehicles.players.push_back(&Model(models, vehicles.playerTag + std::to_string(index++), offer, mode));
    vehicles.playersPrice.push_back(offer.price);
  }
  vehicles.leftBTN = &MenuButton(screen, "Left", "<", kTop, {-330, 260}, {90, 120}, kPlain, Call(vehicles, &VehicleManager::Left))
                          .gameObject();
  // Left starts hidden and right visible, which fits a row standing at its first vehicle.
  vehicles.leftBTN->SetActive(false);
  vehicles.rightBTN = &MenuButton(screen, "Right", ">", kTop, {330, 260}, {90, 120}, kPlain, Call(vehicles, &VehicleManager::Right))
                           .gameObject();

  Emblem(screen, "priceCoin", art::Coin(), kTop, {-110, 420}, {40, 40});
  vehicles.playerPrice = &Caption(screen, "playerPrice", "", kTop, {20, 420}, {220, 44}, 32, kGoldInk);
  // BUY and GO ON occupy the same place and size, so only one of them should be active at a time;
  // BUY is the one left active here.
  vehicles.buyBTN = &MenuButton(screen, "Buy_Character", "BUY", kTop, {0, 490}, {260, 70}, kCash,
                                Call(vehicles, &VehicleManager::Buy_Character))
                         .gameObject();
  vehicles.NextBtn = &MenuButton(screen, "Next_Level", "GO ON", kTop, {0, 490}, {260, 70}, kGo,
                                 Call(vehicles, &VehicleManager::Next_Level))
                          .gameObject();
  vehicles.NextBtn->SetActive(false);

  // Free cash: the gift once, and the single video behind its offer.
  GameObject& earn = Card(screen, "earn", kBottomLeft, {250, -120}, {440, 200});
  Caption(earn, "title", "FREE CASH", kTop, {0, 25}, {400, 30}, 22, kMutedInk);
  // The glow has the button's place and size and is made before it, so the button is drawn on top.
  vehicles.freeCashGlow = &Glow(earn, kTop, {-105, 90}, {190, 70}, 1);
  vehicles.freeCashButton =
      &MenuButton(earn, "FreeCash", "GIFT 500", kTop, {-105, 90}, {190, 70}, kCash, Call(vehicles, &VehicleManager::FreeCash));
  Bundles(screen, vehicles);

  // The video offer opens over the not-enough-cash dialogue, so it is made after it.
  GameObject& shortOf = Dialogue(parts, screen, vehicles, "inSufficient_Cash_Dialogue", "NOT ENOUGH CASH",
                                 "Play missions or watch a video to earn more.", {640, 300});
  // The parent is stored because it is the object that CLOSE hides; showing the inner box alone
  // would not bring the dialogue back.
  vehicles.inSufficient_Cash_Dialogue = shortOf.parent();
  GameObject& offer = Dialogue(parts, screen, vehicles, "watch_Confirmation_Simple", "FREE CASH",
                               "Watch a video for 100 cash?", {600, 300});
  vehicles.watch_Confirmation_Simple = offer.parent();
  MenuButton(offer, "Show_One_Rewarded_Video", "WATCH", kBottom, {-120, -55}, {200, 60}, kGo,
             Call(vehicles, &VehicleManager::Show_One_Rewarded_Video));
  // The same video offer opens from two places, the free cash card and the not-enough-cash box,
  // each with its own anchor, offset and size. This has to follow the assignment of
  // watch_Confirmation_Simple, which is dereferenced while the buttons are made.
  for (GameObject* from : {&earn, &shortOf}) {
    const bool inDialogue = from == &shortOf;
    MenuButton(*from, "Enable_GameObject_watch_Confirmation_Simple", "VIDEO 100", inDialogue ? kBottom : kTop,
               inDialogue ? Vec2{-120, -55} : Vec2{105, 90}, inDialogue ? Vec2{200, 60} : Vec2{190, 70}, kGo,
               Call(vehicles, &VehicleManager::Enable_GameObject, *vehicles.watch_Confirmation_Simple));
  }
  return vehicles;
}

}  // namespace rescue::scenes
