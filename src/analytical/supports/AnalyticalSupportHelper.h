// The analytical geometry of one model, prepared for the many tests that the support rules make on it, and the cache
// that prepares each model once. Both hold good only while the document does not change.
#pragma once

#include "analysis/AnalyticalHelper.h"
#include "foundation/Err.h"
#include "geometry/Envelope.h"
#include "geometry/Outline.h"
#include "shared/Trabeon.h"

namespace brelm {
class Face;
class Geometry;
}  // namespace brelm

namespace trabeon {

class AnalyticalSupportHelper : public AnalyticalHelper {
public:
    /// Still without curves, loops or a face.
    AnalyticalSupportHelper(const ADocument& doc, ElementId id);
    ~AnalyticalSupportHelper() override;

    /// The box that the octree holds; null for an element that is not in it.
    const Outline* getOutline() const { return m_outline.isEmpty() ? nullptr : &m_outline; }

    /// The model's own face, or else the one built from the loops. Null for neither.
    const Face* getFace() const;
    /// Builds the face within the loops, unless the model has its own, and forgets the found envelopes.
    Err buildSupportFace();

    /// Rectangles known to lie inside the face, which the point tests read and add to.
    Arr<Envelope>& getFoundEnvelopes() const { return m_foundEnvelopes; }

private:
    const Face* getModelFace() const;

    Outline m_outline;
    Owner<Geometry> m_geometry;
    const Face* m_supportFace = nullptr;
    mutable Arr<Envelope> m_foundEnvelopes;
};

class AnalyticalSupportHelperCache {
public:
    /// Prepares those of the models that have geometry, unless the document has no support tracker.
    explicit AnalyticalSupportHelperCache(const ADocument& doc, const IdSet& ids = {});

    /// A beam's has three curve slots, and a wall's or floor's has loops and a face. It stays where it is while the
    /// cache lives. Null with `BadArguments` for what is no analytical model, and with `Failed` for a wall or floor
    /// without a face.
    AnalyticalSupportHelper* getHelper(ElementId id, Err* err = nullptr);

    bool contains(ElementId id) const { return m_helpers.contains(id); }

private:
    Err prepare(ElementId id);

    const ADocument& m_doc;
    Map<ElementId, AnalyticalSupportHelper> m_helpers;
};

}  // namespace trabeon
