// The tray icon component on the headless backend with a recording shell.
#include "tray/task_tray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/errors.h"
#include "tests/fakes/fake_tray_shell.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/headless_ui.h"
#include "ui/menus.h"

namespace tapesto {
namespace {

const std::string kCannotRegister = "タスクトレイに登録できません";
const std::string kNoIcon = "アイコンが指定されていません";
const std::string kNotPositive = "0以下は指定できません";
const std::string kSameID = "同じアイコン識別子が有ります";

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EInvalidOperation& error) {
    return error.Message();
  }
  return "(no error)";
}

const char* ButtonName(TMouseButton button) {
  switch (button) {
    case TMouseButton::mbLeft:
      return "left";
    case TMouseButton::mbRight:
      return "right";
    case TMouseButton::mbMiddle:
      return "middle";
  }
  return "?";
}

class TaskTray : public ::testing::Test {
 protected:
  TaskTray() : application(ui) {
    form = new Form(&application);
    icon.LoadFromResource(1);
  }
  void SetUp() override {
    ASSERT_TRUE(IconIDList().empty());
    ASSERT_EQ(SharedNotifyWindow(), nullptr);
  }

  TTaskTray* Make(Component* owner) { return new TTaskTray(owner, shell); }
  TTaskTray* Make() { return Make(form); }
  // A component whose icon the shell has.
  TTaskTray* InTray(Component* owner, const std::string& tip = "tip") {
    TTaskTray* tray = Make(owner);
    tray->SetTipString(tip);
    tray->SetIcon(&icon);
    tray->SetRegistered(true);
    EXPECT_TRUE(tray->AddedToTray());
    return tray;
  }
  TTaskTray* InTray() { return InTray(form); }

  // The shell's notification, as the window system delivers it.
  void Notify(uintptr_t id, intptr_t lParam) {
    ui.Post(SharedNotifyWindow()->Handle(), kTrayCallbackMessage, id, lParam);
    ui.ProcessMessages();
  }

  // Every event of a component into the shell's log, so that they order with its calls.
  void Listen(TTaskTray* tray) {
    tray->OnMouseDown = [this](Component*, TMouseButton button, TShiftState shift, int32_t x,
                               int32_t y) {
      shell.log.push_back(std::string("down ") + ButtonName(button) + " " +
                          std::to_string(shift.Bits) + " " + std::to_string(x) + "," +
                          std::to_string(y));
    };
    tray->OnMouseUp = [this](Component*, TMouseButton button, TShiftState shift, int32_t x,
                             int32_t y) {
      shell.log.push_back(std::string("up ") + ButtonName(button) + " " +
                          std::to_string(shift.Bits) + " " + std::to_string(x) + "," +
                          std::to_string(y));
    };
    tray->OnMouseMove = [this](Component*, TShiftState shift, int32_t x, int32_t y) {
      shell.log.push_back("move " + std::to_string(shift.Bits) + " " + std::to_string(x) + "," +
                          std::to_string(y));
    };
    tray->OnDblClick = [this](Component*, TMouseButton button) {
      shell.log.push_back(std::string("dblclick ") + ButtonName(button));
    };
    tray->OnBalloonClick = [this](Component*) { shell.log.push_back("balloon click"); };
  }

  // The shell's log from entry n on, the cursor reads left out.
  std::vector<std::string> LogFrom(size_t n) const {
    std::vector<std::string> calls;
    for (size_t i = n; i < shell.log.size(); ++i)
      if (shell.log[i] != "cursor") calls.push_back(shell.log[i]);
    return calls;
  }

  // Every component goes with the application: nothing is left for the next test.
  struct LeavesNothing {
    ~LeavesNothing() {
      EXPECT_TRUE(IconIDList().empty());
      EXPECT_EQ(SharedNotifyWindow(), nullptr);
      EXPECT_FALSE(CallbackBusy());
    }
  } leavesNothing;
  HeadlessUi ui;
  FakeTrayShell shell;
  Application application;
  Form* form;
  TIcon icon;
};

TEST_F(TaskTray, TakesTheIdAfterTheLastEntryAndOneThatNoEntryHolds) {
  TTaskTray* a = Make();
  TTaskTray* b = Make();
  TTaskTray* c = Make();
  EXPECT_EQ(std::vector<int32_t>({a->IconID(), b->IconID(), c->IconID()}),
            (std::vector<int32_t>{1, 2, 3}));
  delete a;
  delete b;
  delete c;
  a = Make();
  EXPECT_EQ(a->IconID(), 1);  // all gone: from 1 again

  b = Make();
  a->SetIconID(5);
  c = Make();
  EXPECT_EQ(c->IconID(), 3);  // from the last entry, not the largest ID
  a->SetIconID(4);
  EXPECT_EQ(Make()->IconID(), 5);  // the last entry gives 4, which a holds
  Make()->SetIconID(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Make()->IconID(), 1);  // past the largest ID: from 1 upward

  // Each entry keeps its place when its ID changes.
  std::vector<int32_t> ids;
  for (const IconIDEntry& entry : IconIDList()) ids.push_back(entry.ID);
  EXPECT_EQ(ids, (std::vector<int32_t>{4, 2, 3, 5, std::numeric_limits<int32_t>::max(), 1}));
}

TEST_F(TaskTray, RefusesIdsBelowOneOrHeldAndChangesNothing) {
  TTaskTray* alone = Make();
  EXPECT_EQ(ErrorOf([&] { alone->SetIconID(0); }), kNotPositive);
  EXPECT_EQ(ErrorOf([&] { alone->SetIconID(-7); }), kNotPositive);

  TTaskTray* tray = InTray();  // 2
  const size_t sent = shell.requests.size();
  EXPECT_EQ(ErrorOf([&] { tray->SetIconID(1); }), kSameID);
  EXPECT_EQ(ErrorOf([&] { tray->SetIconID(0); }), kNotPositive);
  EXPECT_EQ(tray->IconID(), 2);
  EXPECT_TRUE(tray->AddedToTray());
  EXPECT_EQ(IconIDList()[1].ID, 2);
  EXPECT_EQ(shell.requests.size(), sent);

  // The present ID again does nothing, whatever the state.
  tray->SetIconID(2);
  alone->SetIconID(1);
  tray->SetRegistered(false);
  shell.refuse = true;
  EXPECT_EQ(ErrorOf([&] { tray->SetRegistered(true); }), kCannotRegister);  // waiting
  shell.refuse = false;
  const size_t waiting = shell.requests.size();
  tray->SetIconID(2);
  EXPECT_EQ(shell.requests.size(), waiting);
}

TEST_F(TaskTray, ChangingTheIdMovesTheIconByState) {
  TTaskTray* tray = InTray();
  size_t n = shell.log.size();
  tray->SetIconID(4);
  EXPECT_EQ(LogFrom(n), (std::vector<std::string>{"delete 1", "add 4"}));
  EXPECT_TRUE(tray->Registered());
  EXPECT_TRUE(tray->AddedToTray());

  // Registered, but the shell refused the add: the delete under the old ID goes out all the
  // same, since the shell may show the icon late; then the add under the new one.
  tray->SetRegistered(false);
  shell.refuse = true;
  EXPECT_EQ(ErrorOf([&] { tray->SetRegistered(true); }), kCannotRegister);
  EXPECT_TRUE(tray->Registered());
  EXPECT_FALSE(tray->AddedToTray());
  shell.refuse = false;
  n = shell.log.size();
  tray->SetIconID(7);
  EXPECT_EQ(LogFrom(n), (std::vector<std::string>{"delete 4", "add 7"}));
  EXPECT_TRUE(tray->AddedToTray());

  // Out of the tray: the entry takes the ID, nothing is sent.
  tray->SetRegistered(false);
  n = shell.log.size();
  tray->SetIconID(8);
  EXPECT_EQ(LogFrom(n), std::vector<std::string>{});
  EXPECT_EQ(IconIDList()[0].ID, 8);
}

TEST_F(TaskTray, FillsTheRecordForEachRequest) {
  TTaskTray* tray = Make();
  tray->SetIconID(3);
  tray->SetIcon(&icon);
  tray->SetTipString("タペスト");
  EXPECT_TRUE(shell.requests.empty());  // nothing while out of the tray
  tray->SetRegistered(true);

  ASSERT_EQ(shell.requests.size(), 1u);
  const FakeTrayShell::Request add = shell.requests[0];  // a copy: the log grows
  EXPECT_EQ(add.Message, kNimAdd);
  EXPECT_EQ(add.Data.cbSize, 88u);
  EXPECT_EQ(add.Data.hWnd, SharedNotifyWindow()->Handle());
  EXPECT_EQ(add.Data.uID, 3u);
  EXPECT_EQ(add.Data.uFlags, 7u);
  EXPECT_EQ(add.Data.uCallbackMessage, 1126u);
  EXPECT_EQ(add.Data.hIcon, tray->Icon()->Handle());
  EXPECT_EQ(ui.IconPicture(add.Data.hIcon), 1);
  EXPECT_EQ(add.Tip(), "タペスト");

  tray->SetTipString("タペスト");  // equal: nothing is sent
  EXPECT_EQ(shell.requests.size(), 1u);
  tray->SetTipString("");
  ASSERT_EQ(shell.requests.size(), 2u);
  const FakeTrayShell::Request cleared = shell.requests[1];
  EXPECT_EQ(cleared.Message, kNimModify);
  EXPECT_EQ(cleared.Data.uFlags, 3u);
  EXPECT_EQ(cleared.Tip(), "");
  EXPECT_EQ(cleared.Data.hWnd, add.Data.hWnd);

  tray->SetRegistered(false);  // the delete passes the record as last filled
  ASSERT_EQ(shell.requests.size(), 3u);
  EXPECT_EQ(shell.requests[2].Message, kNimDelete);
  EXPECT_TRUE(shell.requests[2].Data == cleared.Data);
  EXPECT_FALSE(tray->Registered());
  EXPECT_FALSE(tray->AddedToTray());
}

TEST_F(TaskTray, CutsALongTipAtWholeCharactersWithin63) {
  const std::string a62(62, 'a');
  struct Case {
    std::string tip, kept;
  } cases[] = {
      {std::string(63, 'x'), std::string(63, 'x')},
      {std::string(64, 'x'), std::string(63, 'x')},
      {a62 + "表", a62 + "表"},  // 63 characters, 65 bytes: the record holds characters
      {a62 + "表x", a62 + "表"},
      {a62 + "😀", a62},  // two UTF-16 units would take the 63rd and the 64th
      {std::string(61, 'a') + "😀x", std::string(61, 'a') + "😀"},
      {"タペスト 昼 → 夕 16:52", "タペスト 昼 → 夕 16:52"},
  };
  for (const Case& c : cases) EXPECT_EQ(TipInRecord(c.tip), c.kept) << c.tip;
}

TEST_F(TaskTray, ABalloonIsOneModifyOfItsOwnThatLeavesTheIconsRecordAsItWas) {
  TTaskTray* tray = InTray(form, "タペスト");
  const NotifyIconData record = tray->NotifyData();
  ASSERT_TRUE(tray->ShowBalloon("タペスト", "ここにいます", kNiifInfo));
  const FakeTrayShell::Request balloon = shell.requests.back();
  EXPECT_EQ(shell.log.back(), "balloon 1");
  EXPECT_EQ(balloon.Data.uFlags, kNifInfo);  // nothing of the icon changes with it
  EXPECT_EQ(balloon.Data.hWnd, record.hWnd);
  EXPECT_EQ(balloon.Data.uID, record.uID);
  EXPECT_EQ(balloon.Data.szInfoTitle, "タペスト");
  EXPECT_EQ(balloon.Data.szInfo, "ここにいます");
  EXPECT_EQ(balloon.Data.dwInfoFlags, kNiifInfo);
  EXPECT_EQ(balloon.Data.uTimeout, kBalloonTimeout);
  EXPECT_TRUE(tray->NotifyData() == record);

  // Refused: no error, and the icon is where it was.
  shell.refuseBalloons = true;
  EXPECT_FALSE(tray->ShowBalloon("タペスト", "again", kNiifWarning));
  EXPECT_TRUE(tray->AddedToTray());
  tray->SetTipString("tip");
  EXPECT_EQ(shell.requests.back().Message, kNimModify);
  EXPECT_EQ(shell.requests.back().Data.uFlags, 7u);
  EXPECT_EQ(shell.requests.back().Data.szInfo, "");

  // Out of the tray, or waiting after a refused add: nothing is asked.
  shell.refuseBalloons = false;
  tray->SetRegistered(false);
  TTaskTray* waiting = Make();
  waiting->SetIcon(&icon);
  shell.refuse = true;
  EXPECT_THROW(waiting->SetRegistered(true), EInvalidOperation);
  shell.refuse = false;
  const size_t asked = shell.requests.size();
  EXPECT_FALSE(tray->ShowBalloon("タペスト", "out", kNiifInfo));
  EXPECT_FALSE(waiting->ShowBalloon("タペスト", "waiting", kNiifInfo));
  EXPECT_EQ(shell.requests.size(), asked);
}

TEST_F(TaskTray, CutsABalloonsTextAndTitleAtWholeCharacters) {
  const std::string a254(254, 'a'), a62(62, 'a');
  EXPECT_EQ(InfoInRecord(a254 + "表x"), a254 + "表");
  EXPECT_EQ(InfoInRecord(a254 + "😀"), a254);
  EXPECT_EQ(InfoInRecord(std::string(300, 'x')), std::string(255, 'x'));
  EXPECT_EQ(InfoTitleInRecord(a62 + "表x"), a62 + "表");
  EXPECT_EQ(InfoTitleInRecord(a62 + "😀"), a62);
}

TEST_F(TaskTray, RegisteringNeedsAnImageAndARefusalLeavesItWaiting) {
  TTaskTray* tray = Make();
  tray->SetRegistered(false);  // the present value: nothing, even without an image
  EXPECT_EQ(ErrorOf([&] { tray->SetRegistered(true); }), kNoIcon);
  EXPECT_FALSE(tray->Registered());
  EXPECT_TRUE(shell.requests.empty());
  EXPECT_EQ(SharedNotifyWindow(), nullptr);

  tray->SetIcon(&icon);
  shell.refuse = true;
  EXPECT_EQ(ErrorOf([&] { tray->SetRegistered(true); }), kCannotRegister);
  EXPECT_TRUE(tray->Registered());
  EXPECT_FALSE(tray->AddedToTray());
  shell.refuse = false;
  tray->Loaded();  // tries the add again
  EXPECT_TRUE(tray->AddedToTray());

  shell.refuse = true;  // a refused modify keeps the icon in the tray
  EXPECT_EQ(ErrorOf([&] { tray->SetTipString("new"); }), kCannotRegister);
  EXPECT_TRUE(tray->AddedToTray());
  shell.refuse = false;
  tray->SetTipString("newer");
  EXPECT_EQ(shell.requests.back().Message, kNimModify);
}

TEST_F(TaskTray, AnAddThatFailedIsCheckedWithAModifyAndDeletedAtTheEnd) {
  // The shell timed out but shows the icon: the modify finds it, and it counts as added.
  shell.addTimesOut = true;
  TTaskTray* late = InTray();
  EXPECT_EQ(LogFrom(0), (std::vector<std::string>{"add 1", "modify 1"}));
  EXPECT_EQ(shell.requests[1].Data.cbSize, 88u);  // the add's record, as it was filled
  EXPECT_EQ(shell.requests[1].Data.uCallbackMessage, 1126u);
  EXPECT_EQ(shell.requests[1].Tip(), "tip");
  shell.addTimesOut = false;
  size_t n = shell.log.size();
  delete late;
  EXPECT_EQ(LogFrom(n), std::vector<std::string>{"delete 1"});
  EXPECT_TRUE(shell.icons.empty());

  // Refused outright, and by the modify too: waiting, and still deleted at the end, once.
  TTaskTray* waiting = Make();
  waiting->SetIcon(&icon);
  shell.refuse = true;
  EXPECT_EQ(ErrorOf([&] { waiting->SetRegistered(true); }), kCannotRegister);
  EXPECT_FALSE(waiting->AddedToTray());
  EXPECT_EQ(ErrorOf([&] { waiting->UpdateIcon(); }), kCannotRegister);
  shell.refuse = false;
  n = shell.log.size();
  waiting->SetRegistered(false);
  waiting->SetRegistered(false);
  delete waiting;
  EXPECT_EQ(LogFrom(n), std::vector<std::string>{"delete 1"});

  // Never asked into the tray: nothing to delete.
  n = shell.log.size();
  delete Make();
  EXPECT_EQ(LogFrom(n), std::vector<std::string>{});
}

TEST_F(TaskTray, InTheDesignStateNeverCallsTheShell) {
  TTaskTray* tray = Make();
  tray->Designing = true;
  EXPECT_EQ(ErrorOf([&] { tray->SetRegistered(true); }), kNoIcon);
  tray->SetIcon(&icon);
  tray->SetRegistered(true);
  tray->SetTipString("tip");
  tray->Loaded();
  EXPECT_TRUE(tray->Registered());
  EXPECT_FALSE(tray->AddedToTray());
  EXPECT_TRUE(shell.requests.empty());
  EXPECT_EQ(SharedNotifyWindow(), nullptr);
}

TEST_F(TaskTray, MakesOneSharedWindowUnderTheFirstOwnerAndEveryRequestCarriesIt) {
  TTaskTray* waiting = Make();
  waiting->SetTipString("out: nothing made");
  EXPECT_EQ(SharedNotifyWindow(), nullptr);

  InTray();
  TNotifyWindow* window = SharedNotifyWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Owner(), form);
  EXPECT_EQ(window->Parent(), form);
  const HeadlessUi::Window* made = ui.Find(window->Handle());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Params.Kind, WindowKind::Plain);
  EXPECT_EQ(made->Parent, form->Handle());
  EXPECT_FALSE(made->Visible);

  Form* other = new Form(&application);
  InTray(other)->SetTipString("changed");
  InTray(new Component(&application));  // no window control of its own: uses the shared one
  EXPECT_EQ(SharedNotifyWindow(), window);
  for (const FakeTrayShell::Request& request : shell.requests)
    EXPECT_EQ(request.Data.hWnd, window->Handle());
}

TEST_F(TaskTray, WithoutAWindowControlForOwnerCannotMakeTheWindow) {
  for (Component* owner : {static_cast<Component*>(nullptr), new Component(&application)}) {
    TTaskTray* tray = Make(owner);
    tray->SetIcon(&icon);
    EXPECT_EQ(ErrorOf([&] { tray->SetRegistered(true); }), kCannotRegister);
    EXPECT_TRUE(tray->Registered());
    EXPECT_FALSE(tray->AddedToTray());
    if (!owner) delete tray;
  }
  EXPECT_EQ(SharedNotifyWindow(), nullptr);
  EXPECT_TRUE(shell.requests.empty());
}

TEST_F(TaskTray, WhenTheSharedWindowsOwnerGoesFirstTheOthersLeaveTheTrayUntilTheNextUpdate) {
  Form* first = new Form(&application);
  InTray(first);
  TTaskTray* survivor = InTray(form, "survivor");
  WindowHandle old = SharedNotifyWindow()->Handle();
  const size_t n = shell.log.size();

  delete first;
  EXPECT_EQ(SharedNotifyWindow(), nullptr);
  EXPECT_EQ(ui.Find(old), nullptr);
  // Delete requests under the old window while it still existed; the survivor still wants in.
  EXPECT_EQ(LogFrom(n), (std::vector<std::string>{"delete 1", "delete 2"}));
  EXPECT_EQ(shell.requests.back().Data.hWnd, old);
  EXPECT_TRUE(survivor->Registered());
  EXPECT_FALSE(survivor->AddedToTray());

  survivor->SetTipString("back");
  ASSERT_NE(SharedNotifyWindow(), nullptr);
  EXPECT_EQ(SharedNotifyWindow()->Owner(), form);
  EXPECT_EQ(shell.requests.back().Message, kNimAdd);
  EXPECT_EQ(shell.requests.back().Data.hWnd, SharedNotifyWindow()->Handle());
  EXPECT_NE(shell.requests.back().Data.hWnd, old);
}

TEST_F(TaskTray, WritingTheIconCopiesItOrTakesTheIconOut) {
  TTaskTray* tray = InTray();
  EXPECT_NE(tray->Icon()->Handle(), icon.Handle());  // an image of its own
  size_t n = shell.requests.size();
  tray->SetIcon(tray->Icon());
  EXPECT_EQ(shell.requests.size(), n);

  TIcon other;
  other.LoadFromResource(1);
  tray->SetIcon(&other);  // the change event's update, then the write's own
  ASSERT_EQ(shell.requests.size(), n + 2);
  EXPECT_EQ(shell.requests.back().Message, kNimModify);
  EXPECT_EQ(shell.requests.back().Data.hIcon, tray->Icon()->Handle());

  shell.refuse = true;  // the modify with no image is refused: the icon stays
  EXPECT_EQ(ErrorOf([&] { tray->SetIcon(nullptr); }), kCannotRegister);
  EXPECT_TRUE(tray->AddedToTray());
  shell.refuse = false;

  tray->SetIcon(&icon);
  n = shell.requests.size();
  tray->SetIcon(nullptr);
  ASSERT_EQ(shell.requests.size(), n + 2);
  EXPECT_EQ(shell.requests[n].Message, kNimModify);
  EXPECT_EQ(shell.requests[n].Data.hIcon, nullptr);
  EXPECT_EQ(shell.requests[n + 1].Message, kNimDelete);
  EXPECT_FALSE(tray->Registered());
  EXPECT_TRUE(tray->Icon()->Empty());
}

TEST_F(TaskTray, DestroyingSendsTheDeleteAndFreesTheId) {
  TTaskTray* tray = InTray();
  TTaskTray* other = Make();
  const size_t live = ui.LiveIcons();
  size_t n = shell.log.size();
  delete tray;
  EXPECT_EQ(LogFrom(n), std::vector<std::string>{"delete 1"});
  EXPECT_EQ(ui.LiveIcons(), live - 1);  // its icon went with it
  other->SetIconID(1);
  EXPECT_EQ(other->IconID(), 1);
}

// One notification per row, to a component whose owner is no form.
TEST_F(TaskTray, TurnsEachNotificationIntoItsEvent) {
  struct Case {
    intptr_t lParam;
    std::vector<std::string> events;
  } cases[] = {
      {0x200, {"move 0 30,-4"}},
      {0x201, {"down left 8 30,-4"}},
      {0x202, {"up left 8 30,-4"}},
      {0x203, {"dblclick left"}},
      {0x204, {"down right 16 30,-4"}},
      {0x205, {"up right 16 30,-4"}},
      {0x206, {"dblclick right"}},
      {0x207, {"down middle 32 30,-4"}},
      {0x208, {"up middle 32 30,-4"}},
      {0x209, {}},  // a middle double click
      {0x1FF, {}},
      {0x400, {}},
      {0x405, {"balloon click"}},
      {0x402, {}},  // the balloon shows, hides, times out
      {0x403, {}},
      {0x404, {}},
      {0x10000204, {}},
  };
  auto* panel = new Button(form);  // a window control, no form
  TTaskTray* tray = InTray(panel);
  Listen(tray);
  Listen(InTray(panel));  // 2: hears nothing of what goes to 1
  for (const Case& c : cases) {
    const size_t n = shell.log.size();
    shell.cursor = {30, -4};
    Notify(1, c.lParam);
    EXPECT_EQ(LogFrom(n), c.events) << c.lParam;
  }
  EXPECT_TRUE(ui.errorBoxes.empty());

  // wParam is read as a signed 32-bit number; an ID that no entry holds is ignored.
  const size_t n = shell.log.size();
  Notify(static_cast<uintptr_t>(uint64_t{0x100000002}), 0x203);
  Notify(3, 0x203);
  Notify(uintptr_t{0xFFFFFFFF}, 0x203);  // -1
  EXPECT_EQ(LogFrom(n), std::vector<std::string>{"dblclick left"});
}

TEST_F(TaskTray, APressBringsTheFormForwardThenRaisesTheEventThenPopsTheMenu) {
  TTaskTray* tray = InTray();
  Listen(tray);
  auto* left = new TPopupMenu(form);
  auto* right = new TPopupMenu(form);
  auto* other = new TPopupMenu(form);
  for (TPopupMenu* menu : {left, right, other}) {
    auto* item = new TMenuItem(form);
    item->Caption = menu == left ? "&Left" : menu == right ? "&Right" : "&Other";
    menu->Add(item);
  }
  tray->SetPopupMenuL(left);
  tray->SetPopupMenuR(right);
  ui.chooseMenuItem = [this](const HeadlessUi::ShownMenu& menu) {
    shell.log.push_back("menu " + menu.Entries[0].Caption + " " + std::to_string(menu.X) + "," +
                        std::to_string(menu.Y));
    return -1;
  };

  size_t n = shell.log.size();
  shell.cursor = {640, 480};
  Notify(1, 0x204);
  EXPECT_EQ(LogFrom(n), (std::vector<std::string>{"foreground", "down right 16 640,480",
                                                  "menu &Right 640,480"}));
  EXPECT_EQ(shell.foreground.back(), form->Handle());

  n = shell.log.size();
  shell.cursor = {5, 7};
  Notify(1, 0x201);
  Notify(1, 0x207);  // the middle button shows no menu
  for (intptr_t other_message : {0x200, 0x202, 0x203, 0x205, 0x206, 0x208})
    Notify(1, other_message);
  EXPECT_EQ(LogFrom(n), (std::vector<std::string>{
                            "foreground", "down left 8 5,7", "menu &Left 5,7", "foreground",
                            "down middle 32 5,7", "move 0 5,7", "up left 8 5,7", "dblclick left",
                            "up right 16 5,7", "dblclick right", "up middle 32 5,7"}));

  // The menu is read after the event, which may change it.
  tray->OnMouseDown = [&](Component*, TMouseButton, TShiftState, int32_t, int32_t) {
    tray->SetPopupMenuR(other);
  };
  n = shell.log.size();
  Notify(1, 0x204);
  EXPECT_EQ(LogFrom(n), (std::vector<std::string>{"foreground", "menu &Other 5,7"}));
}

TEST_F(TaskTray, DropsANotificationThatComesWhileAnotherIsDispatched) {
  TTaskTray* tray = InTray();
  Listen(tray);
  auto* menu = new TPopupMenu(form);
  tray->SetPopupMenuR(menu);
  // While the menu is open its loop dispatches a move.
  ui.chooseMenuItem = [this](const HeadlessUi::ShownMenu&) {
    EXPECT_TRUE(CallbackBusy());
    Notify(1, 0x200);
    return -1;
  };
  size_t n = shell.log.size();
  // The release waits in the queue behind the press: the press dispatches it, and drops it.
  ui.Post(SharedNotifyWindow()->Handle(), kTrayCallbackMessage, 1, 0x204);
  ui.Post(SharedNotifyWindow()->Handle(), kTrayCallbackMessage, 1, 0x205);
  ui.ProcessMessages();
  EXPECT_EQ(LogFrom(n), (std::vector<std::string>{"foreground", "down right 16 0,0"}));
  EXPECT_FALSE(CallbackBusy());

  // A handler's error goes to the caller of the message handling, and the flag is clear.
  tray->OnDblClick = [](Component*, TMouseButton) { throw EInvalidOperation("from a handler"); };
  Notify(1, 0x203);
  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(ui.errorBoxes[0].Text, "from a handler.");
  EXPECT_FALSE(CallbackBusy());
  n = shell.log.size();
  Notify(1, 0x202);
  EXPECT_EQ(LogFrom(n), std::vector<std::string>{"up left 8 0,0"});
}

TEST_F(TaskTray, ForgetsAMenuThatIsDestroyed) {
  TTaskTray* tray = Make();
  auto* menu = new TPopupMenu(&application);  // of another owner: heard through FreeNotification
  auto* kept = new TPopupMenu(form);
  tray->SetPopupMenuL(menu);
  tray->SetPopupMenuR(menu);
  delete menu;
  EXPECT_EQ(tray->PopupMenuL(), nullptr);
  EXPECT_EQ(tray->PopupMenuR(), nullptr);

  tray->SetPopupMenuR(kept);
  delete kept;
  EXPECT_EQ(tray->PopupMenuR(), nullptr);
}

}  // namespace
}  // namespace tapesto
