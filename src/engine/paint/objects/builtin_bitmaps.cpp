/*
 * Draws small pictures from rectangles, ellipses, lines and polygons given in grid units, which
 * the glyph canvas maps to the target box. Draw selects the design by resource number and builds
 * it from a few shared shapes, where later shapes cover earlier ones, so the order of calls is
 * part of each picture. Callers can paint straight into a device context, or ask for a raster
 * whose background is filled first. The range of known resources is tested apart from Draw's
 * switch, so a new picture needs both changed.
 */
#include "engine/paint/objects/builtin_bitmaps.h"

#include "engine/paint/objects/glyph_canvas.h"

namespace rp {

using platform::Colour;
using platform::kNoColour;
using platform::Rect;
using platform::Rgb;

namespace {

constexpr int kGrid = kBuiltInBitmapSize;
constexpr Colour kInk = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kBlue = Rgb(0, 84, 166);
constexpr Colour kLightBlue = Rgb(153, 204, 255);
constexpr Colour kGreen = Rgb(0, 140, 60);
constexpr Colour kRed = Rgb(204, 32, 32);
constexpr Colour kYellow = Rgb(250, 210, 80);
constexpr Colour kGrey = Rgb(128, 128, 128);
constexpr Colour kLightGrey = Rgb(200, 200, 200);

// Black shapes come first and white ones on top, leaving black where the white falls short. The
// palm's white ends at 8, where the white of the fingers begins, so no line cuts the fingers off;
// the gaps between the white strips, such as 7 to 8 and 9 to 10, remain as lines between fingers.
void Hand(RPGlyphCanvas& g) {
  // A hand pointing right: the cuff, the back of the hand, the stretched index finger and three folded fingers,
  // outlined in black and filled white one unit inside.
  g.FillRect(0, 6, 2, 13, kInk);
  g.FillRect(2, 5, 8, 14, kInk);
  g.FillRect(7, 4, 16, 8, kInk);
  g.FillRect(7, 7, 12, 10, kInk);
  g.FillRect(7, 9, 12, 12, kInk);
  g.FillRect(7, 11, 11, 14, kInk);
  g.FillRect(3, 6, 8, 13, kWhite);
  g.FillRect(8, 5, 15, 7, kWhite);
  g.FillRect(8, 8, 11, 9, kWhite);
  g.FillRect(8, 10, 11, 11, kWhite);
  g.FillRect(8, 12, 10, 13, kWhite);
}

// Drawn from the bottom up. The body ends at 12, the middle of the lower ellipse, and hides its
// upper half; the lid comes last and covers the top of the body.
void Database(RPGlyphCanvas& g, double left, double right) {
  g.Ellipse(left, 10, right, 14, kBlue, kInk);
  g.FillRect(left, 4, right, 12, kBlue);
  g.FillRect(left, 4, left + 1, 12, kInk);
  g.FillRect(right - 1, 4, right, 12, kInk);
  g.Ellipse(left, 2, right, 6, kLightBlue, kInk);
}

void Cross(RPGlyphCanvas& g, double left, double top, double right, double bottom, double width) {
  g.Line(left, top, right, bottom, kRed, width);
  g.Line(right, top, left, bottom, kRed, width);
}

// The arms reach 3 units from the centre, so a centre must lie between 3 and 13 to stay on the
// grid.
void Plus(RPGlyphCanvas& g, double centreU, double centreV) {
  g.FillRect(centreU - 3, centreV - 1, centreU + 3, centreV + 1, kGreen);
  g.FillRect(centreU - 1, centreV - 3, centreU + 1, centreV + 3, kGreen);
}

// The handle goes first so that the lens covers its inner end. With left 7 and size 6 it runs from
// 11.8 to 14.8, just inside the grid.
void Magnifier(RPGlyphCanvas& g, double left, double top, double size) {
  g.Line(left + size * 0.8, top + size * 0.8, left + size * 1.3, top + size * 1.3, kInk, 2);
  g.Ellipse(left, top, left + size, top + size, kLightBlue, kInk);
}

// Three bars of 10, 7 and 4 units, each multiplied by the scale. At 0.6 the longest is 6 units, so
// bars starting at 9 end at 15.
void SortBars(RPGlyphCanvas& g, double left, double top, double scale) {
  g.FillRect(left, top, left + 10 * scale, top + 2 * scale, kBlue);
  g.FillRect(left, top + 4 * scale, left + 7 * scale, top + 6 * scale, kBlue);
  g.FillRect(left, top + 8 * scale, left + 4 * scale, top + 10 * scale, kBlue);
}

void Rows(RPGlyphCanvas& g, std::initializer_list<double> tops, double left, double right) {
  for (const double top : tops) {
    g.FillRect(left, top, right, top + 2, kGrey);
  }
}

// Returns false without drawing for a number that has no design, which is how callers learn that a
// resource is unknown.
bool Draw(RPGlyphCanvas& g, int resource) {
  switch (resource) {
    case kRowIndicatorHand:
      Hand(g);
      return true;
    case 200:  // retrieve
      Database(g, 3, 13);
      return true;
    case 201:  // cancel
      Cross(g, 4, 4, 12, 12, 2);
      return true;
    case 202:  // next page
      g.Polygon({{6, 3}, {11, 8}, {6, 13}}, kInk);
      return true;
    case 203:  // prior page
      g.Polygon({{10, 3}, {5, 8}, {10, 13}}, kInk);
      return true;
    case 204:  // first page
      g.FillRect(3, 3, 5, 14, kInk);
      g.Polygon({{11, 3}, {6, 8}, {11, 13}}, kInk);
      return true;
    case 205:  // last page
      g.Polygon({{5, 3}, {10, 8}, {5, 13}}, kInk);
      g.FillRect(11, 3, 13, 14, kInk);
      return true;
    case 206:  // sort
      SortBars(g, 2, 3, 1);
      g.PolygonUnits({{11, 8}, {15, 8}, {13, 13}}, kInk);
      g.FillRect(12.5, 3, 13.5, 8, kInk);
      return true;
    case 207:  // filter
      g.PolygonUnits({{2, 3}, {14, 3}, {9, 8}, {9, 13}, {7, 14}, {7, 8}}, kBlue);
      return true;
    case 208:  // delete row
      Rows(g, {3, 11}, 2, 12);
      g.FillRect(2, 7, 12, 9, kBlue);
      Cross(g, 10, 6, 14, 10, 1.5);
      return true;
    case 209:  // append row
      Rows(g, {2, 6}, 2, 12);
      Plus(g, 12, 12);
      return true;
    case 210:  // insert row
      Rows(g, {2, 12}, 6, 14);
      g.FrameRect(8, 6, 14, 10, kGreen);
      Plus(g, 4, 8);
      return true;
    case 211:  // update
      g.PolygonUnits({{2, 8}, {6, 12}, {14, 4}, {14, 7}, {6, 15}, {2, 11}}, kGreen);
      return true;
    case 212:  // save rows as
      g.FillRect(2, 2, 14, 14, kBlue);
      g.FillRect(4, 2, 12, 7, kWhite);
      g.FillRect(9, 3, 11, 6, kBlue);
      g.FillRect(5, 10, 11, 14, kLightGrey);
      return true;
    case 213:  // print
      g.FillRect(4, 2, 12, 7, kWhite);
      g.FrameRect(4, 2, 12, 7, kInk);
      g.FillRect(2, 7, 14, 12, kGrey);
      g.FrameRect(2, 7, 14, 12, kInk);
      g.FillRect(4, 10, 12, 14, kWhite);
      g.FrameRect(4, 10, 12, 14, kInk);
      return true;
    case 214:  // preview
      g.FillRect(2, 1, 11, 14, kWhite);
      g.FrameRect(2, 1, 11, 14, kInk);
      Magnifier(g, 7, 7, 6);
      return true;
    case 215:  // ruler
      g.FillRect(1, 5, 15, 11, kYellow);
      g.FrameRect(1, 5, 15, 11, kInk);
      for (int u = 3; u <= 13; u += 2) {
        // Long and short marks alternate: 5, 9 and 13 leave remainder 1 and reach down to 9, while
        // 3, 7 and 11 stop at 7.
        g.FillRect(u, 5, u + 1, u % 4 == 1 ? 9 : 7, kInk);
      }
      return true;
    case 216:  // query mode
      Magnifier(g, 2, 2, 9);
      return true;
    case 217:  // query sort
      Magnifier(g, 1, 1, 7);
      SortBars(g, 9, 8, 0.6);
      return true;
    case 218:  // query clear
      Magnifier(g, 1, 1, 7);
      Cross(g, 10, 10, 14, 14, 1.5);
      return true;
    default:
      return false;
  }
}

}  // namespace

// Two actions share the first picture, which is why the offset is 198 and not 199: action 3 gives
// 201 and action 20 gives 218.
int rpButtonPictureResource(int action) {
  if (action == 1 || action == 2) {
    return kFirstButtonPicture;
  }
  if (action >= 3 && action <= 20) {
    return 198 + action;
  }
  return 0;
}

bool rpDrawBuiltInPicture(platform::DeviceContext& dc, const Rect& box, int resource) {
  // An empty box has no room to draw in, but the result still tells whether the resource is known.
  if (box.IsEmpty()) {
    return resource == kRowIndicatorHand || (resource >= kFirstButtonPicture && resource <= kLastButtonPicture);
  }
  RPGdiStateScope keep(dc);
  RPGlyphCanvas canvas(dc, box, kGrid);
  return Draw(canvas, resource);
}

std::unique_ptr<platform::DeviceContext> rpLoadBuiltInBitmap(int resource, int dpi, Colour face) {
  const bool known =
      resource == kRowIndicatorHand || (resource >= kFirstButtonPicture && resource <= kLastButtonPicture);
  // Unknown numbers must be stopped here, because the result of the drawing call below is ignored
  // and a blank raster would be returned.
  if (!known || dpi <= 0) {
    return nullptr;
  }
  // Adding 48 before dividing by 96 rounds to the nearest pixel: at 100 dpi, 1648 / 96 gives 17
  // where plain division would give 16.
  const int side = std::max(1, (kBuiltInBitmapSize * dpi + 48) / 96);
  auto bitmap = platform::DeviceContext::CreateRaster(side, side, dpi);
  const Rect whole{0, 0, side, side};
  // The picture has no background of its own, so the whole raster is filled before it is drawn.
  bitmap->FillSolidRect(whole, resource == kRowIndicatorHand ? kRowIndicatorTransparent : face);
  rpDrawBuiltInPicture(*bitmap, whole, resource);
  return bitmap;
}

}  // namespace rp
