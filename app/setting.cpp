#include "app/setting.h"

#include "app/glyphs.h"
#include "app/places.h"
#include "base/civil_date.h"
#include "base/errors.h"
#include "base/text.h"
#include "core/jpeg_picture.h"
#include "core/start_text.h"
#include "core/wallpaper.h"
#include "ui/application.h"

namespace tapesto {

namespace {

constexpr int kImagesFilter = 1;
constexpr int kProgramsFilter = 2;

// The columns of the slots' rows right of 参照..., and the right edge of the groups' boxes.
// A position list is wide enough for 画面のサイズに合わせる whole in every font the dialog
// may get.
constexpr int kPositionLeft = 368;
constexpr int kPositionWidth = 162;
constexpr int kStartLeft = kPositionLeft + kPositionWidth + 8;
constexpr int kDarkLeft = kStartLeft + 95 + 10;
// ダークモード whole beside its box in every font the dialog may get.
constexpr int kDarkWidth = 96;
constexpr int kClientWidth = kDarkLeft + kDarkWidth + 13;
constexpr int kGroupRight = kClientWidth - 13 - 12;
// OK, ｷｬﾝｾﾙ and ヘルプ, flush right.
constexpr int kHelpLeft = kClientWidth - 16 - 73;

static_assert(static_cast<int>(Position::Fill) == 0 && static_cast<int>(Position::Fit) == 1 &&
              static_cast<int>(Position::Stretch) == 2 && static_cast<int>(Position::Tile) == 3 &&
              static_cast<int>(Position::Center) == 4 && static_cast<int>(Position::Span) == 5);

// The box the user has to correct takes the keys.
void Focus(WinControl* control) { Application::Running().Ui().SetFocus(control->Handle()); }

EConvertError StartNotRead(int slot, const std::string& text, StartFault fault) {
  const std::string named = std::string(kSlotNames[slot]) + "の開始時刻 \"" + text + "\" ";
  switch (fault) {
    case StartFault::PastTheDay:
      return EConvertError(named + "は 0:00 から 23:59 までの時刻にしてください");
    case StartFault::OffsetTooLong:
      return EConvertError(named + "のずれは -720 分から +720 分までにしてください");
    default:
      return EConvertError(named +
                           "を読み取れません。\"16:00\" のような時刻か、\"日の出\"、"
                           "\"日の入り-30\" のような日の出・日の入りにしてください");
  }
}

constexpr char kZoneNote[] = "※ タイムゾーンが日本と違います。場所を選んでください";

// The note for a value of [Place] that cannot be read, cut to fit the place group.
std::string UnreadablePlaceNote(const std::string& value) {
  constexpr size_t kShown = 24;
  const std::string shown = Utf16Length(value) <= kShown
                                ? value
                                : value.substr(0, WholeCharactersLength(value, kShown - 1)) + "…";
  return "※ 読めない値 " + shown + " (東京を使用)";
}

// Japan's zone is UTC+9 all year: another offset now is another zone.
bool ZoneIsJapans(IClock& clock) {
  const int64_t now = clock.UtcNow();
  const LocalDateTime local = clock.ToLocal(now);
  const int64_t wall = DaysFromCivil(local.Date) * kMsPerDay + MillisecondsOfDay(local.Time);
  return wall - now == int64_t{9} * 3600000;
}

}  // namespace

const char* const kSlotNames[4] = {"朝", "昼", "夕", "夜"};

const char* const kPositionNames[6] = {"ページ幅に合わせる", "画面のサイズに合わせる",
                                       "拡大して表示",       "並べて表示",
                                       "中央に表示",         "スパン"};

std::string HelpFile(const SettingsStore& settings) { return settings.ProgramDir() + "help.chm"; }

void OpenDocument(IDesktop& desktop, IShell& shell, const std::string& path) {
  shell.OpenDocument(desktop.DesktopWindow(), path);
}

bool DecodeJpegPreview(IFiles& files, const std::string& path, PreviewSize box,
                       PreviewPicture& picture) {
  if (!IsJpegPath(path)) return false;
  try {
    return DecodeJpegPicture(*files.OpenForReading(path), box, picture);
  } catch (...) {
    // An unreadable file shows an empty preview.
    return false;
  }
}

TsgForm::TsgForm(Component* owner, SettingServices services) : Form(owner), services_(services) {
  Name = "sgForm";
  SetCaption("タペスト<設定>");
  ClientWidth = kClientWidth;
  ClientHeight = 321;
  MinimizeBox = false;
  MaximizeBox = false;
  Centered = true;
  FontName = "ＭＳ Ｐゴシック";
  FontHeight = 12;

  // Row by row, left to right; the last argument is the tab order, which Tab follows.
  Label8 = MakeLabel("Label8", "画像ファイル", 40, 14, 60);
  Label13 = MakeLabel("Label13", "表示方法", kPositionLeft, 14, 48);
  Label9 = MakeLabel("Label9", "開始時刻", kStartLeft, 14, 48);
  Label1 = MakeLabel("Label1", "朝", 15, 37, 13);
  E1asa = MakeEdit("E1asa", 40, 36, 257, 0);
  BitBtn1 = MakeButton("BitBtn1", "参照...", glyphs::Browse(), 303, 35, 57, 22, 1,
                       &TsgForm::BitBtn1Click);
  PS1asa = MakePositionList("PS1asa", 36, 2);
  ST1asa = MakeStartBox("ST1asa", 36, 3);
  DK1asa = MakeDarkBox("DK1asa", 36, 4);
  Label2 = MakeLabel("Label2", "昼", 15, 69, 13);
  E2hiru = MakeEdit("E2hiru", 40, 68, 257, 5);
  BitBtn2 = MakeButton("BitBtn2", "参照...", glyphs::Browse(), 303, 67, 57, 22, 6,
                       &TsgForm::BitBtn2Click);
  PS2hiru = MakePositionList("PS2hiru", 68, 7);
  ST2hiru = MakeStartBox("ST2hiru", 68, 8);
  DK2hiru = MakeDarkBox("DK2hiru", 68, 9);
  Label3 = MakeLabel("Label3", "夕", 15, 101, 13);
  E3yuu = MakeEdit("E3yuu", 40, 100, 257, 10);
  BitBtn3 = MakeButton("BitBtn3", "参照...", glyphs::Browse(), 303, 99, 57, 22, 11,
                       &TsgForm::BitBtn3Click);
  PS3yuu = MakePositionList("PS3yuu", 100, 12);
  ST3yuu = MakeStartBox("ST3yuu", 100, 13);
  DK3yuu = MakeDarkBox("DK3yuu", 100, 14);
  Label4 = MakeLabel("Label4", "夜", 15, 133, 13);
  E4yoru = MakeEdit("E4yoru", 40, 132, 257, 15);
  BitBtn4 = MakeButton("BitBtn4", "参照...", glyphs::Browse(), 303, 131, 57, 22, 16,
                       &TsgForm::BitBtn4Click);
  PS4yoru = MakePositionList("PS4yoru", 132, 17);
  ST4yoru = MakeStartBox("ST4yoru", 132, 18);
  DK4yoru = MakeDarkBox("DK4yoru", 132, 19);

  Label6 = MakeLabel("Label6", "同時起動ﾌﾟﾛｸﾞﾗﾑ", 25, 171, 95);
  E6exe = MakeEdit("E6exe", 25, 188, 257, 20);
  BitBtn6 = MakeButton("BitBtn6", "参照...", glyphs::Browse(), 288, 187, 57, 22, 21,
                       &TsgForm::BitBtn6Click);
  Label7 = MakeLabel("Label7", "ｵﾌﾟｼｮﾝ", 354, 171, 39);
  E7exeopt = MakeEdit("E7exeopt", 354, 188, kGroupRight - 354, 22);
  // After the group's labels: a frame made first would hide them.
  Bevel1 = new Bevel(this);
  Bevel1->Name = "Bevel1";
  Bevel1->SetParent(this);
  Bevel1->SetBounds(13, 164, ClientWidth - 26, 57);

  // The labels 「緯度 (北が正)」 and 「経度 (東が正)」 have room for a wider font than the
  // designed one (a Western code page, a larger scale) before their boxes.
  Label10 = MakeLabel("Label10", "場所 (日の出・日の入りの計算に)", 25, 233, 170);
  CBPlace = new ComboBox(this);
  CBPlace->Name = "CBPlace";
  CBPlace->SetParent(this);
  CBPlace->Editable = false;
  for (const NamedPlace& seat : kPrefecturalSeats) CBPlace->Items.push_back(seat.Name);
  CBPlace->SetBounds(25, 250, 160, 20);
  CBPlace->SetTabOrder(23);
  CBPlace->OnChange = [this](Component* sender) { CBPlaceChange(sender); };
  Label11 = MakeLabel("Label11", "緯度 (北が正)", 197, 253, 90);
  E8lat = MakeEdit("E8lat", 291, 250, 100, 24);
  Label12 = MakeLabel("Label12", "経度 (東が正)", 405, 253, 90);
  E9lon = MakeEdit("E9lon", 499, 250, kGroupRight - 499, 25);
  Label14 = MakeLabel("Label14", "", 252, 233, 372);
  // After the group's labels, as Bevel1 after its: a frame made first would hide them.
  Bevel2 = new Bevel(this);
  Bevel2->Name = "Bevel2";
  Bevel2->SetParent(this);
  Bevel2->SetBounds(13, 227, ClientWidth - 26, 50);

  // The buttons in the order they stand, left to right.
  BitBtn9 =
      MakeButton("BitBtn9", "詳細", glyphs::Details(), 16, 285, 73, 25, 26, &TsgForm::BitBtn9Click);
  BitBtn8 = MakeButton("BitBtn8", "OK", glyphs::Ok(), kHelpLeft - 160, 285, 73, 25, 27,
                       &TsgForm::BitBtn8Click);
  BitBtn8->Default = true;
  BitBtn7 = MakeButton("BitBtn7", "ｷｬﾝｾﾙ", glyphs::Cancel(), kHelpLeft - 80, 285, 73, 25, 28,
                       &TsgForm::BitBtn7Click);
  BitBtn7->Cancel = true;
  BitBtn0 = MakeButton("BitBtn0", "ヘルプ", glyphs::Help(), kHelpLeft, 285, 73, 25, 29,
                       &TsgForm::BitBtn0Click);

  // Between 詳細 and OK: the boxes' greyed look alone would not say why.
  Label15 = MakeLabel(
      "Label15",
      services_.DarkModeAvailable ? "" : "ダークモードは Windows 10 (1607 以降) と 11 で使えます",
      100, 291, kHelpLeft - 160 - 8 - 100);

  OD1 = new OpenPictureDialog(this);
  OD1->Name = "OD1";
  // Every kind of picture the wallpaper takes: JPEG by our decoder, the others by the
  // system's codec. The images come first and the programs second (kImagesFilter and
  // kProgramsFilter).
  OD1->Filter =
      "対応ﾌｫｰﾏｯﾄ (*.bmp;*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.tif;*.tiff)|"
      "*.bmp;*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.tif;*.tiff|"
      "実行ﾌｧｲﾙ (*.exe)|*.exe|"
      "すべてのファイル (*.*)|*.*";
  OD1->HideReadOnly = true;
  OD1->FileMustExist = true;
  OD1->EnableSizing = true;

  OnShow = [this](Component* sender) { FormShow(sender); };
}

Label* TsgForm::MakeLabel(const char* name, const char* caption, int left, int top, int width) {
  auto* label = new Label(this);
  label->Name = name;
  label->SetParent(this);
  label->SetCaption(caption);
  label->SetBounds(left, top, width, 13);
  label->FontHeight = 13;
  return label;
}

Edit* TsgForm::MakeEdit(const char* name, int left, int top, int width, int tabOrder) {
  auto* edit = new Edit(this);
  edit->Name = name;
  edit->SetParent(this);
  edit->SetBounds(left, top, width, 20);
  edit->SetTabOrder(tabOrder);
  return edit;
}

BitBtn* TsgForm::MakeButton(const char* name, const char* caption, const Glyph& glyph, int left,
                            int top, int width, int height, int tabOrder,
                            void (TsgForm::*handler)(Component*)) {
  auto* button = new BitBtn(this);
  button->Name = name;
  button->SetParent(this);
  button->SetCaption(caption);
  button->SetBounds(left, top, width, height);
  button->SetTabOrder(tabOrder);
  button->ButtonGlyph = glyph;
  button->OnClick = [this, handler](Component* sender) { (this->*handler)(sender); };
  return button;
}

ComboBox* TsgForm::MakeStartBox(const char* name, int top, int tabOrder) {
  auto* box = new ComboBox(this);
  box->Name = name;
  box->SetParent(this);
  for (const char* word : kSunEventWords) box->Items.push_back(word);
  box->SetBounds(kStartLeft, top, 95, 20);
  box->SetTabOrder(tabOrder);
  return box;
}

CheckBox* TsgForm::MakeDarkBox(const char* name, int top, int tabOrder) {
  auto* box = new CheckBox(this);
  box->Name = name;
  box->SetParent(this);
  box->SetCaption("ダークモード");
  box->SetBounds(kDarkLeft, top, kDarkWidth, 20);
  box->SetTabOrder(tabOrder);
  box->Enabled = services_.DarkModeAvailable;
  return box;
}

ComboBox* TsgForm::MakePositionList(const char* name, int top, int tabOrder) {
  auto* list = new ComboBox(this);
  list->Name = name;
  list->SetParent(this);
  list->Editable = false;
  for (const char* item : kPositionNames) list->Items.push_back(item);
  list->SetBounds(kPositionLeft, top, kPositionWidth, 20);
  list->SetTabOrder(tabOrder);
  return list;
}

void TsgForm::FormShow(Component*) {
  const Settings& settings = services_.Settings.settings();
  Edit* paths[] = {E1asa, E2hiru, E3yuu, E4yoru};
  ComboBox* positions[] = {PS1asa, PS2hiru, PS3yuu, PS4yoru};
  CheckBox* darks[] = {DK1asa, DK2hiru, DK3yuu, DK4yoru};
  for (int i = 0; i < 4; ++i) {
    paths[i]->SetText(settings.Slots[i].ImagePath);
    positions[i]->SetItemIndex(static_cast<int>(settings.Slots[i].Position));
    darks[i]->SetChecked(settings.Slots[i].Dark);
  }
  E6exe->SetText(settings.Companion.File);
  E7exeopt->SetText(settings.Companion.Option);

  // The starts and the place as the file holds them now: a start edited there by hand (詳細)
  // shows, and is what OK keeps when its box is left alone.
  ComboBox* starts[] = {ST1asa, ST2hiru, ST3yuu, ST4yoru};
  for (size_t i = 0; i < 4; ++i) {
    shownStarts_[i] = StartText(services_.Settings.StartInFile(i));
    starts[i]->SetText(shownStarts_[i]);
  }
  const FilePlace place = services_.Settings.ReadPlace();
  shownLatitude_ = DegreesText(place.Where.Latitude);
  shownLongitude_ = DegreesText(place.Where.Longitude);
  E8lat->SetText(shownLatitude_);
  E9lon->SetText(shownLongitude_);
  CBPlace->SetItemIndex(PrefecturalSeatAt(place.Where));
  placeNamed_ = place.Named;
  placeChosen_ = false;
  // A value that cannot be read is named, not replaced in silence; else the zone's note
  // shows when it applies already.
  zoneNoted_ = place.Unreadable.empty() && SunAtTokyoByDefault({});
  Label14->SetCaption(!place.Unreadable.empty() ? UnreadablePlaceNote(place.Unreadable)
                      : zoneNoted_              ? kZoneNote
                                                : "");
}

void TsgForm::CBPlaceChange(Component*) {
  const int index = CBPlace->ItemIndex();
  if (index < 0) return;
  placeChosen_ = true;
  const Place& seat = kPrefecturalSeats[static_cast<size_t>(index)].Where;
  E8lat->SetText(DegreesText(seat.Latitude));
  E9lon->SetText(DegreesText(seat.Longitude));
}

void TsgForm::ReadStartsAndPlace(EditedSettings& edited) {
  ComboBox* starts[] = {ST1asa, ST2hiru, ST3yuu, ST4yoru};
  for (int i = 0; i < 4; ++i) {
    const std::string text = starts[i]->Text();
    if (text == shownStarts_[i]) continue;
    const ParsedStart parsed = ParseStartText(text);
    if (!parsed.Start) {
      Focus(starts[i]);
      throw StartNotRead(i, text, parsed.Fault);
    }
    edited.Slots[i].Start = parsed.Start;
  }
  const std::string latitude = E8lat->Text(), longitude = E9lon->Text();
  if (!placeChosen_ && latitude == shownLatitude_ && longitude == shownLongitude_) return;
  const auto north = ParseTypedDegrees(latitude, 90);
  if (!north) {
    Focus(E8lat);
    throw EConvertError("緯度 \"" + latitude +
                        "\" は -90 から 90 までの度数 (北緯が正、例 35.6895) にしてください");
  }
  const auto east = ParseTypedDegrees(longitude, 180);
  if (!east) {
    Focus(E9lon);
    throw EConvertError("経度 \"" + longitude +
                        "\" は -180 から 180 までの度数 (東経が正、例 139.6917) にしてください");
  }
  edited.Location = Place{*north, *east};
}

bool TsgForm::SunAtTokyoByDefault(const EditedSettings& edited) {
  if (placeNamed_ || edited.Location) return false;
  bool sun = false;
  for (size_t i = 0; i < 4; ++i) {
    const std::optional<SlotStart>& start = edited.Slots[i].Start;
    sun = sun || (start ? start->Sun : services_.Settings.StartInFile(i).Sun).has_value();
  }
  return sun && !ZoneIsJapans(services_.Clock);
}

void TsgForm::Browse(Edit* edit, int filterIndex) {
  OD1->FileName = edit->Text();
  OD1->FilterIndex = filterIndex;
  if (OD1->Execute()) edit->SetText(OD1->FileName);
}

void TsgForm::BitBtn1Click(Component*) { Browse(E1asa, kImagesFilter); }
void TsgForm::BitBtn2Click(Component*) { Browse(E2hiru, kImagesFilter); }
void TsgForm::BitBtn3Click(Component*) { Browse(E3yuu, kImagesFilter); }
void TsgForm::BitBtn4Click(Component*) { Browse(E4yoru, kImagesFilter); }
void TsgForm::BitBtn6Click(Component*) { Browse(E6exe, kProgramsFilter); }

void TsgForm::BitBtn8Click(Component*) {
  EditedSettings edited;
  Edit* paths[] = {E1asa, E2hiru, E3yuu, E4yoru};
  ComboBox* positions[] = {PS1asa, PS2hiru, PS3yuu, PS4yoru};
  CheckBox* darks[] = {DK1asa, DK2hiru, DK3yuu, DK4yoru};
  for (int i = 0; i < 4; ++i) {
    edited.Slots[i].ImagePath = paths[i]->Text();
    // Greyed boxes leave the file as it is: a copy on a newer Windows may have written it.
    if (services_.DarkModeAvailable) edited.Slots[i].Dark = darks[i]->Checked();
    const int item = positions[i]->ItemIndex();
    // A list shows an item from FormShow on; none chosen keeps what the slot had.
    edited.Slots[i].Position = item >= 0 && item < 6
                                   ? static_cast<Position>(item)
                                   : services_.Settings.settings().Slots[i].Position;
  }
  edited.Companion.File = E6exe->Text();
  edited.Companion.Option = E7exeopt->Text();
  // Every box is checked before anything is written.
  ReadStartsAndPlace(edited);
  // Sun times at Tokyo's place in another zone come hours off: said by the place before
  // anything is saved; a second OK saves as it stands.
  if (!zoneNoted_ && SunAtTokyoByDefault(edited)) {
    zoneNoted_ = true;
    Label14->SetCaption(kZoneNote);
    Focus(CBPlace);
    return;
  }
  // A failed save leaves the dialog open with what the user typed.
  services_.Settings.SaveSettings(edited);
  Hide();
  if (OnSettingsSaved) OnSettingsSaved(this);
}

void TsgForm::BitBtn7Click(Component*) { Hide(); }

void TsgForm::BitBtn9Click(Component*) {
  const std::string file = services_.Settings.SettingsFile();
  // Before the first save there is no file for the editor to open: it gets one holding the
  // values in use, with the start times that are edited only there.
  if (!services_.Files.Exists(file)) services_.Settings.WriteSettingsInUse();
  OpenDocument(services_.Desktop, services_.Shell, file);
}

void TsgForm::BitBtn0Click(Component*) {
  OpenDocument(services_.Desktop, services_.Shell, HelpFile(services_.Settings));
}

}  // namespace tapesto
