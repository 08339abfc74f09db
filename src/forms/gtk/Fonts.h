// The layouts' fonts in Pango: the family asked for, or the nearest the desktop has (fontconfig
// substitutes a family it lacks), at the same pixel height.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <string>

#include "forms/Types.h"

namespace forms::gtk {

struct FontDescriptionDeleter {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using UniqueFontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

UniqueFontDescription FontDescriptionFor(const TFont& font);

// A layout of the text in the font (lines separated by "\r\n" or "\n"), with the font's
// underline; no wrapping, as the forms draw their texts.
struct ObjectDeleter {
  void operator()(void* object) const { g_object_unref(object); }
};
using UniqueLayout = std::unique_ptr<PangoLayout, ObjectDeleter>;
UniqueLayout LayoutFor(cairo_t* cr, const std::wstring& text, const TFont& font);

}  // namespace forms::gtk
