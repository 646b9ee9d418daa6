// The component framework on the headless backend.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "tests/fakes/fake_clock.h"
#include "ui/alarm.h"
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

// A part whose loading or hearing of a newcomer makes or frees other parts of its owner.
class Meddler : public Component {
 public:
  Meddler(Component* owner, std::string name) : Component(owner) { Name = std::move(name); }
  void Loaded() override {
    events.push_back("loaded " + Name);
    if (onLoaded) onLoaded();
  }
  void Notification(Component* component, Operation operation) override {
    if (operation == Operation::opInsert && onInsert) {
      auto once = std::move(onInsert);
      onInsert = nullptr;
      once(component);
    }
  }
  std::function<void()> onLoaded;
  std::function<void(Component*)> onInsert;
};

TEST(Component, WalksOfTheOwnedListSurviveHandlersThatMakeOrFreeParts) {
  events.clear();
  HeadlessUi ui;
  Application application(ui);
  Form form(nullptr);
  auto* maker = new Meddler(&form, "maker");
  auto* freer = new Meddler(&form, "freer");
  auto* doomed = new Meddler(&form, "doomed");
  new Meddler(&form, "last");
  // Enough newcomers that the list must move elsewhere in memory.
  maker->onLoaded = [&] {
    for (int i = 0; i < 64; ++i) new Meddler(&form, "new");
  };
  freer->onLoaded = [&] { delete doomed; };
  form.AfterConstruction();
  // Each part that was there is loaded once; the freed one never, the new ones not by this walk.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded maker", "loaded freer", "loaded last"}));

  // Hearing of a newcomer, a part makes others: the parts after it still hear of it.
  Form other(nullptr);
  auto* first = new Meddler(&other, "first");
  auto* listener = new Meddler(&other, "listener");
  std::vector<Component*> heard;
  first->onInsert = [&](Component*) {
    for (int i = 0; i < 64; ++i) new Meddler(&other, "made");
    listener->onInsert = [&](Component* newcomer) { heard.push_back(newcomer); };
  };
  auto* third = new Meddler(&other, "third");
  EXPECT_EQ(heard, std::vector<Component*>{third});
  EXPECT_EQ(other.Components().size(), 2u + 1u + 64u);
}

TEST(WinControl, DestroyingAWindowForgetsTheHandlesOfNestedControls) {
  HeadlessUi ui;
  Application application(ui);
  Form* form = application.CreateForm<Form>();
  Form* elsewhere = application.CreateForm<Form>();
  auto* outer = new Bevel(form);
  outer->SetParent(form);
  auto* inner = new Bevel(form);
  inner->SetParent(outer);
  auto* button = new Button(form);
  button->SetParent(inner);
  form->HandleNeeded();
  ASSERT_NE(ui.Find(button->Handle()), nullptr);

  // Moved to another form, the frame's window goes with everything in it.
  outer->SetParent(elsewhere);
  EXPECT_FALSE(inner->HandleAllocated());
  EXPECT_FALSE(button->HandleAllocated());
  // Asked for again, each is made anew under its new form.
  EXPECT_NE(ui.Find(button->Handle()), nullptr);
  EXPECT_EQ(ui.Find(button->Handle())->Parent, inner->Handle());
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

// An alarm waits for the clock, not for time counted: a clock set past its moment fires it
// at the loop's next pass, a clock that follows the loop's time at the moment itself.
TEST(Alarm, FiresOnceWhenTheClockReachesItsMomentHoweverItGetsThere) {
  HeadlessUi ui;
  FakeClock clock(12, 0);
  ui.clock = &clock;
  Application application(ui);
  std::vector<int64_t> fired;
  auto* alarm = new Alarm(&application);
  const int64_t noon = clock.UtcNow();
  alarm->SetDue(noon + 60000);
  EXPECT_EQ(ui.ActiveAlarms(), 0u);  // no handler, no wait
  alarm->SetOnAlarm([&](Component* sender) {
    EXPECT_EQ(sender, alarm);
    EXPECT_FALSE(alarm->Due());
    fired.push_back(clock.UtcNow() - noon);
    if (fired.size() == 1) throw EInvalidOperation("first");
  });
  ASSERT_EQ(ui.ActiveAlarms(), 1u);

  ui.Elapse(3600000);  // an hour of the loop's time on a clock that stands
  EXPECT_TRUE(fired.empty());
  clock.SetUtc(noon + 25 * 60000);  // set forward past the moment, nothing posted
  ui.ProcessMessages();
  EXPECT_EQ(fired, std::vector<int64_t>{25 * 60000});
  EXPECT_EQ(ui.errorBoxes.size(), 1u);  // an error in the handler is shown
  EXPECT_EQ(ui.ActiveAlarms(), 0u);     // once
  ui.Elapse(3600000);
  EXPECT_EQ(fired.size(), 1u);

  // A clock that follows the loop's time: at the moment's millisecond, not before.
  clock.Follow([&ui] { return ui.Now(); });
  clock.SetUtc(noon);
  alarm->SetDue(noon + 90000);
  ui.Elapse(89999);
  EXPECT_EQ(fired.size(), 1u);
  ui.Elapse(1);
  EXPECT_EQ(fired.back(), 90000);

  // Set anew, the last moment counts; stopped or freed, it waits no more.
  alarm->SetDue(noon + 200000);
  alarm->SetDue(noon + 100000);
  ui.Elapse(10000);
  EXPECT_EQ(fired.back(), 100000);
  alarm->SetDue(noon + 300000);
  alarm->Stop();
  ui.Elapse(600000);
  EXPECT_EQ(fired.size(), 3u);
  alarm->SetDue(noon);  // passed: fires at the next pass
  ui.ProcessMessages();
  EXPECT_EQ(fired.size(), 4u);
  alarm->SetDue(noon + 3600000);
  delete alarm;
  EXPECT_EQ(ui.ActiveAlarms(), 0u);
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

// A form with an edit box, a combo box of each kind and a default button, in tab order.
class ComboForm : public Form {
 public:
  explicit ComboForm(Component* owner) : Form(owner) {
    edit = Make<Edit>();
    combo = Make<ComboBox>();
    combo->Items = {"日の出", "日の入り", "夜明け", "日暮れ"};
    list = Make<ComboBox>();
    list->Items = {"東京都 (新宿区)", "大阪府"};
    list->Editable = false;
    ok = Make<Button>();
    ok->Default = true;
    ok->OnClick = [this](Component*) { ++clicks; };
    for (ComboBox* box : {combo, list})
      box->OnChange = [this](Component* sender) {
        auto* changed = static_cast<ComboBox*>(sender);
        changes.push_back(changed->Text() + "#" + std::to_string(changed->ItemIndex()));
      };
  }
  template <typename Control>
  Control* Make() {
    auto* control = new Control(this);
    control->SetParent(this);
    return control;
  }
  Edit* edit;
  ComboBox* combo;
  ComboBox* list;
  Button* ok;
  int clicks = 0;
  std::vector<std::string> changes;  // text#index as each OnChange saw them
};

TEST(ComboBox, KeepsTextAndIndexUntilItsWindowIsMadeAndGivesThemToIt) {
  struct Case {
    const char* name;
    bool editable;
    std::function<void(ComboBox&)> set;
    std::string text;
    int index;
  } cases[] = {
      {"typed text", true, [](ComboBox& c) { c.SetText("日の"); }, "日の", -1},
      {"an item", true, [](ComboBox& c) { c.SetItemIndex(2); }, "夜明け", 2},
      // Set as text, an item's words are no choice from the list.
      {"an item, then text", true,
       [](ComboBox& c) {
         c.SetItemIndex(2);
         c.SetText("日の出");
       },
       "日の出", -1},
      {"none", true, [](ComboBox& c) { c.SetItemIndex(-1); }, "", -1},
      {"beyond the list", true, [](ComboBox& c) { c.SetItemIndex(4); }, "", -1},
      {"list: an item", false, [](ComboBox& c) { c.SetItemIndex(1); }, "日の入り", 1},
      {"list: an item's text", false, [](ComboBox& c) { c.SetText("日暮れ"); }, "日暮れ", 3},
      {"list: other text", false,
       [](ComboBox& c) {
         c.SetItemIndex(1);
         c.SetText("日の");
       },
       "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessUi ui;
    Application application(ui);
    ComboForm* form = application.CreateForm<ComboForm>();
    auto& combo = *form->Make<ComboBox>();
    combo.Items = form->combo->Items;
    combo.Editable = c.editable;
    combo.SetBounds(8, 40, 200, 20);
    c.set(combo);
    EXPECT_EQ(combo.Text(), c.text);
    EXPECT_EQ(combo.ItemIndex(), c.index);

    const HeadlessUi::Window* window = ui.Find(combo.Handle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Params.Kind, WindowKind::ComboBox);
    EXPECT_EQ(window->Params.Items, combo.Items);
    EXPECT_EQ(window->Params.Editable, c.editable);
    EXPECT_EQ(window->Params.ItemIndex, c.index);
    EXPECT_EQ(window->Params.Caption, c.text);
    EXPECT_EQ(window->Params.Height, 20);  // the field's; the backend drops the list below
    EXPECT_TRUE(window->Params.TabStop);
    EXPECT_EQ(combo.Text(), c.text);
    EXPECT_EQ(combo.ItemIndex(), c.index);
  }
}

TEST(ComboBox, RaisesOnChangeForTheUsersChoicesAndEditsOnly) {
  HeadlessUi ui;
  Application application(ui);
  ComboForm* form = application.CreateForm<ComboForm>();
  form->Show();
  WindowHandle combo = form->combo->Handle(), list = form->list->Handle();

  // The handler reads what the user now sees.
  ui.PickItem(combo, 1);
  ui.PickItem(list, 0);
  ui.Type(combo, "日の入り後");
  ui.Type(list, "大阪");  // no field to type in
  EXPECT_EQ(form->changes,
            (std::vector<std::string>{"日の入り#1", "東京都 (新宿区)#0", "日の入り後#-1"}));
  EXPECT_EQ(form->list->Text(), "東京都 (新宿区)");

  // The program's own settings raise nothing.
  form->changes.clear();
  form->combo->SetItemIndex(3);
  EXPECT_EQ(form->combo->Text(), "日暮れ");
  form->combo->SetText("夜");
  EXPECT_EQ(form->combo->ItemIndex(), -1);
  form->list->SetText("大阪府");
  EXPECT_EQ(form->list->ItemIndex(), 1);
  // A new list keeps a typed text and chooses nothing.
  form->combo->SetItems({"朝", "夜"});
  EXPECT_EQ(ui.Find(combo)->Params.Items, (std::vector<std::string>{"朝", "夜"}));
  EXPECT_EQ(form->combo->Text(), "夜");
  EXPECT_EQ(form->combo->ItemIndex(), -1);
  form->list->SetItems({"札幌市"});
  EXPECT_EQ(form->list->Text(), "");
  EXPECT_EQ(form->list->ItemIndex(), -1);
  EXPECT_TRUE(form->changes.empty());
}

TEST(ComboBox, TakesPartInTheFormsTabOrderAndItsKeys) {
  HeadlessUi ui;
  Application application(ui);
  ComboForm* form = application.CreateForm<ComboForm>();
  form->Show();
  EXPECT_EQ(form->FocusedControl(), form->edit);
  std::vector<WinControl*> visited;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(ui.PressKey(kVkTab));
    visited.push_back(form->FocusedControl());
  }
  EXPECT_EQ(visited, (std::vector<WinControl*>{form->combo, form->list, form->ok, form->edit}));
  ui.PressKey(kVkTab, true);
  EXPECT_EQ(form->FocusedControl(), form->ok);
  ui.PressKey(kVkTab, true);
  EXPECT_EQ(form->FocusedControl(), form->list);

  // Enter in a combo box presses the default button.
  EXPECT_TRUE(ui.PressKey(kVkReturn));
  EXPECT_EQ(form->clicks, 1);
}

TEST(SystemFilterList, EndsEachTextAndPatternWithAZero) {
  using namespace std::string_literals;
  struct Case {
    std::u16string filter, list;
  } cases[] = {
      {u"画像 (*.bmp)|*.bmp|実行ﾌｧｲﾙ (*.exe)|*.exe",
       u"画像 (*.bmp)\0*.bmp\0実行ﾌｧｲﾙ (*.exe)\0*.exe\0\0"s},
      // ポ is 0x83 0x7C in Shift-JIS; in UTF-16 no character holds a "|".
      {u"ポスター|*.jpg", u"ポスター\0*.jpg\0\0"s},
      {u"", u"\0\0"s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SystemFilterList<char16_t>(c.filter), c.list) << c.filter.size();
}

}  // namespace
}  // namespace tapesto
