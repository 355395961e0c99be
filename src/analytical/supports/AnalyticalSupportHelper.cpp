/*
 * Gathers the geometry of an analytical model once, so that many support tests can share it. The
 * cache makes a helper for each id and fills it by the kind of model: curves for a member, or
 * loops and then a face for a surface. Models with a curve can be prepared ahead by the
 * constructor, and the rest follow on the first `getHelper`.
 */
#include "analytical/supports/AnalyticalSupportHelper.h"

#include "analysis/AnalyticalModel.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ADocument.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Geometry.h"

namespace trabeon {

AnalyticalSupportHelper::AnalyticalSupportHelper(const ADocument& doc, ElementId id) : AnalyticalHelper(doc, id) {
    // An element without an outline leaves the box empty, which `getOutline` reports as null.
    if (const Outline* outline = AnalyticalOctreeOps::getOutline(doc, id)) {
        m_outline = *outline;
    }
}

// Defined here because the header only declares Geometry, and destroying its owner needs the full
// type.
AnalyticalSupportHelper::~AnalyticalSupportHelper() = default;

const Face* AnalyticalSupportHelper::getModelFace() const {
    const auto* model = dynamic_cast<const AnalyticalModel*>(getElement());
    return model ? model->getFace() : nullptr;
}

const Face* AnalyticalSupportHelper::getFace() const {
    const Face* modelFace = getModelFace();
    return modelFace ? modelFace : m_supportFace;
}

// The loops have to be set before this call. Without an element or loops it fails, unless the
// model has a face of its own.
Err AnalyticalSupportHelper::buildSupportFace() {
    m_foundEnvelopes.clear();
    if (getModelFace()) {
        return Err::Ok;
    }
    if (!getElement() || getLoops().empty()) {
        return Err::Failed;
    }
    Owner<Surface> surface = getLoops().front()->makeSurface();
    // The first loop is asked for a surface, and the analytical cell only when that gives none.
    if (!surface) {
        const AnalyticalCell* cell = AnalyticalCell::getCell(getElement());
        if (!cell || failed(cell->getAnalyticalSurface(surface))) {
            return Err::Failed;
        }
    }
    // The cell can succeed and still give no surface.
    if (!surface) {
        return Err::NothingToDo;
    }
    // The geometry owns the face, and `m_supportFace` merely points into it, so the two are
    // replaced together.
    m_geometry = std::make_unique<Geometry>();
    m_supportFace = m_geometry->addFace(getLoops(), *surface);
    return m_supportFace ? Err::Ok : Err::Failed;
}

AnalyticalSupportHelperCache::AnalyticalSupportHelperCache(const ADocument& doc, const IdSet& ids) : m_doc(doc) {
    if (!AnalyticalTrackUtil::getAnalyticalSupportTracker(doc)) {
        return;
    }
    for (const ElementId id : ids) {
        if (const auto* model = doc.get<AnalyticalModel>(id); model && model->getCurve()) {
            prepare(id);
        }
    }
}

AnalyticalSupportHelper* AnalyticalSupportHelperCache::getHelper(ElementId id, Err* err) {
    // A failure is not remembered: the next call for the same id prepares it again.
    const Err result = contains(id) ? Err::Ok : prepare(id);
    if (err) {
        *err = result;
    }
    return succeeded(result) ? &m_helpers.at(id) : nullptr;
}

Err AnalyticalSupportHelperCache::prepare(ElementId id) {
    const auto* model = m_doc.get<AnalyticalModel>(id);
    if (!model) {
        return Err::BadArguments;
    }
    // The entry is made first and filled in place. It has to go again if the face fails, or
    // `contains` would vouch for a helper without one.
    AnalyticalSupportHelper& helper = m_helpers.try_emplace(id, m_doc, id).first->second;
    if (!model->isSurface()) {
        helper.setCurves(model->copyCurves(AnalyticalCurveType::Slots));
        return Err::Ok;
    }
    helper.setLoops(copyLoops(model->getLoops()));
    if (failed(helper.buildSupportFace())) {
        m_helpers.erase(id);
        return Err::Failed;
    }
    return Err::Ok;
}

}  // namespace trabeon
