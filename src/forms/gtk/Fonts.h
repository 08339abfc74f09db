// The layouts' fonts in Pango: the family asked for, or the nearest the desktop has (fontconfig
// substitutes a family it lacks), at the same pixel height.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <string>

#include "forms/Types.h"
#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

UniqueFontDescription FontDescriptionFor(const TFont& font);

// A layout of the text in the font (lines separated by "\r\n" or "\n"), with the font's
// underline; no wrapping, as the forms draw their texts.
GObjectRef<PangoLayout> LayoutFor(cairo_t* cr, const std::wstring& text, const TFont& font);

}  // namespace forms::gtk
