#include "engine/graph/painter_context.h"

#include "engine/graph/merge_sort.h"

#include "engine/graph/display_attributes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rp {

platform::Point BGRVertex::DevicePoint() const {
  return {static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))};
}

void BGRShapeGeometry::Add(std::int32_t x, std::int32_t y, std::int32_t z) {
  if (points == 0) {
    minX = maxX = x;
    minY = maxY = y;
    minZ = maxZ = z;
  } else {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
    minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
  }
  sumX += x, sumY += y, sumZ += z;
  ++points;
}

void BGRShapeGeometry::SetPlane(std::int32_t na, std::int32_t nb, std::int32_t nc, std::int32_t px, std::int32_t py,
                                std::int32_t pz) {
  a = na, b = nb, c = nc;
  d = static_cast<std::int32_t>(-(std::int64_t{na} * px + std::int64_t{nb} * py + std::int64_t{nc} * pz));
  const double length = std::sqrt(double(na) * na + double(nb) * nb + double(nc) * nc);
  inverseNormalLength = length == 0 ? 0.0 : 1.0 / length;
}

namespace {
std::int32_t Resolved(std::int32_t type, const BGRAttrObject* model) {
  return type == BGRElement::kOwnerType && model != nullptr ? model->ClickedObjectType() : type;
}
}  // namespace

BGRElement::BGRElement(BGRPainterContext& context, const BGRElementTag& tag)
    : context_(&context),
      tag_(tag),
      clickedType_(Resolved(tag.objectType, tag.model)),
      painterType_(Resolved(tag.painterType, tag.model)) {}

BGRElement::~BGRElement() {
  if (context_ != nullptr) {
    for (BGRShape* shape : shapes_) context_->RemoveShape(*shape);
  }
}

void bgrFreeElementShapes(BGRElement& element) {
  if (element.context_ != nullptr) {
    for (BGRShape* shape : element.shapes_) element.context_->RemoveShape(*shape);
  }
  element.shapes_.clear();
}

int bgrPaintElementShapes(BGRElement& element) {
  BGRPainterContext* context = element.Context();
  if (context == nullptr || context->referenceDc == nullptr || context->targetDc == nullptr) return -1;
  BGRDCSaveRecord save;
  for (BGRShape* shape : element.Shapes()) {
    context->Unlist(*shape);
    shape->Transform(context->projection.get());
    shape->ComputeBounds();
    if (shape->DepthSorted()) {
      // A facet that faces away is neither drawn nor hit.
      if (shape->Kind() == BGRShapeKind::Faceted && shape->NormalZ() >= 1) continue;
      context->AddDepthShape(*shape);
    } else {
      context->AddFlatShape(*shape);
    }
    if (!shape->Hidden()) shape->Draw(*context->referenceDc, *context->targetDc, save);
  }
  return 0;
}

BGRElement& BGRPainterContext::AddElement(std::unique_ptr<BGRElement> element) {
  elements_.push_back(std::move(element));
  return *elements_.back();
}

BGRShape& BGRPainterContext::AddShape(std::unique_ptr<BGRShape> shape) {
  shapes_.push_back(std::move(shape));
  return *shapes_.back();
}

BGRVertex& BGRPainterContext::AddVertex(const BGRPoint3& world) {
  vertices_.push_back(std::make_unique<BGRVertex>(BGRVertex{world, world}));
  return *vertices_.back();
}

void BGRPainterContext::Unlist(const BGRShape& shape) {
  std::erase(flat_, &shape);
  std::erase(depth_, &shape);
}

void BGRPainterContext::RemoveShape(BGRShape& shape) {
  Unlist(shape);
  // Freed shapes are most often the newest.
  for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it) {
    if (it->get() == &shape) {
      shapes_.erase(std::next(it).base());
      return;
    }
  }
}

std::vector<BGRElement*> BGRPainterContext::Elements() const {
  std::vector<BGRElement*> all;
  all.reserve(elements_.size());
  for (const auto& element : elements_) all.push_back(element.get());
  return all;
}

int BGRPainterContext::FindElementAt(platform::Point p, BGRElement*& element) const {
  for (const std::vector<BGRShape*>* list : {&flat_, &depth_}) {
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      if ((*it)->HitTest(p)) {
        element = (*it)->Owner();
        return 0;
      }
    }
  }
  return -1;
}

int BGRPainterContext::FindShapeElementAt(platform::Point p, BGRElement*& element) const {
  element = nullptr;
  return FindElementAt(p, element);
}

int BGRPainterContext::RemoveElements(std::int32_t objectType, const BGRAttrObject* model) {
  const auto gone = std::remove_if(elements_.begin(), elements_.end(), [&](const std::unique_ptr<BGRElement>& e) {
    return e->Tag().objectType == objectType && e->Model() == model;
  });
  const auto count = static_cast<int>(elements_.end() - gone);
  elements_.erase(gone, elements_.end());
  return count;
}

BGRPainterContext::~BGRPainterContext() {
  Reset();
}

void BGRPainterContext::Reset() {
  flat_.clear();
  depth_.clear();
  // The shapes go with the context's list, not one by one with their elements.
  for (auto& element : elements_) element->shapes_.clear();
  elements_.clear();
  shapes_.clear();
  vertices_.clear();
}

int BGRPainterContext::Flush(BGRPaintState state) {
  if (state != BGRPaintState::Keep) state_ = state;
  for (;;) {
    switch (state_) {
      case BGRPaintState::Build:
        // Elements in the order of their list: the newest first.
        for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) (*it)->Draw(false);
        state_ = BGRPaintState::Sort;
        break;
      case BGRPaintState::Sort:
        BuildDrawLists();
        break;
      case BGRPaintState::Draw:
        DrawAll();
        return 0;
      case BGRPaintState::Reset:
        Reset();
        return 1;
      default:
        return 0;
    }
  }
}

void BGRPainterContext::BuildDrawLists() {
  for (const auto& vertex : vertices_) {
    vertex->point = projection ? projection->Project(vertex->world) : vertex->world;
  }
  flat_.clear();
  depth_.clear();
  // The shapes in the order of their list (newest first): keyed ones, then those without a key. Each list is
  // ordered once, where inserting the shapes one by one would put them (see PlaceDepthShapes).
  std::vector<BGRShape*> keyedFlat, unkeyedFlat, keyedDepth, unkeyedDepth;
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it) {
      BGRShape& shape = **it;
      if (shape.OrderKey().has_value() != (pass == 0)) continue;
      shape.ComputeBounds();
      if (shape.DepthSorted()) {
        // A facet that faces away is neither drawn nor hit.
        if (shape.Kind() == BGRShapeKind::Faceted && shape.NormalZ() >= 1) continue;
        (pass == 0 ? keyedDepth : unkeyedDepth).push_back(&shape);
      } else {
        (pass == 0 ? keyedFlat : unkeyedFlat).push_back(&shape);
      }
    }
  }
  PlaceDepthShapes(std::move(keyedDepth), unkeyedDepth);
  std::stable_sort(keyedFlat.begin(), keyedFlat.end(),
                   [](const BGRShape* a, const BGRShape* b) { return *a->OrderKey() > *b->OrderKey(); });
  flat_ = std::move(keyedFlat);
  flat_.insert(flat_.end(), unkeyedFlat.begin(), unkeyedFlat.end());
  state_ = BGRPaintState::Draw;
}

void BGRPainterContext::AddFlatShape(BGRShape& shape) {
  const std::optional<std::int32_t> key = shape.OrderKey();
  auto at = flat_.end();
  if (key) {
    at = std::find_if(flat_.begin(), flat_.end(), [&](const BGRShape* entry) {
      const std::optional<std::int32_t> other = entry->OrderKey();
      return !other || *other < *key;
    });
  }
  flat_.insert(at, &shape);
}

bool BGRPainterContext::DepthBefore(const BGRShape& shape, const BGRShape& entry) const {
  if (pieFamily) {
    return entry.MinZ() < shape.MinZ() || (entry.MinZ() == shape.MinZ() && !(entry.MaxZ() > shape.MaxZ()));
  }
  return entry.MaxZ() < shape.MaxZ() || (entry.MaxZ() == shape.MaxZ() && entry.MinZ() < shape.MinZ());
}

bool BGRPainterContext::GoesAhead(const BGRShape& shape, const BGRShape& entry) const {
  const std::optional<std::int32_t> key = shape.OrderKey();
  const std::optional<std::int32_t> other = entry.OrderKey();
  if (key && other && *other != *key) return *other < *key;  // a larger key lets the walk go on
  return DepthBefore(shape, entry);
}

void BGRPainterContext::PlaceDepthShapes(std::vector<BGRShape*> keyed, const std::vector<BGRShape*>& unkeyed) {
  // Among keyed shapes the walk's comparison is an order (by key, then by depth), so a stable merge sort by it
  // puts each keyed shape where the walk would.
  bgrMergeSort(keyed, [&](const BGRShape* later, const BGRShape* earlier) { return GoesAhead(*later, *earlier); });
  // A shape without a key goes before the first entry that its depth puts it before. Everything before it is then
  // at least as deep as it is, so no such shape changes where a later one lands among the keyed shapes: before the
  // first keyed shape its depth puts it before, found by halving over the shallowest depth of each beginning of
  // the keyed list. Those that land in one gap stand there in the order of the walk, again a stable merge sort.
  std::vector<const BGRShape*> least(keyed.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    least[i] = i == 0 || DepthBefore(*least[i - 1], *keyed[i]) ? keyed[i] : least[i - 1];
  }
  std::vector<std::vector<BGRShape*>> gaps(keyed.size() + 1);
  for (BGRShape* shape : unkeyed) {
    const auto at = std::partition_point(least.begin(), least.end(),
                                         [&](const BGRShape* entry) { return !DepthBefore(*shape, *entry); });
    gaps[static_cast<std::size_t>(at - least.begin())].push_back(shape);
  }
  depth_.clear();
  depth_.reserve(keyed.size() + unkeyed.size());
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    bgrMergeSort(gaps[i],
                 [&](const BGRShape* later, const BGRShape* earlier) { return DepthBefore(*later, *earlier); });
    depth_.insert(depth_.end(), gaps[i].begin(), gaps[i].end());
    if (i < keyed.size()) depth_.push_back(keyed[i]);
  }
}

void BGRPainterContext::AddDepthShape(BGRShape& shape) {
  const auto at =
      std::find_if(depth_.begin(), depth_.end(), [&](const BGRShape* entry) { return GoesAhead(shape, *entry); });
  depth_.insert(at, &shape);
}

void BGRPainterContext::DrawAll() {
  BGRDCSaveRecord save;
  if (referenceDc != nullptr && targetDc != nullptr) {
    for (const std::vector<BGRShape*>* list : {&depth_, &flat_}) {
      for (BGRShape* shape : *list) {
        if (!shape->Hidden()) shape->Draw(*referenceDc, *targetDc, save);
      }
    }
  }
  state_ = BGRPaintState::Done;
}

}  // namespace rp
