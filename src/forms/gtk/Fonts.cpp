#include "forms/gtk/Fonts.h"

#include <pango/pangocairo.h>

#include <cstdlib>

#include "forms/Text.h"

namespace forms::gtk {

namespace {

// Windows' classic dialog faces have no counterpart on Linux, and the desktop's default face
// is wider: the layouts' texts would be cut at their labels' edges.  The faces made to the
// metrics of Windows' own sans serif come first, then the desktop's.
constexpr const char* kNarrowSans = "Liberation Sans,Arimo,Nimbus Sans,Arial,Sans";

std::string FamilyFor(const std::wstring& name) {
  if (name.empty() || name == L"MS Sans Serif" || name == L"MS Shell Dlg" ||
      name == L"MS Shell Dlg 2")
    return kNarrowSans;
  return ToUtf8(name) + "," + kNarrowSans;
}

std::string WithoutCarriageReturns(const std::wstring& text) {
  std::string utf8 = ToUtf8(text);
  std::string lines;
  lines.reserve(utf8.size());
  for (char c : utf8)
    if (c != '\r') lines.push_back(c);
  return lines;
}

}  // namespace

UniqueFontDescription FontDescriptionFor(const TFont& font) {
  UniqueFontDescription description(pango_font_description_new());
  pango_font_description_set_family(description.get(), FamilyFor(font.Name).c_str());
  // A negative height is the character height in pixels; a positive one the cell height, of
  // which the character takes about seven eighths.
  int pixels = std::abs(font.Height);
  if (font.Height > 0) pixels = pixels * 7 / 8;
  if (pixels == 0) pixels = 11;
  pango_font_description_set_absolute_size(description.get(), pixels * PANGO_SCALE);
  pango_font_description_set_weight(description.get(),
                                    font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return description;
}

GObjectRef<PangoLayout> LayoutFor(cairo_t* cr, const std::wstring& text, const TFont& font) {
  GObjectRef<PangoLayout> layout(pango_cairo_create_layout(cr));
  const std::string lines = WithoutCarriageReturns(text);
  pango_layout_set_text(layout.get(), lines.c_str(), static_cast<int>(lines.size()));
  UniqueFontDescription description = FontDescriptionFor(font);
  pango_layout_set_font_description(layout.get(), description.get());
  if (font.Underline) {
    UniqueAttrList attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout.get(), attributes.get());  // the layout takes a reference
  }
  return layout;
}

}  // namespace forms::gtk
