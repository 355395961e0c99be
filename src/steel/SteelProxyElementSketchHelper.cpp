#include "steel/SteelProxyElementSketchHelper.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/DocumentState.h"
#include "database/failures/FailureMessage.h"
#include "database/failures/HostFailures.h"
#include "database/ids/CategoryId.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/views/DBView.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "geometry/loops/CurveLoops.h"
#include "module/TrabeonFailures.h"
#include "steel/SteelModelAccess.h"
#include "steel/SteelProxyElement.h"
#include "steel/TemporarySteelProxyElement.h"

namespace trabeon {

namespace {

const HelperFactory<SketchHelper, SteelProxyElement, SteelProxyElementSketchHelper> kProxySketchHelper;

/// Whether the model made or reshaped the object of the last sketch that finished.
class ProxySketchOutcome : public DocumentState {
public:
    using DocumentState::DocumentState;

    bool reachedModel = false;
};

/// Objects of these kinds are round or rectangular.
bool needsRoundOrRectangularOutline(GeomObjectType type) {
    return type == GeomObjectType::bolts || type == GeomObjectType::anchors || type == GeomObjectType::shearStuds ||
           type == GeomObjectType::holes;
}

bool isRoundOrRectangular(const CurveLoop& loop, const Plane& plane) {
    const bool twoArcs =
        loop.numCurves() == 2 && loop[0].curveType() == CurveType::Arc && loop[1].curveType() == CurveType::Arc;
    return twoArcs || loop.isCurveLoopRectangular(plane);
}

const FailureDefinition& failureOfSketchError(Err error) {
    switch (static_cast<int>(error)) {
        case static_cast<int>(Err::LoopsIntersect): return SketchFailures::LoopIntersect;
        case static_cast<int>(Err::LinesOverlap): return SketchFailures::LinesOverlap;
        case static_cast<int>(Err::NotOneLoop): return SketchFailures::NotOneLoop;
        case static_cast<int>(Err::NoLoops): return SketchFailures::NoLoops;
        case static_cast<int>(Err::OpenLoop): return SketchFailures::OpenLoop;
        case static_cast<int>(Err::ContainedInOtherLoops): return SketchFailures::ContainedInOtherLoops;
        case static_cast<int>(Err::ShapeNotAvailable): return SketchFailures::SketchedShapeNotAvailable;
        default: return SketchFailures::InvalidSketch;
    }
}

/// A copy of the loop whose curve `anchor` stands at `target`.
Owner<CurveLoop> rotated(const CurveLoop& loop, int anchor, int target) {
    const int count = loop.numCurves();
    auto result = std::make_unique<CurveLoop>();
    for (int i = 0; i < count; ++i) {
        const int from = ((i + anchor - target) % count + count) % count;
        result->append(loop[from]);
    }
    return result;
}

int positionOfTag(const CurveLoop& loop, int tag) {
    for (int i = 0; i < loop.numCurves(); ++i) {
        if (loop[i].getTag() == tag) {
            return i;
        }
    }
    return -1;
}

/// The anchor that the drawing order gives: the loop position of the first recorded curve that the sketch still has,
/// and the position at which it was recorded.
std::optional<std::pair<int, int>> recordedAnchor(const TemporarySteelProxyElement& temporary, const Sketch& sketch,
                                                  const CurveLoop& loop) {
    const Arr<ElementId>& recorded = temporary.getSketchCurveElemIds();
    for (std::size_t target = 0; target < recorded.size(); ++target) {
        if (!recorded[target].isValid() || !sketch.hasCurveElem(recorded[target])) {
            continue;
        }
        const int anchor = positionOfTag(loop, sketch.getAbsorbedCurveGeomTagFromCurveElem(recorded[target]));
        if (anchor < 0) {
            return std::nullopt;
        }
        return std::pair{anchor, static_cast<int>(target)};
    }
    return std::nullopt;
}

}  // namespace

AString sketchNameOfObjectType(GeomObjectType type) {
    switch (type) {
        case GeomObjectType::plate: return "IDS_STRUCT_CONNECTIONS_PLATE";
        case GeomObjectType::anchors: return "IDS_STRUCT_CONNECTIONS_ANCHORS";
        case GeomObjectType::bolts: return "IDS_STRUCT_CONNECTIONS_BOLTS";
        case GeomObjectType::holes: return "IDS_STRUCT_CONNECTIONS_HOLES";
        case GeomObjectType::shearStuds: return "IDS_STRUCT_CONNECTIONS_SHEARSTUDS";
        case GeomObjectType::contourCut:
        case GeomObjectType::faceContourCut: return "IDS_STRUCTURAL_CONTOUR_CUT";
        default: return {};
    }
}

bool didLastProxySketchReachModel(const ADocument& doc) {
    const ProxySketchOutcome* outcome = doc.findState<ProxySketchOutcome>();
    return outcome && outcome->reachedModel;
}

void getOrderedCurveLoops(const SteelProxyElement& proxy, const Sketch* sketch, OwnerArr<CurveLoop>& loops) {
    loops.clear();
    if (!sketch) {
        dbgWarn("Invalid sketch!");
        return;
    }
    OwnerArr<CurveLoop> found = sketch->chainCurves();
    if (found.size() != 1) {
        loops = std::move(found);
        return;
    }
    const CurveLoop& loop = *found.front();
    if (loop.isEmpty()) {
        dbgWarn("Invalid curves!");
        return;
    }
    const auto* temporary = dynamic_cast<const TemporarySteelProxyElement*>(&proxy);
    if (const auto anchor = temporary ? recordedAnchor(*temporary, *sketch, loop) : std::nullopt) {
        const auto [at, target] = *anchor;
        loops.push_back(at == target || target > loop.numCurves() ? loop.copy() : rotated(loop, at, target));
        return;
    }
    int lowest = -1;
    for (int i = 0; i < loop.numCurves(); ++i) {
        if (loop[i].getTag() >= 0 && (lowest < 0 || loop[i].getTag() < loop[lowest].getTag())) {
            lowest = i;
        }
    }
    loops.push_back(lowest < 0 ? loop.copy() : rotated(loop, lowest, 0));
}

// The helper

SteelProxyElementSketchHelper::SteelProxyElementSketchHelper(SteelProxyElement& proxy) : SketchHelper(proxy) {}

SteelProxyElement& SteelProxyElementSketchHelper::proxy() const {
    return getElement<SteelProxyElement>();
}

ElementId SteelProxyElementSketchHelper::getSketchId(int /*index*/) const {
    return proxy().getSketchId();
}

AString SteelProxyElementSketchHelper::getSketchBasedElementName() const {
    const AString name = sketchNameOfObjectType(proxy().getGeomType());
    return name.empty() ? SketchHelper::getSketchBasedElementName() : name;
}

void SteelProxyElementSketchHelper::updateForAddedCurve(ElementId curveElemId) {
    auto* temporary = dynamic_cast<TemporarySteelProxyElement*>(&proxy());
    if (temporary && !temporary->getDocument().inSketchMode()) {
        temporary->addSketchCurveElemId(curveElemId);
    }
}

Err SteelProxyElementSketchHelper::updateForChangedSketch(Sketch& sketch, SketchFault* fault) {
    const XYZ normal = sketch.getNorm();
    OwnerArr<CurveLoop> loops = sketch.chainCurves();
    Err error = Err::Ok;
    if (loops.empty()) {
        error = Err::NoLoops;
    } else if (loops.size() > 1) {
        error = Err::NotOneLoop;
    } else {
        const CurveLoopCheck check = checkAndFlipCurveLoops(loops, normal);
        if (failed(check.error) || check.outerLoopCount != 1) {
            error = failed(check.error) ? check.error : Err::ContainedInOtherLoops;
            if (fault) {
                fault->offending = sketch.convertTagsToRefs(check.offendingTags);
            }
        }
    }
    if (succeeded(error) && needsRoundOrRectangularOutline(proxy().getGeomType()) &&
        !isRoundOrRectangular(*loops.front(), sketch.getPlane())) {
        error = Err::ShapeNotAvailable;
    }
    if (failed(error) && fault) {
        fault->failure = &failureOfSketchError(error);
    }
    return error;
}

void SteelProxyElementSketchHelper::possiblyDeleteSketchAfterEditing() {
    auto* temporary = dynamic_cast<TemporarySteelProxyElement*>(&proxy());
    if (!temporary) {
        dbgWarn("Invalid temporary steel proxy element!");
        return;
    }
    ADocument& doc = temporary->getDocument();
    const GeomObjectType type = temporary->getGeomType();
    Sketch* sketch = doc.get<Sketch>(temporary->getSketchId());
    XYZ normal = kZAxis;
    OwnerArr<CurveLoop> loops;
    if (sketch) {
        if (type == GeomObjectType::plate || type == GeomObjectType::contourCut ||
            type == GeomObjectType::faceContourCut) {
            getOrderedCurveLoops(*temporary, sketch, loops);
        } else {
            sketch->getCurveLoops(loops);
        }
        normal = sketch->getNorm();
    }
    doc.getState<ProxySketchOutcome>().reachedModel = temporary->finishCreation_(loops, normal);

    Arr<ElementId> hostIds;
    for (const InputMemberId& host : temporary->getHostIds_()) {
        hostIds.push_back(host.getElementId());
    }
    temporary->setSketchId(kInvalidId);
    if (sketch) {
        sketch->setUserId(kInvalidId);
    }
    temporary->setHostIds_({});
    if (sketch && sketch->getId().isValid()) {
        doc.deleteElementAndChildren(sketch->getId());
    }
    // The helper's own element goes here: nothing of it may be used afterwards.
    doc.deleteElementAndChildren(temporary->getId());
    if (selectsNewPart(type) && !hostIds.empty()) {
        SteelProxyElementUtil::showWarningModifierNotVisible(&doc, hostIds);
    }
}

Pick SteelProxyElementSketchHelper::getSelectionPickOnEndOrCancelSketchEditing() const {
    const auto* temporary = dynamic_cast<const TemporarySteelProxyElement*>(&proxy());
    if (!temporary || !temporary->hasDocument()) {
        return {};
    }
    if (!selectsNewPart(temporary->getGeomType())) {
        return Pick(temporary->getAssociatedPermanentElemId());
    }
    const Arr<InputMemberId>& hosts = temporary->getHostIds_();
    ADocument& doc = temporary->getDocument();
    if (hosts.empty() || !doc.isElementValid(hosts.front().getElementId()) || !temporary->getExtGuid().isValid()) {
        return {};
    }
    ISteelModelCallback* callback = steelModelCallback();
    ElementId owner;
    int key = -1;
    if (!callback || !callback->getSubelementInfo(doc, temporary->getExtGuid(), owner, key) ||
        owner != hosts.front().getElementId()) {
        return {};
    }
    const Owner<Pick> pick = subelementPick(doc, owner, key);
    return pick ? *pick : Pick{};
}

bool SteelProxyElementSketchHelper::faintNonSketchElementWhileEditing(const Element& element) const {
    const auto* temporary = dynamic_cast<const TemporarySteelProxyElement*>(&proxy());
    if (!temporary) {
        return true;
    }
    if (element.getId() == temporary->getAssociatedPermanentElemId()) {
        return false;
    }
    return std::ranges::none_of(temporary->getHostIds_(),
                                [&](const InputMemberId& host) { return host.getElementId() == element.getId(); });
}

// The warning on modifiers that cannot be seen

void SteelProxyElementUtil::showWarningModifierNotVisible(ADocument* doc, const Arr<ElementId>& ids) {
    requireNonNull(doc, "doc");
    publicEntry([&] { showWarningModifierNotVisible_(doc, ids); });
}

void SteelProxyElementUtil::showWarningModifierNotVisible_(ADocument* doc, const Arr<ElementId>& ids) {
    if (!doc || ids.empty()) {
        return;
    }
    const auto* view = doc->get<DBView>(doc->getActiveViewId());
    if (!view) {
        return;
    }
    if (!view->isCategoryHidden(CategoryId::steelModifiers) &&
        view->getViewDetailLevel(CategoryId::steelModifiers) == DetailLevel::Fine) {
        return;
    }
    FailureMessage message(EditingFailures::AllInvisibleInViewWarn, IdSet(ids.begin(), ids.end()));
    message.setMessageString(view->getTitle());
    doc->postFailure(std::move(message));
}

}  // namespace trabeon
