#pragma once
// The attribute-value parts that attribute objects work on, each kept in its owner's object record: the font
// record (shared by the objects of one compile whose fonts are equal), the background, effects, pen, brush and
// graph text-display parts.

#include <cstdint>

#include "engine/expr/expr_node.h"

namespace rp {

// The font of a text-bearing object. Objects of one compile with equal fonts share one record: copy it before a
// change (RPFont does).
struct RPFontRecord {
  AttrRef charset, face, family, height, italic, pitch, strikethrough, weight, width, underline, orientation,
      escapement;
  bool recreate = false;  // the paint service makes its cached font again
  bool shared = false;    // more than one object uses the record
};

// The background fill of an object: the mode and the twelve values a band background has.
struct RPGobBackground {
  AttrRef mode, brushMode, colour, transparency, gradientColour, gradientTransparency, gradientAngle,
      gradientRepetitionMode, gradientRepetitionCount, gradientRepetitionLength, gradientFocus, gradientScale,
      gradientSpread;
};

struct RPEffectsPart {
  AttrRef transparency, blur;
};

struct RPPenPart {
  AttrRef style, width, colour;
  bool recreate = false;
};

struct RPBrushPart {
  AttrRef hatch, colour;
  bool recreate = false;
};

// One group of text-display attributes of a graph (its title, legend, axis texts ...).
struct RPGraphDispPart {
  AttrRef charset, face, family, height, italic, pitch, strikethrough, weight, width, underline, orientation,
      escapement, backColour, textColour, alignment, format, autosize, displayExpression;
};

}  // namespace rp
