// The component framework on the headless backend.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/headless_ui.h"
#include "ui/timer.h"

namespace tapesto {
namespace {

std::vector<std::string> events;

class Logged : public Component {
 public:
  Logged(Component* owner, std::string name) : Component(owner) { Name = std::move(name); }
  ~Logged() override { events.push_back("free " + Name); }
  void Notification(Component* component, Operation operation) override {
    if (operation == Operation::opRemove)
      events.push_back(Name + " hears " + component->Name + " go");
  }
  void Loaded() override { events.push_back("loaded " + Name); }
};

TEST(Component, OwnerFreesWhatItOwnsLastMadeFirst) {
  events.clear();
  auto* owner = new Logged(nullptr, "owner");
  new Logged(owner, "a");
  new Logged(owner, "b");
  new Logged(owner, "c");
  delete owner;
  // Freed by a dying owner, the others are not told one by one.
  EXPECT_EQ(events, (std::vector<std::string>{"free owner", "free c", "free b", "free a"}));
}

TEST(Component, RemovalIsToldToTheOwnerTheOthersAndWhoAskedForIt) {
  events.clear();
  Logged owner(nullptr, "owner");
  auto* menu = new Logged(&owner, "menu");
  auto* tray = new Logged(&owner, "tray");
  Logged stranger(nullptr, "stranger");
  menu->FreeNotification(&stranger);
  delete menu;
  EXPECT_EQ(events, (std::vector<std::string>{"free menu", "stranger hears menu go",
                                              "owner hears menu go", "tray hears menu go"}));
  EXPECT_EQ(owner.Components(), std::vector<Component*>{tray});

  // Asked for across owners, the notice still comes while the owner frees its own.
  events.clear();
  auto* other = new Logged(&stranger, "other");
  other->FreeNotification(tray);
  other->RemoveFreeNotification(tray);
  auto* last = new Logged(&stranger, "last");
  last->FreeNotification(tray);
  delete other;
  delete last;
  EXPECT_EQ(events, (std::vector<std::string>{"free other", "stranger hears other go",
                                              "last hears other go", "free last",
                                              "tray hears last go", "stranger hears last go"}));
}

class Probe : public Form {
 public:
  explicit Probe(Component* owner) : Form(owner) {
    new Logged(this, "part");
    OnCreate = [this](Component*) {
      events.push_back("create");
      if (failOnCreate) throw EJPEG("JPEG エラー #53");
    };
  }
  bool HandleMessage(Message& message) override {
    if (message.Msg == kWmUser + 102) {
      events.push_back("message " + std::to_string(message.LParam));
      if (message.LParam == 0) throw std::runtime_error("boom");
      return true;
    }
    return Form::HandleMessage(message);
  }
  static inline bool failOnCreate = false;
};

TEST(Application, ShowsWhatEscapesAnEventHandlerAndGoesOn) {
  events.clear();
  HeadlessUi ui;
  Application application(ui);
  application.SetTitle("tapesto");
  Probe::failOnCreate = true;
  Probe* form = application.CreateForm<Probe>();
  Probe::failOnCreate = false;
  // The parts are loaded before the creation event, whose error does not stop the form.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded part", "create"}));
  EXPECT_EQ(application.MainForm(), form);

  ui.Post(form->Handle(), kWmUser + 102, 0, 0);
  ui.Post(form->Handle(), kWmUser + 102, 0, 1);
  application.Terminate();
  ui.Post(form->Handle(), kWmUser + 102, 0, 2);  // behind the quit request
  application.Run();
  EXPECT_TRUE(ui.QuitTaken());
  EXPECT_EQ(events.back(), "message 1");
  ASSERT_EQ(ui.errorBoxes.size(), 2u);
  EXPECT_EQ(ui.errorBoxes[0].Caption, "tapesto");
  EXPECT_EQ(ui.errorBoxes[0].Text, "JPEG エラー #53.");
  EXPECT_EQ(ui.errorBoxes[1].Text, "boom.");
}

TEST(Timer, TicksFromItsCreationAndRestartsWhenChanged) {
  HeadlessUi ui;
  Application application(ui);
  int ticks = 0;
  auto* timer = new Timer(&application);
  timer->SetInterval(100);
  EXPECT_EQ(ui.ActiveTimers(), 0u);  // no handler, no timer
  timer->SetOnTimer([&](Component* sender) {
    EXPECT_EQ(sender, timer);
    if (++ticks == 2) throw EInvalidOperation("second");
  });
  ui.Elapse(99);
  EXPECT_EQ(ticks, 0);
  ui.Elapse(251);
  EXPECT_EQ(ticks, 3);  // an error in a tick does not stop the timer
  EXPECT_EQ(ui.errorBoxes.size(), 1u);

  ui.Elapse(40);  // 390: the next tick is due at 400
  timer->SetEnabled(false);
  timer->SetEnabled(true);  // counts again from 390
  ui.Elapse(99);
  EXPECT_EQ(ticks, 3);
  ui.Elapse(1);
  EXPECT_EQ(ticks, 4);
  delete timer;
  EXPECT_EQ(ui.ActiveTimers(), 0u);
}

TEST(SystemFilterList, EndsEachTextAndPatternWithAZeroByte) {
  using namespace std::string_literals;
  struct Case {
    std::string filter, list;
  } cases[] = {
      {"画像 (*.bmp)|*.bmp|実行ﾌｧｲﾙ (*.exe)|*.exe",
       "画像 (*.bmp)\0*.bmp\0実行ﾌｧｲﾙ (*.exe)\0*.exe\0\0"s},
      // ポ is 0x83 0x7C: its second byte is no separator.
      {"ポスター|*.jpg", "ポスター\0*.jpg\0\0"s},
      {"", "\0\0"s},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemFilterList(c.filter), c.list) << c.filter;
}

}  // namespace
}  // namespace tapesto
