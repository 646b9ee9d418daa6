// The settings dialog run headless: filling, saving, cancelling, browsing, the two documents
// and the keyboard of a modeless dialog.
#include "app/setting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/fake_program.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/sample_jpeg.h"
#include "ui/application.h"
#include "ui/headless_ui.h"

namespace tapesto {
namespace {

constexpr char kIni[] = "C:\\tapesto\\tapesto.ini";

// A file of an older copy, without "Position": slot 1's "Tile=2" and "Stretch=2" stretch,
// slot 2 tiles, slot 3 is centred, slot 4's "-1" stretches.
constexpr char kSettingsText[] =
    "[Bmp1]\r\nfile=C:\\img\\dawn.jpg\r\nTile=2\r\nStretch=2\r\nSTime=300\r\n"
    "[Bmp2]\r\nfile=C:\\img\\sky.bmp\r\nTile=1\r\nStretch=0\r\n"
    "[Bmp3]\r\nfile=\r\nTile=0\r\nStretch=0\r\n"
    "[Bmp4]\r\nfile=C:\\img\\stars.jpg\r\nTile=-1\r\nStretch=-1\r\nSTime=1200\r\n"
    "[Exec]\r\nFile=C:\\tools\\clock.exe\r\nOption=-start\r\n";

class Dialog : public ::testing::Test, public FakeProgram {
 protected:
  Dialog() : application(ui) {
    application.SetTitle("tapesto");
    profile.files[kIni] = kSettingsText;
    settings.LoadSettings();
    // The main form comes first, as in the program: closing it would end the program.
    application.CreateForm<Form>();
    sg = application.CreateForm<TsgForm>(DialogServices());
  }

  WindowHandle H(WinControl* control) { return control->Handle(); }
  std::vector<Edit*> Edits() {
    return {sg->E1asa, sg->E2hiru, sg->E3yuu, sg->E4yoru, sg->E6exe, sg->E7exeopt};
  }
  std::vector<ComboBox*> Lists() { return {sg->PS1asa, sg->PS2hiru, sg->PS3yuu, sg->PS4yoru}; }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (Edit* edit : Edits()) texts.push_back(edit->Text());
    return texts;
  }
  // The text each position list shows.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (ComboBox* list : Lists()) shown.push_back(list->Text());
    return shown;
  }
  // What the user would type into every box and choose from every list.
  void TypeEverything() {
    for (Edit* edit : Edits()) ui.Type(H(edit), "typed " + edit->Name);
    for (ComboBox* list : Lists()) ui.PickItem(H(list), 5 - list->ItemIndex());
  }

  const std::vector<std::string> shownTexts = {
      "C:\\img\\dawn.jpg",  "C:\\img\\sky.bmp",     "",
      "C:\\img\\stars.jpg", "C:\\tools\\clock.exe", "-start"};
  const std::vector<std::string> shownPositions = {"拡大して表示", "並べて表示", "中央に表示",
                                                   "拡大して表示"};

  HeadlessUi ui;
  Application application;
  TsgForm* sg;
};

TEST_F(Dialog, ShowFillsFromTheSettingsInMemoryOnlyWhenItWasHidden) {
  profile.files[kIni] = "";  // the file changed by hand: not read until the next load
  sg->Show();
  EXPECT_TRUE(sg->Visible());
  EXPECT_EQ(Texts(), shownTexts);
  EXPECT_EQ(Shown(), shownPositions);
  EXPECT_TRUE(profile.writes.empty());

  // Shown again while visible: brought to the front, the typed values stay.
  TypeEverything();
  const auto typedTexts = Texts();
  const auto typedShown = Shown();
  const int fronts = ui.Find(H(sg))->FrontCount;
  sg->Show();
  EXPECT_EQ(ui.Find(H(sg))->FrontCount, fronts + 1);
  EXPECT_EQ(Texts(), typedTexts);
  EXPECT_EQ(Shown(), typedShown);
}

TEST_F(Dialog, CancelAndTheCloseBoxHideAndDiscardWhatWasTyped) {
  sg->Show();
  TypeEverything();
  ui.ClickButton(H(sg->BitBtn7));
  EXPECT_FALSE(sg->Visible());
  EXPECT_FALSE(ui.Find(H(sg))->Visible);
  sg->Show();
  EXPECT_EQ(Texts(), shownTexts);
  EXPECT_EQ(Shown(), shownPositions);

  TypeEverything();
  ui.Post(H(sg), kWmClose, 0, 0);
  ui.ProcessMessages();
  EXPECT_FALSE(sg->Visible());
  EXPECT_FALSE(ui.QuitPending());
  sg->Show();
  EXPECT_EQ(Texts(), shownTexts);
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Dialog, OkSavesWhatTheBoxesShowReloadsAndHides) {
  sg->Show();
  ui.Type(H(sg->E3yuu), "C:\\img\\dusk.bmp");
  ui.ClickButton(H(sg->BitBtn8));

  EXPECT_FALSE(sg->Visible());
  using W = FakeProfile::Write;
  EXPECT_EQ(profile.writes, (std::vector<W>{
                                {kIni, "Bmp1", "file", "C:\\img\\dawn.jpg"},
                                {kIni, "Bmp1", "Tile", "0"},     // was 2
                                {kIni, "Bmp1", "Stretch", "1"},  // was 2
                                {kIni, "Bmp1", "Position", "stretch"},
                                {kIni, "Bmp2", "file", "C:\\img\\sky.bmp"},
                                {kIni, "Bmp2", "Tile", "1"},
                                {kIni, "Bmp2", "Stretch", "0"},
                                {kIni, "Bmp2", "Position", "tile"},
                                {kIni, "Bmp3", "file", "C:\\img\\dusk.bmp"},
                                {kIni, "Bmp3", "Tile", "0"},
                                {kIni, "Bmp3", "Stretch", "0"},
                                {kIni, "Bmp3", "Position", "center"},
                                {kIni, "Bmp4", "file", "C:\\img\\stars.jpg"},
                                {kIni, "Bmp4", "Tile", "0"},     // was -1
                                {kIni, "Bmp4", "Stretch", "1"},  // was -1
                                {kIni, "Bmp4", "Position", "stretch"},
                                {kIni, "Exec", "File", "C:\\tools\\clock.exe"},
                                {kIni, "Exec", "Option", "-start"},
                            }));
  const Settings& now = settings.settings();
  EXPECT_EQ(now.Slots[2].ImagePath, "C:\\img\\dusk.bmp");
  EXPECT_EQ(now.Slots[0].Tile, 0);
  EXPECT_EQ(now.Slots[0].Position, Position::Stretch);
  EXPECT_EQ(now.Slots[0].StartMinutes, 300);  // the file's start times are read in
  // Saving selects no slot and applies nothing.
  for (const std::string& call : log) EXPECT_EQ(call.rfind("SetWallpaper", 0), std::string::npos);
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Dialog, EachListShowsItsSlotsPositionReadFromTheFileOrItsOlderFlags) {
  EXPECT_EQ(sg->PS1asa->Items,
            (std::vector<std::string>{"ページ幅に合わせる", "画面のサイズに合わせる",
                                      "拡大して表示", "並べて表示", "中央に表示", "スパン"}));
  const struct {
    const char* keys;  // slot 3's, after its "file"
    int item;
  } cases[] = {
      {"Position=fill\r\n", 0},
      {"Position=FIT\r\nTile=0\r\nStretch=0\r\n", 1},
      {"Tile=1\r\nPosition=stretch\r\n", 2},  // "Position" outweighs the flags
      {"Position=tile\r\n", 3},
      {"Stretch=1\r\nPosition=center\r\n", 4},
      {"Position=span\r\n", 5},
      {"Tile=1\r\nStretch=1\r\n", 3},  // an older copy's file
      {"Tile=0\r\nStretch=1\r\n", 2},
      {"Tile=0\r\nStretch=0\r\n", 4},
      {"", 0},                                 // none of the keys: a new slot fills
      {"Position=sideways\r\nTile=1\r\n", 3},  // unreadable: the flags say it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    profile.files[kIni] = std::string("[Bmp3]\r\nfile=C:\\img\\dusk.png\r\n") + c.keys;
    settings.LoadSettings();
    sg->Show();
    EXPECT_EQ(sg->PS3yuu->ItemIndex(), c.item);
    EXPECT_EQ(sg->PS3yuu->Text(), kPositionNames[c.item]);
    ui.ClickButton(H(sg->BitBtn7));
  }
}

TEST_F(Dialog, OkSavesThePositionChosenWithTheNearestOlderFlags) {
  const struct {
    int item;
    Position position;
    const char* written;  // slot 3's keys after its "file"
  } cases[] = {
      {0, Position::Fill, "Tile=0\r\nStretch=1\r\nPosition=fill\r\n"},
      {1, Position::Fit, "Tile=0\r\nStretch=1\r\nPosition=fit\r\n"},
      {2, Position::Stretch, "Tile=0\r\nStretch=1\r\nPosition=stretch\r\n"},
      {3, Position::Tile, "Tile=1\r\nStretch=0\r\nPosition=tile\r\n"},
      {4, Position::Center, "Tile=0\r\nStretch=0\r\nPosition=center\r\n"},
      {5, Position::Span, "Tile=0\r\nStretch=1\r\nPosition=span\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kPositionNames[c.item]);
    profile.files[kIni] = "[Bmp3]\r\nfile=C:\\img\\dusk.png\r\nTile=0\r\nStretch=0\r\n";
    settings.LoadSettings();
    sg->Show();
    ui.PickItem(H(sg->PS3yuu), c.item);
    ui.ClickButton(H(sg->BitBtn8));
    ASSERT_FALSE(sg->Visible());
    EXPECT_EQ(profile.files[kIni].substr(0, profile.files[kIni].find("[Bmp4]")),
              "[Bmp3]\r\nfile=C:\\img\\dusk.png\r\n" + std::string(c.written) +
                  "[Bmp1]\r\nfile=\r\nTile=0\r\nStretch=1\r\nPosition=fill\r\n"
                  "[Bmp2]\r\nfile=\r\nTile=0\r\nStretch=1\r\nPosition=fill\r\n");
    EXPECT_EQ(settings.settings().Slots[2].Position, c.position);
    // Read back exactly as saved.
    sg->Show();
    EXPECT_EQ(sg->PS3yuu->ItemIndex(), c.item);
    ui.ClickButton(H(sg->BitBtn7));
  }
}

TEST_F(Dialog, AQuotedOptionComesBackWithItsQuotesAfterOk) {
  const std::string option = "\"C:\\comp dir\\memo file.txt\"";
  sg->Show();
  ui.Type(H(sg->E7exeopt), option);
  ui.ClickButton(H(sg->BitBtn8));
  EXPECT_NE(profile.files[kIni].find("Option=\"" + option + "\"\r\n"), std::string::npos);
  EXPECT_EQ(settings.settings().Companion.Option, option);
  sg->Show();
  EXPECT_EQ(sg->E7exeopt->Text(), option);
}

TEST_F(Dialog, OkWithEveryBoxEmptyWritesEmptyTextsAndLeavesTheStartTimes) {
  sg->Show();
  for (Edit* edit : Edits()) ui.Type(H(edit), "");
  ui.ClickButton(H(sg->BitBtn8));
  EXPECT_EQ(profile.files[kIni],
            "[Bmp1]\r\nfile=\r\nTile=0\r\nStretch=1\r\nSTime=300\r\nPosition=stretch\r\n"
            "[Bmp2]\r\nfile=\r\nTile=1\r\nStretch=0\r\nPosition=tile\r\n"
            "[Bmp3]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=center\r\n"
            "[Bmp4]\r\nfile=\r\nTile=0\r\nStretch=1\r\nSTime=1200\r\nPosition=stretch\r\n"
            "[Exec]\r\nFile=\r\nOption=\r\n");
  EXPECT_FALSE(sg->Visible());
}

TEST_F(Dialog, ARefusedSaveShowsTheErrorAndKeepsTheDialogOpenWithItsValues) {
  sg->Show();
  TypeEverything();
  const auto typedTexts = Texts();
  const auto typedShown = Shown();
  const Settings before = settings.settings();
  profile.refuseWrite = 3;
  // While the box is open the dialog takes no clicks and no keys: OK pressed again would
  // stack a second box, or save behind the first one's back.
  ui.whileErrorBox = [this](const HeadlessUi::ErrorBox&) {
    ui.ClickButton(H(sg->BitBtn8));
    ui.ClickButton(H(sg->BitBtn7));
    EXPECT_FALSE(ui.PressKey(kVkReturn));
  };
  ui.ClickButton(H(sg->BitBtn8));

  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(ui.errorBoxes[0].Owner, H(sg));
  EXPECT_EQ(ui.errorBoxes[0].Caption, "tapesto");
  EXPECT_EQ(ui.errorBoxes[0].Text, "C:\\tapesto\\tapesto.ini に書き込めません.");
  EXPECT_TRUE(sg->Visible());
  EXPECT_EQ(Texts(), typedTexts);
  EXPECT_EQ(Shown(), typedShown);
  EXPECT_EQ(settings.settings(), before);
  EXPECT_EQ(profile.writes.size(), 3u);  // stopped at the refused write

  // Closed: the dialog takes clicks again.
  ui.whileErrorBox = nullptr;
  ui.ClickButton(H(sg->BitBtn8));
  EXPECT_FALSE(sg->Visible());
  EXPECT_EQ(ui.errorBoxes.size(), 1u);
}

TEST_F(Dialog, BrowseOpensOnTheRowsTextWithItsFilterAndChangesTheRowOnlyOnConfirm) {
  struct Row {
    BitBtn* button;
    Edit* edit;
    int filterIndex;
  };
  const Row rows[] = {{sg->BitBtn1, sg->E1asa, 1},
                      {sg->BitBtn2, sg->E2hiru, 1},
                      {sg->BitBtn3, sg->E3yuu, 1},
                      {sg->BitBtn4, sg->E4yoru, 1},
                      {sg->BitBtn6, sg->E6exe, 2}};
  sg->Show();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button->Name);
    const std::string before = row.edit->Text();
    // The user switches the filter and cancels: the row stays.
    ui.openDialogAnswers.push_back({std::nullopt, 0});
    ui.ClickButton(H(row.button));
    ASSERT_FALSE(ui.openDialogs.empty());
    const OpenDialogParams asked = ui.openDialogs.back();
    EXPECT_EQ(asked.FileName, before);
    EXPECT_EQ(asked.FilterIndex, row.filterIndex);
    EXPECT_EQ(asked.Filter,
              "対応ﾌｫｰﾏｯﾄ (*.bmp;*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.tif;*.tiff)|"
              "*.bmp;*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.tif;*.tiff|"
              "実行ﾌｧｲﾙ (*.exe)|*.exe|すべてのファイル (*.*)|*.*");
    EXPECT_TRUE(asked.HideReadOnly);
    EXPECT_TRUE(asked.FileMustExist);
    EXPECT_TRUE(asked.EnableSizing);
    EXPECT_TRUE(asked.PicturePreview);
    EXPECT_EQ(row.edit->Text(), before);

    // Confirmed on the other filter: the row takes the full path; the next run starts on
    // the row's own filter again.
    ui.openDialogAnswers.push_back({"D:\\chosen\\" + row.button->Name, 3 - row.filterIndex});
    ui.ClickButton(H(row.button));
    EXPECT_EQ(row.edit->Text(), "D:\\chosen\\" + row.button->Name);
    ui.ClickButton(H(row.button));
    EXPECT_EQ(ui.openDialogs.back().FilterIndex, row.filterIndex);
    EXPECT_EQ(ui.openDialogs.back().FileName, "D:\\chosen\\" + row.button->Name);
  }
  // Only each row's own box changed.
  EXPECT_EQ(sg->E7exeopt->Text(), "-start");
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(Dialog, DetailsAndHelpOpenTheirDocumentsAndTheDialogStays) {
  files.Add(kIni, std::string(kSettingsText));
  sg->Show();
  log.clear();
  ui.ClickButton(H(sg->BitBtn9));
  ui.ClickButton(H(sg->BitBtn0));
  EXPECT_EQ(log, (std::vector<std::string>{"Exists \"C:\\tapesto\\tapesto.ini\"", "DesktopWindow",
                                           "ShellOpenDocument desktop \"C:\\tapesto\\tapesto.ini\"",
                                           "DesktopWindow",
                                           "ShellOpenDocument desktop \"C:\\tapesto\\help.chm\""}));
  EXPECT_TRUE(sg->Visible());
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(Dialog, DetailsWithoutASettingsFileWritesTheValuesInUseFirst) {
  // The file went after the start; the dialog holds typed values, which are not saved.
  profile.files.erase(kIni);
  sg->Show();
  ui.Type(H(sg->E3yuu), "typed, not saved");
  log.clear();
  ui.ClickButton(H(sg->BitBtn9));
  EXPECT_EQ(log,
            (std::vector<std::string>{"Exists \"C:\\tapesto\\tapesto.ini\"", "DesktopWindow",
                                      "ShellOpenDocument desktop \"C:\\tapesto\\tapesto.ini\""}));
  EXPECT_EQ(
      profile.files[kIni],
      "[Bmp1]\r\nfile=C:\\img\\dawn.jpg\r\nTile=2\r\nStretch=1\r\n"
      "Position=stretch\r\nSTime=300\r\n"
      "[Bmp2]\r\nfile=C:\\img\\sky.bmp\r\nTile=1\r\nStretch=0\r\nPosition=tile\r\nSTime=450\r\n"
      "[Bmp3]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=center\r\nSTime=960\r\n"
      "[Bmp4]\r\nfile=C:\\img\\stars.jpg\r\nTile=-1\r\nStretch=1\r\n"
      "Position=stretch\r\nSTime=1200\r\n"
      "[Exec]\r\nFile=C:\\tools\\clock.exe\r\nOption=-start\r\n"
      "[Place]\r\nLatitude=35.6895\r\nLongitude=139.6917\r\n");
  EXPECT_TRUE(sg->Visible());
  EXPECT_EQ(sg->E3yuu->Text(), "typed, not saved");

  // A file that cannot be written is reported, and the editor is not asked to open it.
  profile.files.erase(kIni);
  profile.refuseWrite = static_cast<int>(profile.writes.size()) + 1;
  log.clear();
  ui.ClickButton(H(sg->BitBtn9));
  ASSERT_EQ(ui.errorBoxes.size(), 1u);
  EXPECT_EQ(ui.errorBoxes[0].Text, "C:\\tapesto\\tapesto.ini に書き込めません.");
  EXPECT_EQ(log, (std::vector<std::string>{"Exists \"C:\\tapesto\\tapesto.ini\""}));
  EXPECT_TRUE(sg->Visible());
}

TEST_F(Dialog, KeysWorkAsInADialog) {
  sg->Show();
  // The first control in tab order has the focus; Tab walks the slots row by row (path,
  // 参照..., position, start, dark mode), the companion, the place, the buttons left to right, and
  // wraps.
  const std::vector<std::string> order = {
      "E1asa",   "BitBtn1", "PS1asa",  "ST1asa",  "DK1asa",  "E2hiru",  "BitBtn2",  "PS2hiru",
      "ST2hiru", "DK2hiru", "E3yuu",   "BitBtn3", "PS3yuu",  "ST3yuu",  "DK3yuu",   "E4yoru",
      "BitBtn4", "PS4yoru", "ST4yoru", "DK4yoru", "E6exe",   "BitBtn6", "E7exeopt", "CBPlace",
      "E8lat",   "E9lon",   "BitBtn9", "BitBtn8", "BitBtn7", "BitBtn0", "E1asa"};
  std::vector<std::string> walked = {sg->FocusedControl()->Name};
  for (size_t i = 1; i < order.size(); ++i) {
    EXPECT_TRUE(ui.PressKey(kVkTab));
    walked.push_back(sg->FocusedControl()->Name);
  }
  EXPECT_EQ(walked, order);
  ui.PressKey(kVkTab, true);
  EXPECT_EQ(sg->FocusedControl()->Name, "BitBtn0");
  ui.SetFocus(H(sg->BitBtn0));

  // Enter on a focused button presses that button: ヘルプ opens the help file.
  log.clear();
  ui.PressKey(kVkReturn);
  EXPECT_EQ(log.back(), "ShellOpenDocument desktop \"C:\\tapesto\\help.chm\"");
  EXPECT_TRUE(sg->Visible());

  // Enter on a focused ｷｬﾝｾﾙ cancels.
  ui.SetFocus(H(sg->BitBtn7));
  ui.Type(H(sg->E1asa), "typed");
  ui.PressKey(kVkReturn);
  EXPECT_FALSE(sg->Visible());
  EXPECT_TRUE(profile.writes.empty());

  // Esc cancels wherever the focus is.
  sg->Show();
  ui.SetFocus(H(sg->E6exe));
  ui.Type(H(sg->E6exe), "typed");
  ui.PressKey(kVkEscape);
  EXPECT_FALSE(sg->Visible());
  EXPECT_TRUE(profile.writes.empty());

  // Enter in an edit box or on a list presses OK.
  for (WinControl* control : std::vector<WinControl*>{sg->E2hiru, sg->PS3yuu}) {
    sg->Show();
    ui.SetFocus(H(control));
    const size_t writes = profile.writes.size();
    ui.PressKey(kVkReturn);
    EXPECT_FALSE(sg->Visible()) << control->Name;
    EXPECT_EQ(profile.writes.size(), writes + 18) << control->Name;
  }
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Dialog, TheFocusComesBackWhereItWasWhenShownAgain) {
  sg->Show();
  ui.SetFocus(H(sg->PS2hiru));
  sg->Hide();
  sg->Show();
  EXPECT_EQ(sg->FocusedControl(), sg->PS2hiru);
}

TEST(JpegPreview, DecodesJpegFilesAndNothingElse) {
  CallLog log;
  FakeFiles files{log};
  files.Add("C:\\p\\sample.JPEG", SampleJpeg());
  files.Add("C:\\p\\broken.jpg", std::string("not a jpeg"));
  files.Add("C:\\p\\empty.jpg", FakeFiles::Bytes{});
  files.Add("C:\\p\\sample.bmp", SampleJpeg());
  std::vector<unsigned char> grey(6 * 4, 200);
  files.Add("C:\\p\\grey.jpg", fixture::MakeJpeg(6, 4, grey, 1));

  PreviewPicture picture;
  ASSERT_TRUE(DecodeJpegPreview(files, "C:\\p\\sample.JPEG", {}, picture));
  EXPECT_EQ(picture.Width, kSampleJpegWidth);
  EXPECT_EQ(picture.Height, kSampleJpegHeight);
  // The same pixels as the converted bitmap, top row first and without padding.
  const auto& rows = SampleJpegBitmapRows();
  ASSERT_EQ(picture.Bgr.size(), size_t{kSampleJpegWidth * kSampleJpegHeight * 3});
  for (int y = 0; y < kSampleJpegHeight; ++y) {
    const auto* bitmapRow = rows.data() + (kSampleJpegHeight - 1 - y) * 28;
    EXPECT_TRUE(std::equal(bitmapRow, bitmapRow + kSampleJpegWidth * 3,
                           picture.Bgr.begin() + y * kSampleJpegWidth * 3))
        << "row " << y;
  }

  ASSERT_TRUE(DecodeJpegPreview(files, "C:\\p\\grey.jpg", {}, picture));
  EXPECT_EQ(picture.Width, 6);
  ASSERT_EQ(picture.Bgr.size(), 6u * 4 * 3);
  for (size_t i = 0; i < picture.Bgr.size(); i += 3) {
    EXPECT_EQ(picture.Bgr[i], picture.Bgr[i + 1]);
    EXPECT_NEAR(picture.Bgr[i], 200, 2);
  }

  log.clear();
  for (const char* path : {"C:\\p\\broken.jpg", "C:\\p\\empty.jpg", "C:\\p\\missing.jpg"}) {
    EXPECT_FALSE(DecodeJpegPreview(files, path, {}, picture)) << path;
    EXPECT_EQ(picture.Width, 0) << path;
  }
  EXPECT_FALSE(DecodeJpegPreview(files, "C:\\p\\sample.bmp", {}, picture));
  EXPECT_EQ(log.size(), 3u);  // a bitmap is left to the window system, unread
}

TEST(JpegPreview, PictureIsFittedIntoTheBoxNeverEnlarged) {
  const struct {
    PreviewSize picture, box, shown;
  } cases[] = {
      {{640, 480}, {200, 150}, {200, 150}},    // the same proportions
      {{6000, 4000}, {160, 200}, {160, 107}},  // as wide as the box
      {{400, 2000}, {160, 200}, {40, 200}},    // as high as the box
      {{32, 24}, {160, 200}, {32, 24}},        // small: as it is
      {{5000, 1}, {160, 200}, {160, 1}},       // never less than a pixel
      {{640, 480}, {}, {640, 480}},            // no box: as it is
      {{0, 480}, {160, 200}, {}},              // no picture
  };
  for (const auto& c : cases) {
    const PreviewSize shown = FitInBox(c.picture, c.box);
    EXPECT_EQ(shown.Width, c.shown.Width) << c.picture.Width << "x" << c.picture.Height;
    EXPECT_EQ(shown.Height, c.shown.Height) << c.picture.Width << "x" << c.picture.Height;
  }
}

TEST(JpegPreview, JpegIsDecodedAtTheSmallestScaleThatFillsTheBox) {
  CallLog log;
  FakeFiles files{log};
  constexpr int kWidth = 640, kHeight = 480;
  const auto pixels = fixture::MakeDetailedPixels(kWidth, kHeight, 3);
  files.Add("C:\\p\\big.jpg", fixture::MakeJpeg(kWidth, kHeight, pixels, 3));
  files.Add("C:\\p\\big-progressive.jpg", fixture::MakeJpeg(kWidth, kHeight, pixels, 3, true));

  PreviewPicture full;
  ASSERT_TRUE(DecodeJpegPreview(files, "C:\\p\\big.jpg", {}, full));
  ASSERT_EQ(full.Width, kWidth);
  const struct {
    PreviewSize box, decoded;
  } cases[] = {
      {{80, 80}, {80, 60}},        // 1/8 fills 80 x 60
      {{100, 20}, {80, 60}},       // shown 27 x 20
      {{200, 150}, {240, 180}},    // 3/8: 2/8 would be 160 wide
      {{639, 479}, {640, 480}},    // only full size fills it
      {{2000, 2000}, {640, 480}},  // never enlarged
  };
  for (const char* path : {"C:\\p\\big.jpg", "C:\\p\\big-progressive.jpg"}) {
    for (const auto& c : cases) {
      PreviewPicture picture;
      ASSERT_TRUE(DecodeJpegPreview(files, path, c.box, picture)) << path;
      EXPECT_EQ(picture.Width, c.decoded.Width) << path << " " << c.box.Width;
      EXPECT_EQ(picture.Height, c.decoded.Height) << path << " " << c.box.Width;
      // The size line gives the picture's own size.
      EXPECT_EQ(picture.Image.Width, kWidth);
      EXPECT_EQ(picture.Image.Height, kHeight);
      ASSERT_EQ(picture.Bgr.size(), std::size_t(picture.Width) * picture.Height * 3);
    }
  }

  // At 1/8 each pixel is its 8 x 8 block's mean colour.
  PreviewPicture small;
  ASSERT_TRUE(DecodeJpegPreview(files, "C:\\p\\big.jpg", {80, 60}, small));
  int worst = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 8; ++dy)
          for (int dx = 0; dx < 8; ++dx)
            sum += full.Bgr[((y * 8 + dy) * kWidth + x * 8 + dx) * 3 + c];
        const int mean = (sum + 32) / 64;
        worst = std::max(worst, std::abs(small.Bgr[(y * 80 + x) * 3 + c] - mean));
      }
  EXPECT_LE(worst, 12);
}

}  // namespace
}  // namespace tapesto

namespace tapesto {
namespace {

TEST_F(Dialog, StartsAndThePlaceAreShownTypedAndSavedAsChanged) {
  sg->Show();
  EXPECT_EQ(sg->ST1asa->Text(), "5:00");  // the file's "STime"
  EXPECT_EQ(sg->ST2hiru->Text(), "7:30");
  EXPECT_EQ(sg->ST3yuu->Text(), "16:00");
  EXPECT_EQ(sg->ST4yoru->Text(), "20:00");
  EXPECT_EQ(sg->E8lat->Text(), "35.6895");  // Tokyo, the file naming no place
  EXPECT_EQ(sg->E9lon->Text(), "139.6917");
  ASSERT_GE(sg->CBPlace->ItemIndex(), 0);
  EXPECT_EQ(sg->CBPlace->Items[sg->CBPlace->ItemIndex()], "東京都 (新宿区)");
  EXPECT_EQ(sg->ST1asa->Items, (std::vector<std::string>{"夜明け", "日の出", "日の入り",
                                                         "日暮れ"}));  // the day's order

  ui.Type(H(sg->ST1asa), "日の出+30");
  ui.PickItem(H(sg->ST3yuu), 2);  // 日の入り
  ui.Type(H(sg->ST4yoru), "２０：４５");
  ui.PickItem(H(sg->CBPlace), 0);
  EXPECT_EQ(sg->E8lat->Text(), "43.0642");
  EXPECT_EQ(sg->E9lon->Text(), "141.3469");
  ui.ClickButton(H(sg->BitBtn8));
  ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes[0].Text;
  EXPECT_FALSE(sg->Visible());
  EXPECT_EQ(profile.files[kIni],
            "[Bmp1]\r\nfile=C:\\img\\dawn.jpg\r\nTile=0\r\nStretch=1\r\nSTime=300\r\n"
            "Position=stretch\r\nSun=rise+30\r\n"
            "[Bmp2]\r\nfile=C:\\img\\sky.bmp\r\nTile=1\r\nStretch=0\r\nPosition=tile\r\n"
            "[Bmp3]\r\nfile=\r\nTile=0\r\nStretch=0\r\nPosition=center\r\nSun=set\r\n"
            "[Bmp4]\r\nfile=C:\\img\\stars.jpg\r\nTile=0\r\nStretch=1\r\nSTime=1245\r\n"
            "Position=stretch\r\n"
            "[Exec]\r\nFile=C:\\tools\\clock.exe\r\nOption=-start\r\n"
            "[Place]\r\nLatitude=43.0642\r\nLongitude=141.3469\r\n");

  // Shown again as saved; a clock time typed over a sun start takes its "Sun" out.
  sg->Show();
  EXPECT_EQ(sg->ST1asa->Text(), "日の出+30");
  EXPECT_EQ(sg->ST3yuu->Text(), "日の入り");
  EXPECT_EQ(sg->CBPlace->Items[sg->CBPlace->ItemIndex()], "北海道 (札幌市)");
  ui.Type(H(sg->ST1asa), "4:45");
  ui.Type(H(sg->E9lon), "-0.1276");
  ui.ClickButton(H(sg->BitBtn8));
  EXPECT_EQ(settings.settings().Slots[0].Sun, std::nullopt);
  EXPECT_EQ(settings.settings().Slots[0].StartMinutes, 285);
  EXPECT_EQ(settings.settings().Location, (Place{43.0642, -0.1276}));
  EXPECT_EQ(profile.files[kIni].find("Sun=rise"), std::string::npos);
}

TEST_F(Dialog, AStartOrPlaceThatCannotBeReadIsNamedAndNothingIsWritten) {
  struct Case {
    WinControl* box;
    const char* typed;
    std::string message;
  } cases[] = {
      {sg->ST2hiru, "25:00", "昼の開始時刻 \"25:00\" は 0:00 から 23:59 までの時刻にしてください."},
      {sg->ST3yuu, "日の入り-800",
       "夕の開始時刻 \"日の入り-800\" のずれは -720 分から +720 分までにしてください."},
      {sg->ST4yoru, "夜8時",
       "夜の開始時刻 \"夜8時\" を読み取れません。\"16:00\" のような時刻か、\"日の出\"、"
       "\"日の入り-30\" のような日の出・日の入りにしてください."},
      {sg->E8lat, "95",
       "緯度 \"95\" は -90 から 90 までの度数 (北緯が正、例 35.6895) にしてください."},
      {sg->E9lon, "東経135",
       "経度 \"東経135\" は -180 から 180 までの度数 (東経が正、例 139.6917) にしてください."},
  };
  for (const Case& c : cases) {
    sg->Show();
    ui.Type(H(sg->E1asa), "C:\\img\\typed.jpg");  // checked before anything is written
    ui.Type(H(c.box), c.typed);
    profile.writes.clear();
    ui.ClickButton(H(sg->BitBtn8));
    ASSERT_EQ(ui.errorBoxes.size(), 1u) << c.typed;
    EXPECT_EQ(ui.errorBoxes[0].Text, c.message);
    EXPECT_EQ(sg->FocusedControl(), c.box) << c.typed;
    EXPECT_TRUE(profile.writes.empty()) << c.typed;
    EXPECT_TRUE(sg->Visible());
    ui.errorBoxes.clear();
    ui.ClickButton(H(sg->BitBtn7));  // ｷｬﾝｾﾙ
  }
  EXPECT_EQ(profile.files[kIni], kSettingsText);
}

// A start edited by hand in the file (詳細) shows the next time the dialog does, before any
// load; left alone, OK keeps it.
TEST_F(Dialog, StartsAndThePlaceShowAsTheFileHoldsThemNow) {
  sg->Show();
  ui.ClickButton(H(sg->BitBtn7));
  profile.WriteString(kIni, "Bmp2", "STime", "500");
  profile.WriteString(kIni, "Bmp3", "Sun", "dusk+10");
  profile.WriteString(kIni, "Place", "Latitude", "26.2125");
  profile.WriteString(kIni, "Place", "Longitude", "127.6811");
  sg->Show();
  EXPECT_EQ(sg->ST2hiru->Text(), "8:20");
  EXPECT_EQ(sg->ST3yuu->Text(), "日暮れ+10");
  EXPECT_EQ(sg->CBPlace->Items[sg->CBPlace->ItemIndex()], "沖縄県 (那覇市)");
  ui.ClickButton(H(sg->BitBtn8));
  ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes[0].Text;
  EXPECT_EQ(settings.settings().Slots[1].StartMinutes, 500);
  EXPECT_EQ(settings.settings().Slots[2].Sun, (SunStart{SunEvent::Dusk, 10}));
  EXPECT_EQ(settings.settings().Location, (Place{26.2125, 127.6811}));
}

// The degree boxes take what the start boxes take from an input method; a place value of
// the file that cannot be read is named in the place group, one with twenty digits is read.
TEST_F(Dialog, ThePlaceIsReadAsTypedAndAValueThatCannotBeReadIsNamed) {
  profile.WriteString(kIni, "Place", "Latitude", "43.064200000000000000");
  profile.WriteString(kIni, "Place", "Longitude", "141,3469");
  sg->Show();
  EXPECT_EQ(sg->E8lat->Text(), "43.0642");
  EXPECT_EQ(sg->E9lon->Text(), "139.6917");  // Tokyo's, and said so
  EXPECT_EQ(sg->Label14->Caption(), "※ 読めない値 Longitude=141,3469 (東京を使用)");

  ui.Type(H(sg->E8lat), "\t４３．０６４２");
  ui.Type(H(sg->E9lon), "１４１．３４６９　");
  ui.ClickButton(H(sg->BitBtn8));
  ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes[0].Text;
  EXPECT_EQ(settings.settings().Location, (Place{43.0642, 141.3469}));
  sg->Show();
  EXPECT_EQ(sg->Label14->Caption(), "");
  ui.Type(H(sg->E9lon), "ー0.1276");
  ui.ClickButton(H(sg->BitBtn8));
  EXPECT_EQ(settings.settings().Location, (Place{43.0642, -0.1276}));

  profile.WriteString(kIni, "Place", "Latitude", "north " + std::string(40, '9'));
  sg->Show();
  EXPECT_EQ(sg->Label14->Caption(), "※ 読めない値 Latitude=north 99999999… (東京を使用)");
}

// In Berlin a sun start at Tokyo's place by default comes hours off: the first OK says so
// by the place and saves nothing; the second saves. A place of the user's own (a seat
// picked, Tokyo's too) or Japan's zone saves at once.
TEST_F(Dialog, ASunStartAtTokyoByDefaultInAnotherZoneIsToldBeforeOkSaves) {
  constexpr char kNote[] = "※ タイムゾーンが日本と違います。場所を選んでください";
  clock.UseBerlinZone();
  sg->Show();
  EXPECT_EQ(sg->Label14->Caption(), "");  // clock starts only
  ui.Type(H(sg->ST1asa), "日の出");
  profile.writes.clear();
  ui.ClickButton(H(sg->BitBtn8));
  EXPECT_TRUE(ui.errorBoxes.empty());
  EXPECT_TRUE(sg->Visible());
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_EQ(sg->Label14->Caption(), kNote);
  EXPECT_EQ(sg->FocusedControl(), sg->CBPlace);
  ui.ClickButton(H(sg->BitBtn8));
  EXPECT_FALSE(sg->Visible());
  EXPECT_EQ(settings.settings().Slots[0].Sun, (SunStart{SunEvent::Rise, 0}));
  EXPECT_EQ(profile.files[kIni].find("[Place]"), std::string::npos);

  // Opened again with the sun start saved: said at once, and OK saves at once.
  sg->Show();
  EXPECT_EQ(sg->Label14->Caption(), kNote);
  ui.Type(H(sg->ST2hiru), "日の入り");
  ui.ClickButton(H(sg->BitBtn8));
  EXPECT_FALSE(sg->Visible());

  // Tokyo picked from the list is the user's place: saved, and no note.
  sg->Show();
  const auto tokyo = std::find(sg->CBPlace->Items.begin(), sg->CBPlace->Items.end(),
                               std::string("東京都 (新宿区)"));
  ui.PickItem(H(sg->CBPlace), static_cast<int>(tokyo - sg->CBPlace->Items.begin()));
  ui.ClickButton(H(sg->BitBtn8));
  EXPECT_FALSE(sg->Visible());
  EXPECT_NE(profile.files[kIni].find("[Place]\r\nLatitude=35.6895\r\nLongitude=139.6917"),
            std::string::npos);
  sg->Show();
  EXPECT_EQ(sg->Label14->Caption(), "");
  EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(Dialog, ASunStartAtTokyoInJapansZoneSavesAtOnce) {
  sg->Show();
  ui.Type(H(sg->ST1asa), "日の出");
  ui.ClickButton(H(sg->BitBtn8));
  EXPECT_FALSE(sg->Visible());
  EXPECT_EQ(sg->Label14->Caption(), "");
}

}  // namespace
}  // namespace tapesto
