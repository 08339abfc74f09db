// The GTK backend's modal parts: each runs its own loop, in which the program's timers go on
// ticking, and each shows what it was given: the error box its caption, text, error icon and OK;
// the open dialog the filter it was handed and its folder; the menu its check marks and its
// shortcuts right-aligned in a column, and the index of the item chosen.  A dialog closed
// without an answer (Escape, the title bar's close button) is a cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "GtkTestSupport.h"
#include "forms/Text.h"
#include "forms/gtk/MainLoop.h"

namespace gtk_tests {
namespace {

using forms::MenuEntry;

// A modal part of the backend, how to find it on the screen, and how a user answers it.
struct ModalCase {
  const char* name;
  std::function<void(forms::Backend&)> run;
  std::function<bool()> isUp;
  std::function<void()> answer;
};

GtkWidget* MessageBox() {
  return MappedToplevelOfType(GTK_TYPE_MESSAGE_DIALOG);
}
GtkWidget* Chooser() {
  return MappedToplevelOfType(GTK_TYPE_FILE_CHOOSER_DIALOG);
}

const std::vector<MenuEntry> kMenu = {{L"About", L"F1"},
                                      {L"", L"", false, true, true},
                                      {L"Animation", L"", true},
                                      {L"Exit", L"Ctrl+F4"}};

const ModalCase kModalCases[] = {
    {"ErrorBox", [](forms::Backend& b) { b.ShowErrorBox(nullptr, L"pinewink", L"Broken."); },
     [] { return MessageBox() != nullptr; },
     [] { gtk_dialog_response(GTK_DIALOG(MessageBox()), GTK_RESPONSE_OK); }},
    {"OpenDialog", [](forms::Backend& b) { b.RunOpenDialog({}); },
     [] { return Chooser() != nullptr; },
     [] { gtk_dialog_response(GTK_DIALOG(Chooser()), GTK_RESPONSE_CANCEL); }},
    {"FolderDialog", [](forms::Backend& b) { b.RunFolderDialog({}); },
     [] { return Chooser() != nullptr; },
     [] { gtk_dialog_response(GTK_DIALOG(Chooser()), GTK_RESPONSE_CANCEL); }},
    {"PopupMenu",
     [](forms::Backend& b) {
       AsAnswerToAClick([&] { b.TrackPopupMenu(nullptr, kMenu, {100, 100}); });
     },
     [] { return OpenMenu() != nullptr; },
     [] { gtk_menu_shell_cancel(GTK_MENU_SHELL(OpenMenu())); }},
};

void PrintTo(const ModalCase& c, std::ostream* out) {
  *out << c.name;
}

class ModalLoops : public GtkBackendTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(ModalLoops, TimersTickWhileItIsUpAndItReturnsWhenAnswered) {
  const ModalCase& modal = GetParam();
  int ticks = 0;
  bool answered = false, returned = false;
  // The part is opened from a tick of the timer that must go on ticking while it is up, as a
  // handler called by a timer opens an error box: its own timer is heard again inside the box.
  backend_->StartTimer(20, [&] {
    if (++ticks != 1) return;
    modal.run(*backend_);
    returned = true;
  });
  // A second timer plays the user: it answers once the part is up and the first has ticked
  // five times inside its loop.
  int ticksWhenUp = -1;
  backend_->StartTimer(10, [&] {
    if (answered) return;
    if (ticksWhenUp < 0 && modal.isUp()) ticksWhenUp = ticks;
    if (ticksWhenUp >= 0 && ticks >= ticksWhenUp + 5) {
      answered = true;
      modal.answer();
    }
  });
  const GiveUpAfter giveUp(30s);
  ASSERT_TRUE(PumpUntil([&] { return returned; }, 60s)) << "the part never returned";
  EXPECT_FALSE(forms::gtk::QuitRequested())
      << "the part never came up, or its loop stopped the timers (" << ticks << " ticks)";
  EXPECT_FALSE(modal.isUp());
}

INSTANTIATE_TEST_SUITE_P(Parts, ModalLoops, ::testing::ValuesIn(kModalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs `body` from inside the loop of a modal part, once `isUp` holds.  (The fixture gives up
// on a part that never gets there.)
void WhenUp(forms::Backend& backend, const std::function<bool()>& isUp,
            std::function<void()> body) {
  auto done = std::make_shared<bool>(false);
  backend.StartTimer(10, [isUp, body, done] {
    if (*done || !isUp()) return;
    *done = true;
    body();
  });
}

// The file the chooser has selected (its folder is read in the background, so a selection
// takes hold only once it has been), or "".
std::string SelectedFile(GtkWidget* chooser) {
  if (!chooser) return "";
  gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
  std::string selected = name ? name : "";
  g_free(name);
  return selected;
}

std::vector<std::string> LabelTexts(GtkWidget* widget) {
  std::vector<std::string> texts;
  if (GTK_IS_LABEL(widget)) texts.push_back(gtk_label_get_text(GTK_LABEL(widget)));
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c; c = c->next)
      for (const std::string& t : LabelTexts(GTK_WIDGET(c->data))) texts.push_back(t);
    g_list_free(children);
  }
  return texts;
}

// A dialog of the backend, run until it returns: whether it handed the program a choice.
struct DialogCase {
  const char* name;
  std::function<bool(forms::Backend&)> run;
  std::function<GtkWidget*()> find;
};

const DialogCase kDialogCases[] = {
    {"ErrorBox",
     [](forms::Backend& b) {
       b.ShowErrorBox(nullptr, L"pinewink", L"Broken.");
       return false;
     },
     MessageBox},
    {"OpenDialog", [](forms::Backend& b) { return b.RunOpenDialog({}).has_value(); }, Chooser},
    {"FolderDialog", [](forms::Backend& b) { return b.RunFolderDialog({}).has_value(); }, Chooser},
};

void PrintTo(const DialogCase& c, std::ostream* out) {
  *out << c.name;
}

// Escape pressed on the dialog: a key event queued for its window as the keyboard's would be,
// handled by the dialog's key bindings.  (GTK's own gtk_test_widget_send_key looks at the
// window again after the press, which has destroyed or hidden it by then.)
void PressEscape(GtkWidget* dialog) {
  GdkDisplay* display = gdk_display_get_default();
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog)));
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = GDK_KEY_Escape;
  GdkKeymapKey* keys = nullptr;
  int count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), GDK_KEY_Escape, &keys,
                                        &count) &&
      count > 0)
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  g_free(keys);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  gdk_event_put(event);
  gdk_event_free(event);
}

// How a user closes a dialog without answering it.
struct Dismissal {
  const char* name;
  std::function<void(GtkWidget*)> close;
};

const Dismissal kDismissals[] = {
    {"Escape", PressEscape},
    // The delete request the window manager's close button sends.
    {"CloseButton", [](GtkWidget* dialog) { gtk_window_close(GTK_WINDOW(dialog)); }},
};

void PrintTo(const Dismissal& d, std::ostream* out) {
  *out << d.name;
}

class ClosedUnanswered : public GtkBackendTest,
                         public ::testing::WithParamInterface<std::tuple<DialogCase, Dismissal>> {};

TEST_P(ClosedUnanswered, IsACancelAndLeavesTheToolkitNothingToComplainOf) {
  const auto& [dialog, dismissal] = GetParam();
  const std::function<GtkWidget*()> find = dialog.find;
  WhenUp(
      *backend_, [find] { return find() && gtk_widget_get_visible(find()); },
      [find, close = dismissal.close] { close(find()); });
  EXPECT_FALSE(dialog.run(*backend_)) << "a dialog closed unanswered handed over a choice";
  EXPECT_FALSE(forms::gtk::QuitRequested()) << "the dialog was never closed";
  EXPECT_EQ(dialog.find(), nullptr) << "the dialog is still on the screen";
  // The fixture's end looks at what GTK logged meanwhile.
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ClosedUnanswered,
                         ::testing::Combine(::testing::ValuesIn(kDialogCases),
                                            ::testing::ValuesIn(kDismissals)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "By" +
                                  std::get<1>(info.param).name;
                         });

using ErrorBox = GtkBackendTest;

TEST_F(ErrorBox, ShowsTheCaptionTheTextAnErrorIconAndOneOkButton) {
  std::string title, text, icon;
  std::vector<std::string> buttons;
  WhenUp(
      *backend_, [] { return MessageBox() != nullptr; },
      [&] {
        GtkWidget* box = MessageBox();
        title = gtk_window_get_title(GTK_WINDOW(box));
        gchar* shown = nullptr;
        g_object_get(box, "text", &shown, nullptr);
        text = shown ? shown : "";
        g_free(shown);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkWidget* image = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(box));
        G_GNUC_END_IGNORE_DEPRECATIONS
        const gchar* iconName = nullptr;
        if (image && GTK_IS_IMAGE(image))
          gtk_image_get_icon_name(GTK_IMAGE(image), &iconName, nullptr);
        icon = iconName ? iconName : "";
        GtkWidget* area = gtk_dialog_get_action_area(GTK_DIALOG(box));
        GList* children = gtk_container_get_children(GTK_CONTAINER(area));
        for (GList* c = children; c; c = c->next)
          if (GTK_IS_BUTTON(c->data)) buttons.push_back(gtk_button_get_label(GTK_BUTTON(c->data)));
        g_list_free(children);
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
      });
  backend_->ShowErrorBox(nullptr, L"pinewink", L"Input stream failure.");
  EXPECT_EQ(title, "pinewink");
  EXPECT_EQ(text, "Input stream failure.");
  EXPECT_EQ(icon, "dialog-error");
  EXPECT_EQ(buttons, std::vector<std::string>{"_OK"});
}

using OpenDialog = GtkBackendTest;

TEST_F(OpenDialog, OffersTheFilterItWasHandedInItsFolderAndReturnsTheChosenFile) {
  const std::filesystem::path folder = linux_e2e::ArtifactDir() / "Музыка";
  std::filesystem::create_directories(folder);
  const std::filesystem::path song = folder / "Ёлочка.mp3";
  std::ofstream(song) << "not really music";
  std::vector<std::string> filters;
  std::string current, startFolder;
  // Up once it shows a folder (it reads it in the background).
  auto showsAFolder = [] {
    if (!Chooser()) return false;
    gchar* at = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(Chooser()));
    g_free(at);
    return at != nullptr;
  };
  WhenUp(*backend_, showsAFolder, [&] {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(Chooser());
    GSList* list = gtk_file_chooser_list_filters(chooser);
    for (GSList* f = list; f; f = f->next)
      filters.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
    g_slist_free(list);
    if (GtkFileFilter* chosen = gtk_file_chooser_get_filter(chooser))
      current = gtk_file_filter_get_name(chosen);
    gchar* at = gtk_file_chooser_get_current_folder(chooser);
    startFolder = at ? at : "";
    g_free(at);
    gtk_file_chooser_select_filename(chooser, song.c_str());
  });
  // The user's "Open", once the song is the selection.
  WhenUp(
      *backend_, [&] { return SelectedFile(Chooser()) == song.string(); },
      [] { gtk_dialog_response(GTK_DIALOG(Chooser()), GTK_RESPONSE_ACCEPT); });
  forms::OpenDialogParams params;
  params.filter = L"MPEG Layer-3|*.mp3;*.mp2|Everything|*.*";
  params.filterIndex = 2;
  params.initialDir = forms::FromUtf8(folder.string());
  const std::optional<std::wstring> chosen = backend_->RunOpenDialog(params);
  EXPECT_EQ(filters, (std::vector<std::string>{"MPEG Layer-3", "Everything"}));
  EXPECT_EQ(current, "Everything");
  EXPECT_EQ(startFolder, folder.string());
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(forms::ToUtf8(*chosen), song.string());
}

using PopupMenu = GtkBackendTest;

struct ShownItem {
  bool check = false, active = false, sensitive = true, separator = false;
  std::vector<std::string> labels;
  int shortcutRight = -1;  // the shortcut label's right edge within its item
  int itemWidth = 0;
};

std::vector<ShownItem> ShownItems(GtkMenu* menu) {
  std::vector<ShownItem> items;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* c = children; c; c = c->next) {
    GtkWidget* item = GTK_WIDGET(c->data);
    ShownItem shown;
    shown.separator = GTK_IS_SEPARATOR_MENU_ITEM(item);
    shown.check = GTK_IS_CHECK_MENU_ITEM(item);
    shown.active = shown.check && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item));
    shown.sensitive = gtk_widget_get_sensitive(item);
    shown.labels = LabelTexts(item);
    GtkAllocation itemBox{};
    gtk_widget_get_allocation(item, &itemBox);
    shown.itemWidth = itemBox.width;
    if (GtkWidget* box = gtk_bin_get_child(GTK_BIN(item)); box && GTK_IS_BOX(box)) {
      GList* labels = gtk_container_get_children(GTK_CONTAINER(box));
      if (labels && labels->next) {
        GtkAllocation a{};
        gtk_widget_get_allocation(GTK_WIDGET(labels->next->data), &a);
        shown.shortcutRight = a.x + a.width - itemBox.x;
      }
      g_list_free(labels);
    }
    items.push_back(shown);
  }
  g_list_free(children);
  return items;
}

TEST_F(PopupMenu, ShowsCheckMarksAndShortcutsRightAlignedAndReturnsTheChosenIndex) {
  std::vector<ShownItem> items;
  WhenUp(
      *backend_, [] { return OpenMenu() && gtk_widget_get_mapped(GTK_WIDGET(OpenMenu())); },
      [&] {
        GtkMenu* menu = OpenMenu();
        items = ShownItems(menu);
        GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
        gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), GTK_WIDGET(g_list_nth_data(children, 4)),
                                     TRUE);
        g_list_free(children);
      });
  const std::vector<MenuEntry> entries = {{L"About", L"F1"},
                                          {L"", L"", false, true, true},
                                          {L"Animation", L"", true},
                                          {L"Stop Music", L"F8", false, false},
                                          {L"Exit", L"Ctrl+F4"}};
  std::optional<int> chosen;
  AsAnswerToAClick([&] { chosen = backend_->TrackPopupMenu(nullptr, entries, {100, 100}); });
  ASSERT_EQ(items.size(), 5u);
  EXPECT_TRUE(items[1].separator);
  EXPECT_EQ(items[0].labels, (std::vector<std::string>{"About", "F1"}));
  EXPECT_EQ(items[2].labels, std::vector<std::string>{"Animation"});
  EXPECT_EQ(items[4].labels, (std::vector<std::string>{"Exit", "Ctrl+F4"}));
  // A mark only beside the checked item.
  EXPECT_TRUE(items[2].check && items[2].active);
  EXPECT_FALSE(items[0].check || items[3].check || items[4].check);
  EXPECT_FALSE(items[3].sensitive);
  // The shortcuts end at one right edge, however long their captions.
  EXPECT_GT(items[0].shortcutRight, 0);
  EXPECT_EQ(items[0].shortcutRight, items[4].shortcutRight);
  EXPECT_EQ(items[0].shortcutRight, items[3].shortcutRight);
  EXPECT_EQ(chosen, std::optional<int>(4));
}

// What the process has mapped of the libraries that draw SVG icons.
std::vector<std::string> SvgLibrariesMapped() {
  std::vector<std::string> found;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    for (const char* library : {"librsvg", "libxml2", "libicu"}) {
      if (line.find(library) != std::string::npos &&
          std::find(found.begin(), found.end(), library) == found.end())
        found.push_back(library);
    }
  }
  return found;
}

// Pixels darker than the menu's light background in the first `lines` columns of a widget as
// drawn now (where a check mark stands), or in its last `lines` rows (a menu's lower arrow).
int DarkPixelsAtTheEdge(GtkWidget* widget, int lines, bool atTheBottom) {
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int dark = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((atTheBottom ? height - 1 - y : x) >= lines) continue;
      const unsigned char* pixel = data + y * stride + x * 4;
      if (pixel[0] < 128 && pixel[1] < 128 && pixel[2] < 128) ++dark;
    }
  }
  cairo_surface_destroy(surface);
  return dark;
}

// The check marks and the scroll arrows of a menu taller than the screen are drawn, and drawing
// them brings none of the SVG libraries into the process (the chooser still may).
TEST_F(PopupMenu, DrawsCheckMarksAndScrollArrowsWithoutTheSvgLibraries) {
  struct Case {
    const char* what;
    std::vector<MenuEntry> entries;
  };
  std::vector<MenuEntry> tall;
  for (int i = 0; i < 60; ++i) tall.push_back({L"Entry " + std::to_wstring(i)});
  tall.push_back({L"Animation", L"", true});
  const Case cases[] = {{"check mark", kMenu}, {"scroll arrows", tall}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int markedDark = -1, boxDark = -1, plainDark = -1, arrowDark = -1;
    std::vector<std::string> mapped{"not looked at"};
    WhenUp(
        *backend_, [] { return OpenMenu() && gtk_widget_get_mapped(GTK_WIDGET(OpenMenu())); },
        [&] {
          GtkMenu* menu = OpenMenu();
          GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
          GtkWidget* first = GTK_WIDGET(children->data);
          GtkWidget* checked = GTK_WIDGET(g_list_last(children)->data);
          if (c.entries.size() == kMenu.size()) checked = GTK_WIDGET(g_list_nth_data(children, 2));
          g_list_free(children);
          plainDark = DarkPixelsAtTheEdge(first, 26, false);
          markedDark = DarkPixelsAtTheEdge(checked, 26, false);
          // The same item unchecked: its box without the mark.
          gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(checked), FALSE);
          boxDark = DarkPixelsAtTheEdge(checked, 26, false);
          arrowDark = DarkPixelsAtTheEdge(GTK_WIDGET(menu), 24, true);
          mapped = SvgLibrariesMapped();
          gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
        });
    AsAnswerToAClick([&] { backend_->TrackPopupMenu(nullptr, c.entries, {100, 100}); });
    EXPECT_EQ(plainDark, 0);
    if (c.entries.size() == kMenu.size()) {
      EXPECT_GT(markedDark, boxDark + 10);  // the mark's strokes
    } else {
      // The lower arrow under the last entry shown (the upper one stays blank until the menu
      // has scrolled).
      EXPECT_GT(arrowDark, 10);
    }
    EXPECT_EQ(mapped, std::vector<std::string>{});
  }
}

TEST_F(PopupMenu, DismissedItChoosesNothing) {
  WhenUp(
      *backend_, [] { return OpenMenu() != nullptr; },
      [] { gtk_menu_shell_cancel(GTK_MENU_SHELL(OpenMenu())); });
  std::optional<int> chosen = 0;
  AsAnswerToAClick([&] { chosen = backend_->TrackPopupMenu(nullptr, kMenu, {100, 100}); });
  EXPECT_EQ(chosen, std::nullopt);
}

}  // namespace
}  // namespace gtk_tests
