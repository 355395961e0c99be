// The truss's own parameters: which it lists, how each reads and writes its field, which the user may change, and
// which values it refuses. What the truss family adds, the layout provider answers.

#include <numbers>

#include "beam_systems/LineSystem.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/failures/HostFailures.h"
#include "database/ids/ParamId.h"
#include "database/records/SymbolIdMgr.h"
#include "database/units/Formatting.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/drivers/CDUtil.h"
#include "foundation/Diagnostics.h"
#include "geometry/Tolerances.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

// The tolerance grows with the size of the numbers: the difference may be at most kEpsilon times
// the sum of both magnitudes. Two values that are both nearly zero count as equal through the
// first test. Values 5 and -5 have a sum of 10 and a difference of 10, so they differ.
bool sameTrussLength(double a, double b) {
    const double sum = std::abs(a) + std::abs(b);
    return sum < kEpsilon || std::abs(a - b) <= kEpsilon * sum;
}

// Any id other than the start offset gives end 1, so callers have to check with isEndOffsetParam
// first.
int endOfOffsetParam(ElementId paramId) {
    return paramId == ParamId::trussStartOffset ? 0 : 1;
}

bool isEndOffsetParam(ElementId paramId) {
    return paramId == ParamId::trussStartOffset || paramId == ParamId::trussEndOffset;
}

/// A truss with a profile of its own spans as far as its chords reach along the base line.
std::optional<double> profileSpan(const TrussElement& truss, const std::array<XYZ, 2>& ends) {
    // Gives nothing when the truss has no profile sketch, the profile cannot be read, or the ends
    // coincide and so give no direction to measure along. The caller then uses the plain distance
    // between the ends.
    OwnerArr<GCurve> top;
    OwnerArr<GCurve> bottom;
    const XYZ along = ends[1] - ends[0];
    if (!truss.hasProfileSketch() || failed(truss.getProfile(&top, &bottom)) || vecIsNull(along)) {
        return std::nullopt;
    }
    const TessellationTols tols{.maxSag = 1.0 / 12};
    // The interval starts empty and is widened by each curve of both chords. With no curves it
    // stays empty, which is reported as no span and not as a span of zero.
    Interval extent = Interval::empty();
    for (const OwnerArr<GCurve>* chord : {&top, &bottom}) {
        for (const Owner<GCurve>& curve : *chord) {
            // Positions are measured from the first end along the base line, so only a curve's
            // reach in that direction counts and not its slope. On a base line of 10, a top chord
            // from 0 to 10 and a bottom chord from -1 to 11 give a span of 12.
            findCurveExtrema(*curve, ends[0], along.unit(), extent, &tols);
        }
    }
    return extent.isEmpty() ? std::nullopt : std::optional(extent.length());
}

}  // namespace

// The base class's parameters come first and the layout provider's last. What is listed depends on
// the truss's state: end offsets need a curve driver and member regeneration that is not
// suppressed, and a transient truss has no tagging view.
void TrussElement::listParams(Arr<ElementId>& ids) const {
    ElementSystemBase::listParams(ids);
    ids.push_back(ParamId::trussReferenceLevel);
    if (getTrussCurveDriver() && !isMemberRegenSuppressed()) {
        ids.push_back(ParamId::trussStartOffset);
        ids.push_back(ParamId::trussEndOffset);
    }
    for (const ElementId id :
         {ParamId::trussCreateTopChord, ParamId::trussCreateBottomChord, ParamId::trussBearingChord,
          ParamId::trussRotationAngle, ParamId::trussRotateChords, ParamId::trussBearingVerticalJustification,
          ParamId::trussStickJustification, ParamId::trussHeight, ParamId::trussHorizontalOffset, ParamId::trussSpan}) {
        ids.push_back(id);
    }
    if (!isTransient()) {
        ids.push_back(ParamId::trussTaggingView);
    }
    if (const LayoutProviderBase* provider = getLayoutProvider()) {
        provider->listParams(*this, ids);
    }
}

// The truss answers from its own fields first, then asks the layout provider, and goes to the base
// class last. A provider therefore cannot replace the values tested above its call, but it is
// asked before the tagging view and the work plane.
ParameterValue TrussElement::getParameterValueImpl(ElementId paramId) const {
    if (paramId == ParamId::trussEngineeringType) {
        return m_engType;
    }
    if (paramId == ParamId::trussCreateTopChord) {
        return m_createTop;
    }
    if (paramId == ParamId::trussCreateBottomChord) {
        return m_createBottom;
    }
    if (paramId == ParamId::trussBearingVerticalJustification) {
        return m_bvj;
    }
    if (paramId == ParamId::trussStickJustification) {
        return m_stickJust;
    }
    if (paramId == ParamId::trussBearingChord) {
        return m_bearingChord;
    }
    if (paramId == ParamId::trussRotateChords) {
        return m_bRotateChordsWithTruss;
    }
    if (paramId == ParamId::trussHeight) {
        return m_defaultHeight;
    }
    if (paramId == ParamId::trussSpan) {
        // Without a curve both ends stay at their initial value, so the span reads as 0 after the
        // warning.
        std::array<XYZ, 2> ends{};
        if (m_pCurveDriver && m_pCurveDriver->getDriveCurve()) {
            ends = m_pCurveDriver->getEnds();
        } else {
            dbgWarn("Truss does not contain a curve driver with a curve");
        }
        // The reach of the profile wins over the distance between the ends, which is used only
        // when profileSpan gives nothing.
        return profileSpan(*this, ends).value_or((ends[1] - ends[0]).length());
    }
    if (paramId == ParamId::trussRotationAngle) {
        return m_rotAngle;
    }
    if (paramId == ParamId::trussHorizontalOffset) {
        return m_horizOffset;
    }
    if (isEndOffsetParam(paramId)) {
        const TrussCurveDriver* driver = getTrussCurveDriver();
        if (!driver || !driver->getDriveCurve()) {
            dbgWarn("Truss does not have a curve driver.");
            return Err::Failed;
        }
        // The level is read through the parameter, so the offset is measured from the level the
        // user sees and not straight from the driver's.
        const ParameterValue levelId = getParameterValue(ParamId::trussReferenceLevel);
        const auto* level = levelId.isElementId() && levelId.asElementId().isElement() && hasDocument()
                                ? getDocument().get<Level>(levelId.asElementId())
                                : nullptr;
        if (!level) {
            return Err::Failed;
        }
        // The offset is the end's height above the level: an end at 12.5 over a level at 10 gives
        // 2.5, and one at 9 gives -1. setEndOffset does the reverse.
        return driver->getControlPnt(endOfOffsetParam(paramId)).z - level->getElevation();
    }
    if (paramId == ParamId::trussReferenceLevel) {
        if (const TrussCurveDriver* driver = getTrussCurveDriver()) {
            // With a computed sketch plane the driver's level is the answer as it stands, with no
            // fallback.
            if (hasComputedSketchPlane()) {
                return driver->getRefLevelId();
            }
            // The first valid id wins: the sketch plane's level, then the driver's, then the
            // document's default. Changing the order changes which level the end offsets are read
            // against.
            for (const ElementId candidate :
                 {getSketchPlaneAssocLevelId(), driver->getRefLevelId(),
                  SymbolIdMgr::getDefaultElementTypeId(getDocument(), TrussCurveDriver::kRefLevelDefaultGroup)}) {
                if (candidate.isValid()) {
                    return candidate;
                }
            }
            return kInvalidId;
        }
    }
    if (const LayoutProviderBase* provider = getLayoutProvider()) {
        const ParameterValue value = provider->getParameterValue(*this, paramId);
        // TypeParameter counts as an answer as well and is handed on to the caller. With any other
        // error the search goes on below, so a provider that does not know a parameter does not
        // hide it.
        if (value.getErr() == Err::Ok || value.getErr() == Err::TypeParameter) {
            return value;
        }
    }
    if (paramId == ParamId::trussTaggingView) {
        return m_viewId;
    }
    if (paramId == ParamId::workPlane) {
        return kInvalidId;
    }
    return ElementSystemBase::getParameterValueImpl(paramId);
}

// Mirrors getParameterValueImpl, except that the tagging view and the work plane are handled
// before the provider is asked. The span has no branch here, as it is computed.
Err TrussElement::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId == ParamId::trussEngineeringType) {
        setEngType(value.asString());
    } else if (paramId == ParamId::trussCreateTopChord) {
        setCreateTop(value.asBool());
    } else if (paramId == ParamId::trussCreateBottomChord) {
        setCreateBottom(value.asBool());
    } else if (paramId == ParamId::trussBearingVerticalJustification) {
        setBVJ(value.asEnum<BearingVerticalJust>());
    } else if (paramId == ParamId::trussStickJustification) {
        setStickJust(value.asEnum<TrussStickJustification>());
    } else if (paramId == ParamId::trussBearingChord) {
        setBearingChord(value.asEnum<UseTopBottomChordEnum>());
    } else if (paramId == ParamId::trussRotateChords) {
        setRotateChordsWithTruss(value.asBool());
    } else if (paramId == ParamId::trussHeight) {
        setDefaultHeight(value.asDouble());
    } else if (paramId == ParamId::trussRotationAngle) {
        setRotAngle(value.asDouble());
    } else if (paramId == ParamId::trussHorizontalOffset) {
        setHorizOffset(value.asDouble());
    } else if (isEndOffsetParam(paramId)) {
        setEndOffset(endOfOffsetParam(paramId), value.asDouble());
    } else if (paramId == ParamId::trussReferenceLevel) {
        if (TrussCurveDriver* driver = getTrussCurveDriverFW()) {
            driver->setRefLevelId(*this, value.asElementId(), true);
        } else {
            // Without a curve driver the base class takes the level. The parameter is marked as
            // touched on either path.
            ElementSystemBase::setParameterValueImpl(paramId, value);
        }
        markParameterTouched(ParamId::trussReferenceLevel);
    } else if (paramId == ParamId::trussTaggingView) {
        setTaggingViewId(value.asElementId());
    } else if (paramId == ParamId::workPlane) {
        // Setting the work plane is accepted and changes nothing, in keeping with the read, which
        // gives an invalid id for it.
        return Err::Ok;
    } else {
        LayoutProviderBase* provider = getLayoutProviderFW();
        // Only a plain Ok from the provider ends the search; with any other result the base class
        // gets its turn and its result is returned.
        if (provider && provider->setParameterValue(*this, paramId, value) == Err::Ok) {
            return Err::Ok;
        }
        return ElementSystemBase::setParameterValueImpl(paramId, value);
    }
    return Err::Ok;
}

// Moving an end leaves the sketch plane, and lets go of what the end was joined to.
void TrussElement::setEndOffset(int end, double offset) {
    TrussCurveDriver* driver = getTrussCurveDriverFW();
    if (!driver || !driver->getDriveCurve()) {
        return;
    }
    // A computed sketch plane is left alone; any other is let go, as the end is about to get a
    // height of its own.
    if (!hasComputedSketchPlane()) {
        driver->dissociateFromSketchPlane(*this);
    }
    const auto* level = getDocument().get<Level>(driver->getRefLevelId());
    if (!level) {
        return;
    }
    XYZ point = driver->getControlPnt(end);
    const double z = offset + level->getElevation();
    // An end already at the wanted height is neither moved nor marked, so its joins are kept. With
    // the level at 10, an offset of 2.5 asks for a height of 12.5 and does nothing if the end is
    // there.
    if (sameTrussLength(z, point.z)) {
        return;
    }
    // Only the height changes; the end keeps its place in plan, and the other end is not touched.
    point.z = z;
    CDUtil::setLineEnd(*this, end, point);
    markToUnjoinEnd(end);
}

bool TrussElement::isValidParameterValueImpl(ElementId paramId, const ParameterValue& value,
                                             Owner<FailureMessage>* failure) const {
    if (isEndOffsetParam(paramId)) {
        const TrussCurveDriver* driver = getTrussCurveDriver();
        if (!driver) {
            return false;
        }
        // An offset has no meaning without a level to measure from, and setEndOffset would return
        // without moving anything. The value itself is not limited.
        if (hasDocument() && getDocument().get<Level>(driver->getRefLevelId())) {
            return true;
        }
        dbgWarn("Cannot set end offset due to missing Ref Level in TrussCurveDriver");
        return false;
    }
    if (paramId == ParamId::trussRotationAngle) {
        const double angle = value.asDouble();
        // The limits themselves are refused, with a small margin: 350 and -350 degrees pass, 360
        // and -360 do not.
        if (angle > -kFullTurn + kEpsilon && angle < kFullTurn - kEpsilon) {
            return true;
        }
        // The caller may pass no place for a message; the value is refused all the same.
        if (failure) {
            const AUnits& units = getAUnits();
            *failure = std::make_unique<FailureMessage>(GeneralFailures::EnterValueBetween, getId());
            (*failure)->setMessageStrings({formatAngle(units, -kFullTurn), formatAngle(units, kFullTurn)});
        }
        return false;
    }
    return ElementSystemBase::isValidParameterValueImpl(paramId, value, failure);
}

// Works from which chords are attached and which one bears. With the top attached and bearing, the
// height can be changed but the vertical justification cannot; with the top attached and the
// bottom bearing, it is the other way round.
bool TrussElement::isParameterModifiableImpl(ElementId paramId) const {
    const bool top = isTopAttached();
    const bool bottom = isBottomAttached();
    const bool bearingIsTop = m_bearingChord == UseTopBottomChordEnum::Top;
    const bool attachedChordBears = (top && bearingIsTop) || (bottom && !bearingIsTop);
    if (paramId == ParamId::trussReferenceLevel) {
        // A level that comes from the sketch plane cannot be changed here; getParameterValueImpl
        // puts that level first unless the sketch plane is computed.
        return !getSketchPlaneAssocLevelId().isValid();
    }
    if (paramId == ParamId::trussHeight) {
        if (hasProfileSketch()) {
            return false;
        }
        // With neither chord attached the height is free, and with both it is fixed. With just one
        // attached it is free only if that chord bears.
        return top == bottom ? !top : attachedChordBears;
    }
    if (paramId == ParamId::trussRotationAngle || paramId == ParamId::trussRotateChords) {
        return !isAttached();
    }
    if (paramId == ParamId::trussBearingVerticalJustification) {
        return !attachedChordBears;
    }
    if (isEndOffsetParam(paramId) || paramId == ParamId::trussBearingChord) {
        return !hasProfileSketch();
    }
    if (paramId == ParamId::workPlane) {
        return true;
    }
    const LayoutProviderBase* provider = getLayoutProvider();
    // The provider can forbid a change but not allow one by itself, since the base class still has
    // to agree.
    if (provider && !provider->isParameterModifiable(*this, paramId)) {
        return false;
    }
    return ElementSystemBase::isParameterModifiableImpl(paramId);
}

// Either the provider or the base class is enough to ask for regeneration; the base class is asked
// only if the provider does not.
bool TrussElement::paramNeedsRegenToUpdateOtherParams(ElementId paramId) const {
    const LayoutProviderBase* provider = getLayoutProvider();
    return (provider && provider->paramNeedsRegenToUpdateOtherParams(*this, paramId)) ||
           ElementSystemBase::paramNeedsRegenToUpdateOtherParams(paramId);
}

// Gives an invalid id when the truss is in no document, has no sketch plane that can be found, or
// has one without a level. The callers take this to mean that no sketch plane sets the reference
// level.
ElementId TrussElement::getSketchPlaneAssocLevelId() const {
    if (!hasDocument()) {
        return kInvalidId;
    }
    const auto* plane = getDocument().get<SketchPlane>(m_assocSketchPlaneId);
    return plane ? plane->getAssocLevelId() : kInvalidId;
}

}  // namespace trabeon
