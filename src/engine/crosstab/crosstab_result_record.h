#pragma once
// The record of a crosstab result object: a copy of a template object of the crosstab's definition copy, of the
// template's kind, which the rebuild then gives its own name, band, position and expressions. What a copy takes by
// kind:
//   bitmap            file name, picture settings, effects, HTML link
//   column            font, colour, background, effects, alignment, border, format, edit style and its sub-record,
//                     edit-style name, HTML link, ink settings; the template's column number
//   computed field    font, colour, background, effects, alignment, border, format, expression, HTML link
//   ellipse, line, rectangle, round rectangle
//                     background, pen, brush, corner sizes
//   text              font, colour, background, effects, alignment, border, text, HTML link
//   graph             every attribute value of the graph (title, lists, axes, display groups)
//   nested report     arguments, criteria and the nested definition's name; no child
//   button            font, colour, background, effects, picture, action, text and its alignments
// and of every kind the visible, tag and pointer values, the flags and the tooltip. Table blobs, crosstabs, OLE
// objects, group boxes and ink pictures have no copy. A font record becomes the copy's own; every other value is
// shared with the template until one of the two changes it (values are copied before a change).

#include <memory>

#include "engine/gobs/object_record.h"

namespace rp {

// The copy of `model` without name, band or run-time state (a nested report's child, a graph's cached picture, a
// column's editor); null for the kinds that have no copy.
std::unique_ptr<RPObjectRecord> rpCrosstabCopyRecord(const RPObjectRecord& model);

}  // namespace rp
