#include "engine/graph/painter_context.h"

#include <algorithm>
#include <utility>

namespace rp {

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

int BGRPainterContext::Reset() {
  flat_.clear();
  depth_.clear();
  elements_.clear();
  shapes_.clear();
  vertices_.clear();
  return 0;
}

int BGRPainterContext::Flush(BGRPaintState state) {
  if (state != BGRPaintState::Keep) state_ = state;
  for (;;) {
    switch (state_) {
      case BGRPaintState::Build:
        // Elements in the order of their list: the newest first.
        for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) (*it)->Build(*this);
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
  // The shapes in the order of their list (newest first): keyed ones, then those without a key. The flat ones are
  // ordered once at the end, as inserting them one by one would order them.
  std::vector<BGRShape*> keyedFlat, unkeyedFlat;
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it) {
      BGRShape& shape = **it;
      if (shape.OrderKey().has_value() != (pass == 0)) continue;
      shape.ComputeBounds();
      if (shape.DepthSorted()) {
        // A facet that faces away is neither drawn nor hit.
        if (shape.Kind() == BGRShape::kFaceted && shape.NormalZ() >= 1) continue;
        AddDepthShape(shape);
      } else {
        (pass == 0 ? keyedFlat : unkeyedFlat).push_back(&shape);
      }
    }
  }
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

void BGRPainterContext::AddDepthShape(BGRShape& shape) {
  const std::optional<std::int32_t> key = shape.OrderKey();
  for (auto it = depth_.begin(); it != depth_.end(); ++it) {
    const std::optional<std::int32_t> other = (*it)->OrderKey();
    if (key && other && *other != *key) {
      if (*other < *key) {
        depth_.insert(it, &shape);
        return;
      }
      continue;  // a larger key lets the walk go on
    }
    if (DepthBefore(shape, **it)) {
      depth_.insert(it, &shape);
      return;
    }
  }
  depth_.push_back(&shape);
}

void BGRPainterContext::DrawAll() {
  BGRDCSaveRecord save;
  if (referenceDc != nullptr && targetDc != nullptr) {
    for (BGRShape* shape : depth_) shape->Draw(*referenceDc, *targetDc, save);
    for (BGRShape* shape : flat_) shape->Draw(*referenceDc, *targetDc, save);
  }
  state_ = BGRPaintState::Done;
}

}  // namespace rp
