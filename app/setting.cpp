#include "app/setting.h"

#include "app/glyphs.h"
#include "core/jpeg_picture.h"
#include "core/wallpaper.h"

namespace tapesto {

namespace {

constexpr int kImagesFilter = 1;
constexpr int kProgramsFilter = 2;

}  // namespace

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
  ClientWidth = 482;
  ClientHeight = 247;
  MinimizeBox = false;
  MaximizeBox = false;
  Centered = true;
  FontName = "ＭＳ Ｐゴシック";
  FontHeight = 12;

  // In the order the form stores them; the last argument of the others is the tab order.
  Label1 = MakeLabel("Label1", "朝", 15, 17, 13);
  Label2 = MakeLabel("Label2", "昼", 15, 49, 13);
  Label4 = MakeLabel("Label4", "夜", 15, 113, 13);
  Label6 = MakeLabel("Label6", "同時起動ﾌﾟﾛｸﾞﾗﾑ", 25, 151, 95);
  Label7 = MakeLabel("Label7", "ｵﾌﾟｼｮﾝ", 354, 151, 39);
  Label3 = MakeLabel("Label3", "夕", 15, 81, 13);
  Bevel1 = new Bevel(this);
  Bevel1->Name = "Bevel1";
  Bevel1->SetParent(this);
  Bevel1->SetBounds(13, 144, 456, 57);
  E1asa = MakeEdit("E1asa", 40, 16, 257, 0);
  BitBtn1 = MakeButton("BitBtn1", "参照...", glyphs::Browse(), 303, 15, 57, 22, 1,
                       &TsgForm::BitBtn1Click);
  E2hiru = MakeEdit("E2hiru", 40, 48, 257, 2);
  BitBtn2 = MakeButton("BitBtn2", "参照...", glyphs::Browse(), 303, 47, 57, 22, 3,
                       &TsgForm::BitBtn2Click);
  E4yoru = MakeEdit("E4yoru", 40, 112, 257, 4);
  BitBtn4 = MakeButton("BitBtn4", "参照...", glyphs::Browse(), 303, 111, 57, 22, 5,
                       &TsgForm::BitBtn4Click);
  CB1asa = MakeCheckBox("CB1asa", "ﾀｲﾙ", 369, 16, 6);
  CB2hiru = MakeCheckBox("CB2hiru", "ﾀｲﾙ", 369, 48, 7);
  CB4yoru = MakeCheckBox("CB4yoru", "ﾀｲﾙ", 369, 112, 8);
  E6exe = MakeEdit("E6exe", 25, 168, 257, 9);
  BitBtn6 = MakeButton("BitBtn6", "参照...", glyphs::Browse(), 288, 167, 57, 22, 10,
                       &TsgForm::BitBtn6Click);
  E7exeopt = MakeEdit("E7exeopt", 354, 168, 103, 11);
  BitBtn8 = MakeButton("BitBtn8", "OK", glyphs::Ok(), 233, 211, 73, 25, 12, &TsgForm::BitBtn8Click);
  BitBtn8->Default = true;
  BitBtn7 = MakeButton("BitBtn7", "ｷｬﾝｾﾙ", glyphs::Cancel(), 313, 211, 73, 25, 13,
                       &TsgForm::BitBtn7Click);
  BitBtn7->Cancel = true;
  BitBtn9 =
      MakeButton("BitBtn9", "詳細", glyphs::Details(), 16, 211, 73, 25, 14, &TsgForm::BitBtn9Click);
  CB1asa2 = MakeCheckBox("CB1asa2", "ｻｲｽﾞ", 424, 16, 15);
  CB2hiru2 = MakeCheckBox("CB2hiru2", "ｻｲｽﾞ", 424, 48, 16);
  CB4yoru2 = MakeCheckBox("CB4yoru2", "ｻｲｽﾞ", 424, 112, 17);
  E3yuu = MakeEdit("E3yuu", 40, 80, 257, 18);
  BitBtn3 = MakeButton("BitBtn3", "参照...", glyphs::Browse(), 303, 79, 57, 22, 19,
                       &TsgForm::BitBtn3Click);
  CB3yuu = MakeCheckBox("CB3yuu", "ﾀｲﾙ", 369, 80, 20);
  CB3yuu2 = MakeCheckBox("CB3yuu2", "ｻｲｽﾞ", 424, 80, 21);
  BitBtn0 =
      MakeButton("BitBtn0", "ヘルプ", glyphs::Help(), 393, 211, 73, 25, 22, &TsgForm::BitBtn0Click);

  OD1 = new OpenPictureDialog(this);
  OD1->Name = "OD1";
  OD1->Filter = "対応ﾌｫｰﾏｯﾄ (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg|実行ﾌｧｲﾙ (*.exe)|*.exe";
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

CheckBox* TsgForm::MakeCheckBox(const char* name, const char* caption, int left, int top,
                                int tabOrder) {
  auto* box = new CheckBox(this);
  box->Name = name;
  box->SetParent(this);
  box->SetCaption(caption);
  box->SetBounds(left, top, 49, 17);
  box->SetTabOrder(tabOrder);
  return box;
}

void TsgForm::FormShow(Component*) {
  const Settings& settings = services_.Settings.settings();
  Edit* paths[] = {E1asa, E2hiru, E3yuu, E4yoru};
  CheckBox* tiles[] = {CB1asa, CB2hiru, CB3yuu, CB4yoru};
  CheckBox* sizes[] = {CB1asa2, CB2hiru2, CB3yuu2, CB4yoru2};
  for (int i = 0; i < 4; ++i) paths[i]->SetText(settings.Slots[i].ImagePath);
  for (CheckBox* box : tiles) box->SetChecked(false);
  for (CheckBox* box : sizes) box->SetChecked(false);
  for (int i = 0; i < 4; ++i)
    if (settings.Slots[i].Tile == 1) tiles[i]->SetChecked(true);
  for (int i = 0; i < 4; ++i)
    if (settings.Slots[i].Stretch) sizes[i]->SetChecked(true);
  E6exe->SetText(settings.Companion.File);
  E7exeopt->SetText(settings.Companion.Option);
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
  CheckBox* tiles[] = {CB1asa, CB2hiru, CB3yuu, CB4yoru};
  CheckBox* sizes[] = {CB1asa2, CB2hiru2, CB3yuu2, CB4yoru2};
  for (int i = 0; i < 4; ++i) {
    edited.Slots[i].ImagePath = paths[i]->Text();
    edited.Slots[i].Tile = tiles[i]->Checked();
    edited.Slots[i].Stretch = sizes[i]->Checked();
  }
  edited.Companion.File = E6exe->Text();
  edited.Companion.Option = E7exeopt->Text();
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
