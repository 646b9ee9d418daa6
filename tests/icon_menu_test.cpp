// Icons and popup menus of the framework on the headless backend.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "ui/application.h"
#include "ui/headless_ui.h"
#include "ui/icon.h"
#include "ui/menus.h"

namespace tapesto {
namespace {

TEST(Icon, OwnsAnImageOfItsOwnAndTellsEveryChange) {
  HeadlessUi ui;
  // The loads below draw on these numbers: 7 and 1 succeed, while 2 is absent and so makes the
  // load throw.
  ui.iconResources = {1, 7};
  Application application(ui);
  {
    // The inner block destroys both icons while the backend is still alive, so that the live count
    // can be read afterwards.
    TIcon icon, copy;
    int changes = 0;
    copy.OnChange = [&](TIcon* sender) {
      EXPECT_EQ(sender, &copy);
      ++changes;
    };
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(copy.Handle(), nullptr);

    icon.LoadFromResource(7);
    copy.Assign(&icon);
    EXPECT_EQ(changes, 1);
    // Different handles with the same picture show a copied image, not a shared one, which is why
    // clearing the source next leaves the copy whole.
    EXPECT_NE(copy.Handle(), icon.Handle());
    EXPECT_EQ(ui.IconPicture(copy.Handle()), 7);
    icon.Clear();  // the copy stays whole
    EXPECT_EQ(ui.IconPicture(copy.Handle()), 7);

    copy.Assign(&icon);  // an empty source empties
    EXPECT_TRUE(copy.Empty());
    copy.LoadFromResource(1);
    copy.Clear();
    copy.Assign(nullptr);
    // The five are the two assigns from the icon, the load, the clear and the assign of null. The
    // last one counts although the icon was already empty, so a handler must expect a call without
    // a visible change.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(ui.LiveIcons(), 0u);

    // A missing resource changes nothing.
    copy.LoadFromResource(1);
    EXPECT_THROW(copy.LoadFromResource(2), EOutOfResources);
    EXPECT_EQ(ui.IconPicture(copy.Handle()), 1);
    EXPECT_EQ(changes, 6);
  }
  EXPECT_EQ(ui.LiveIcons(), 0u);  // freed with their icons
}

TEST(PopupMenu, ShowsItsItemsAtThePointAndClicksTheChosenOneAfterItCloses) {
  HeadlessUi ui;
  Application application(ui);
  auto* menu = new TPopupMenu(&application);
  std::vector<std::string> clicks;
  std::vector<TMenuItem*> items;
  for (const char* caption : {"開く(&O)", "-", "gone", "終了(&X)"}) {
    auto* item = new TMenuItem(&application);
    item->Caption = caption;
    item->OnClick = [&clicks, caption](Component*) { clicks.push_back(caption); };
    menu->Add(item);
    // This list keeps the order of creation, while the menu closes up after a deletion: items[3]
    // becomes the menu's entry 2.
    items.push_back(item);
  }
  delete items[2];  // a menu drops an item that goes
  ASSERT_EQ(menu->Items().size(), 3u);

  int choice = 2;
  // 99 is a count the clicks cannot reach here, so the check for 0 also fails if the menu never
  // asked for a choice.
  size_t clicksWhileOpen = 99;
  ui.chooseMenuItem = [&](const HeadlessUi::ShownMenu&) {
    clicksWhileOpen = clicks.size();
    return choice;
  };
  menu->Popup(120, -30);
  ASSERT_EQ(ui.menus.size(), 1u);
  const HeadlessUi::ShownMenu& shown = ui.menus[0];
  EXPECT_EQ(shown.X, 120);
  EXPECT_EQ(shown.Y, -30);
  ASSERT_EQ(shown.Entries.size(), 3u);
  EXPECT_EQ(shown.Entries[0].Caption, "開く(&O)");
  EXPECT_FALSE(shown.Entries[0].Separator);
  EXPECT_TRUE(shown.Entries[1].Separator);
  EXPECT_EQ(clicksWhileOpen, 0u);  // the click comes once the menu has closed
  EXPECT_EQ(clicks, std::vector<std::string>{"終了(&X)"});

  // The callback holds the choice by reference, so this changes its next answer: -1 closes the
  // menu with nothing chosen.
  choice = -1;
  menu->Popup(0, 0);
  EXPECT_EQ(clicks.size(), 1u);

  // An item that goes while the menu is open is not clicked.
  ui.chooseMenuItem = [&](const HeadlessUi::ShownMenu&) {
    // The answer 0 names the entry that has just been deleted, so the menu must notice that the
    // item is gone before it clicks. From here on items[0] dangles, and the separator and items[3]
    // are left as entries 0 and 1.
    delete items[0];
    return 0;
  };
  menu->Popup(0, 0);
  EXPECT_EQ(clicks.size(), 1u);

  // What the click raises goes out of Popup.
  items[3]->OnClick = [](Component*) { throw std::runtime_error("from a click"); };
  ui.chooseMenuItem = [](const HeadlessUi::ShownMenu&) { return 1; };
  EXPECT_THROW(menu->Popup(0, 0), std::runtime_error);
}

TEST(PopupMenu, OnPopupSetsTheMarksThatTheMenuThenShows) {
  HeadlessUi ui;
  Application application(ui);
  auto* menu = new TPopupMenu(&application);
  TMenuItem* items[3];
  for (TMenuItem*& item : items) {
    item = new TMenuItem(&application);
    item->Caption = "item";
    menu->Add(item);
  }
  // The radio style is set once and appears in both menus below, whether or not the item is
  // checked.
  items[1]->RadioItem = true;
  int popups = 0;
  menu->OnPopup = [&](Component* sender) {
    EXPECT_EQ(sender, menu);
    EXPECT_EQ(ui.menus.size(), static_cast<size_t>(popups));  // before it shows
    ++popups;
    // The first popup checks only item 0 and the second only item 1, so marks read before the
    // handler ran would be one popup behind.
    items[0]->Checked = popups == 1;
    items[1]->Checked = popups == 2;
  };
  menu->Popup(0, 0);
  menu->Popup(0, 0);
  ASSERT_EQ(ui.menus.size(), 2u);
  // In each entry the third value is the check and the fourth the radio style.
  EXPECT_EQ(ui.menus[0].Entries, (std::vector<MenuEntry>{{"item", false, true, false},
                                                         {"item", false, false, true},
                                                         {"item", false, false, false}}));
  EXPECT_EQ(ui.menus[1].Entries, (std::vector<MenuEntry>{{"item", false, false, false},
                                                         {"item", false, true, true},
                                                         {"item", false, false, false}}));
}

}  // namespace
}  // namespace tapesto
