/*
 * Builds the skins shop once, hidden, and wires it to the home screen. The sheet's height follows
 * from the number of skins, and each skin becomes a card whose ShopItemScript is registered with
 * the ShopController on the root panel. The controller and the UpgradeManager are given each
 * other, the first to run the cards and the cash video, the second to hold the panel and the badge
 * on the home button. Opening goes through the UpgradeManager and hides the home panel; closing
 * hides the shop and brings the home panel back.
 */
#include "scenes/ShopScreen.h"

#include "scenes/CoinBurst.h"
#include "scenes/Icons.h"
#include "scenes/SceneKit.h"
#include "economy/CoinsReward.h"
#include "economy/ShopController.h"
#include "economy/ShopItemScript.h"
#include "economy/UpgradeManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

namespace {
constexpr int kColumns = 6;
constexpr Vec2 kItemSize{164, 226};
constexpr float kItemGap = 8;
}  // namespace

void BuildShopScreen(platform::Engine& engine, const Content& content, SceneObject& canvas, SceneObject& homePanel,
                     UpgradeManager& upgrade) {
    const HomeTexts& words = content.texts.home;
    const auto& skins = content.skins.skins;
    // Rounds up, so a part-filled last row still counts: 13 skins give (13 + 5) / 6 = 3 rows, and
    // a grid of 3 * 226 + 2 * 8 = 694. The sums expect at least one skin; with none, the gap term
    // alone would make the height -8.
    const int rows = (static_cast<int>(skins.size()) + kColumns - 1) / kColumns;
    const float gridHeight = rows * kItemSize.y + (rows - 1) * kItemGap;
    // The extra 330 is 140 above the grid for the title row and 190 below it. The video button
    // takes 156 of that, 36 of margin and 120 of height, which leaves 34 clear under the cards.
    const float sheetHeight = gridHeight + 330;

    // A clear layer over the whole screen catches presses; the sheet covers its lower part.
    auto& root =
        MakeImage(engine, canvas, "ShopPanel", {0.5f, 0.5f}, {0, 0}, {1080, 1920}, "rect", Color(0, 0, 0, 0.15f));
    root.raycastTarget = true;
    auto& sheet = MakeImage(engine, root.object(), "Sheet", {0.5f, 0}, {0, 0}, {1080, sheetHeight}, "rounded",
                            Color::Hex(0x2b2f55, 0.97f));
    MakeLabel(engine, sheet.object(), "Title", {0, 1}, {40, -24}, {400, 100}, words.shopTitle, 64).alignment =
        platform::TextAlignment::MiddleLeft;
    auto& balance =
        MakeImage(engine, sheet.object(), "Balance", {1, 1}, {-170, -29}, {300, 90}, "rounded", Color(0, 0, 0, 0.35f));
    MakeImage(engine, balance.object(), "Coin", {0, 0.5f}, {14, 0}, {64, 64}, "coin", Color::Hex(0xffd23f));
    auto& cashLabel = MakeLabel(engine, balance.object(), "CashText", {1, 0.5f}, {-20, 0}, {200, 90}, "0", 52);
    cashLabel.alignment = platform::TextAlignment::MiddleRight;
    auto& close =
        MakeButton(engine, sheet.object(), "CloseButton", {1, 1}, {-30, -29}, {110, 90}, "", Color::Hex(0xeb5757));
    MakeImage(engine, close.object(), "Icon", {0.5f, 0.5f}, {0, 0}, {64, 64}, "cross", Color::White());

    auto* shop = root.object().AddComponent<ShopController>();
    // costText is the player's balance in the sheet's header, not a price on a card.
    shop->costText = &cashLabel;
    shop->upgrade = &upgrade;
    shop->selectText = words.select;
    shop->selectedText = words.selected;
    platform::Ref<ShopController> shopRef = shop;

    // --- the grid of skins, in catalogue order ---
    auto& grid = MakeUi(engine, sheet.object(), "Grid", {0.5f, 1}, {0, -140}, {1080, gridHeight});
    // Six cards and five gaps make 6 * 164 + 5 * 8 = 1024, which fits the 1080 sheet.
    const float rowWidth = kColumns * kItemSize.x + (kColumns - 1) * kItemGap;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const SkinRecord& skin = skins[i];
        const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        // Cards hang from the grid's top centre, so x is the card's middle and y its top edge.
        // Column 0 lands at -512 + 82 = -430 and column 5 at 430, which centres the row; the
        // second row starts at -234.
        const Vec2 at{-rowWidth / 2 + kItemSize.x / 2 + column * (kItemSize.x + kItemGap),
                      -(row * (kItemSize.y + kItemGap))};
        auto& button = MakeButton(engine, grid, "Item" + std::to_string(skin.id), {0.5f, 1}, at, kItemSize, "",
                                  Color::Hex(0x3d4277));
        // Child 0 is the caption MakeButton adds. The card has its own name and price labels, so
        // the empty one is switched off.
        button.object().child(0)->SetActive(false);
        // The slime itself, wearing the skin.
        MakeImage(engine, button.object(), "Picture", {0.5f, 1}, {0, -6}, {128, 128}, SkinSprite(skin.id),
                  Color::White())
            .preserveAspect = true;
        MakeLabel(engine, button.object(), "Name", {0.5f, 0}, {0, 54}, {160, 40}, skin.name, 23);
        auto& cost = MakeUi(engine, button.object(), "Cost", {0.5f, 0}, {0, 8}, {160, 46});
        MakeLabel(engine, cost, "Price", {0.5f, 0.5f}, {16, 0}, {120, 46}, std::to_string(skin.price), 33,
                  Color::Hex(0xffd23f));
        MakeImage(engine, cost, "Coin", {0.5f, 0.5f}, {-52, 0}, {32, 32}, "coin", Color::Hex(0xffd23f));
        // Takes the same spot and size as the Cost group. The item is handed both, and they would
        // overlap if shown together.
        auto& select = MakeLabel(engine, button.object(), "SelectText", {0.5f, 0}, {0, 8}, {160, 46}, words.select, 30,
                                 Color::Hex(0x9dffb0));

        auto* item = button.object().AddComponent<ShopItemScript>();
        item->id = skin.id;
        item->data.price = skin.price;
        item->data.costGO = &cost;
        item->data.selectTxt = &select;
        item->shopController = shop;
        // Items are listed in catalogue order, the same order as the cards.
        shop->items.push_back(item);
        platform::Ref<ShopItemScript> itemRef = item;
        // This is the one click handler a card gets, whether or not its skin is owned, so the item
        // itself has to tell the cases apart.
        button.onClick.AddListener([itemRef] {
            if (auto* it = itemRef.get()) it->PurchasedButton();
        });
    }

    // --- the cash video ---
    auto& video = MakeButton(engine, sheet.object(), "ShopCashRVButton", {0.5f, 0}, {0, 36}, {400, 120}, "",
                             Color::Hex(0xff9f1c));
    video.object().child(0)->SetActive(false);
    MakeImage(engine, video.object(), "VideoMark", {0, 0.5f}, {40, 0}, {80, 60}, "triangle", Color::White());
    MakeLabel(engine, video.object(), "Amount", {0.5f, 0.5f}, {40, 0}, {220, 100}, words.shopCashVideo, 56);
    video.onClick.AddListener([shopRef] {
        if (auto* s = shopRef.get()) s->ShopCashRV();
    });
    auto& coinLayer = MakeUi(engine, root.object(), "Coins", {0.5f, 0.5f}, {0, 0}, {10, 10});
    // The burst is given the video button, the balance and a layer of its own. That layer hangs
    // from the root, not the sheet, so it is hidden along with the shop.
    shop->cashBtnRV = &AddCoinBurst(engine, content, video.object(), balance.object(), coinLayer);

    // While the shop is open the home screen's own panel steps aside, so the slime is seen
    // whole in the skin it is trying on.
    platform::Ref<SceneObject> rootRef = &root.object();
    platform::Ref<SceneObject> homeRef = &homePanel;
    close.onClick.AddListener([rootRef, homeRef] {
        if (auto* r = rootRef.get()) r->SetActive(false);
        if (auto* h = homeRef.get()) h->SetActive(true);
    });
    root.object().SetActive(false);

    // --- the home screen's way in, with its badge ---
    auto& open = MakeButton(engine, homePanel, "ShopButton", {0, 1}, {30, -470}, {220, 100}, words.shopButton,
                            Color::Hex(0x9b51e0));
    auto& badge = MakeImage(engine, open.object(), "Notif", {1, 1}, {22, 22}, {64, 64}, "circle", Color::Hex(0xff3b30));
    auto& count = MakeLabel(engine, badge.object(), "Count", {0.5f, 0.5f}, {0, 0}, {64, 64}, "0", 38);
    badge.object().SetActive(false);
    platform::Ref<UpgradeManager> upgradeRef = &upgrade;
    // This button sits on the home panel and disappears with it, so the close button's handler has
    // to show that panel again.
    open.onClick.AddListener([upgradeRef, homeRef] {
        if (auto* u = upgradeRef.get()) u->ShopButton();
        if (auto* h = homeRef.get()) h->SetActive(false);
    });
    upgrade.shopPanel = &root.object();
    upgrade.shopNotif = &badge.object();
    upgrade.notifTxt = &count;
    upgrade.shopC = shop;
}

}  // namespace game
