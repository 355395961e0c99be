// How a truss comes into being: the checks of its arguments, the hidden instance of its type, and the parts that a new
// truss starts with.

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/CopyParams.h"
#include "database/records/SymbolIdMgr.h"
#include "database/regeneration/Regenerator.h"
#include "essentials/datums/SketchPlane.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "foundation/Options.h"
#include "shared/DefaultSymbol.h"
#include "shared/DrivenInstance.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussParts.h"

namespace trabeon {

namespace {

// Returns null both when the id names no SketchPlane and when the plane found offers none for a
// model element, so callers need only one null test. They go on with the id of the returned plane,
// not with the id they passed in.
const SketchPlane* chooseTrussSketchPlane(const ADocument& doc, ElementId sketchPlaneId) {
    const auto* plane = doc.get<SketchPlane>(sketchPlaneId);
    return plane ? plane->chooseSketchPlaneForModelElement() : nullptr;
}

}  // namespace

// The category is tested as well as the class, because a FamilySymbol of another category would
// pass the lookup alone.
bool TrussElement::isTrussTypeIdValid(ADocument* doc, ElementId trussTypeId) {
    requireNonNull(doc, "document");
    const auto* symbol = doc->get<FamilySymbol>(trussTypeId);
    return symbol && symbol->getCategoryId() == CategoryId::trussTypes;
}

// Asks the same question that create relies on later: whether chooseTrussSketchPlane finds a plane
// for this id.
bool TrussElement::isSketchPlaneIdValid(ADocument* doc, ElementId sketchPlaneId) {
    requireNonNull(doc, "document");
    return chooseTrussSketchPlane(*doc, sketchPlaneId) != nullptr;
}

// The curve is checked against the chosen plane, the same one that create hands to
// createTrussInternal, so that the check and the creation cannot use different planes. Without a
// plane the answer is false, not an exception.
bool TrussElement::isBaseCurveValidForTrussCreation(ADocument* doc, const GCurve* curve, ElementId sketchPlaneId) {
    requireNonNull(doc, "document");
    requireNonNull(curve, "curve");
    const SketchPlane* plane = chooseTrussSketchPlane(*doc, sketchPlaneId);
    return plane && succeeded(checkBaseCurveOnSketchPlane(doc, curve, plane->getId()));
}

bool TrussElement::isStructuralOrArchitecturalEnabled() {
    return ManageProductDisciplines::structuralEnabled() || ManageProductDisciplines::architecturalEnabled();
}

// The checks run from the general to the particular, and each throws an exception of its own. The
// curve check would also fail for a bad sketch plane, so the plane is tested before it and the
// exception then names the argument that is at fault.
TrussElement* TrussElement::create(ADocument* doc, ElementId trussTypeId, ElementId sketchPlaneId,
                                   const GCurve* curve) {
    requireNonNull(doc, "document");
    requireNonNull(curve, "curve");
    if (!isStructuralOrArchitecturalEnabled()) {
        throw InvalidOperationException("This function is only enabled in Brelm Structure and Brelm Architecture.");
    }
    if (!isTrussTypeIdValid(doc, trussTypeId)) {
        throw ArgumentException("trussTypeId", "The element id should refer to a valid TrussType.");
    }
    if (!isSketchPlaneIdValid(doc, sketchPlaneId)) {
        throw ArgumentException("sketchPlaneId", "The element id should refer to a valid SketchPlane.");
    }
    if (!isBaseCurveValidForTrussCreation(doc, curve, sketchPlaneId)) {
        throw ArgumentException("curve", "The curve is invalid to be the base curve of a truss.");
    }
    return publicEntry([&] {
        // No null test is needed before plane->getId(): isSketchPlaneIdValid has already found a
        // plane for this id above.
        const SketchPlane* plane = chooseTrussSketchPlane(*doc, sketchPlaneId);
        TrussElement* truss = nullptr;
        // The pointer tells success from failure here, since createTrussInternal writes it only as
        // its last step before returning Err::Ok. It has to start as null for that to work.
        createTrussInternal(&truss, doc, trussTypeId, plane->getId(), curve);
        if (!truss) {
            throw InvalidOperationException("Failed to create Truss element.");
        }
        return truss;
    });
}

// Reports bad arguments through Err and a debug warning instead of exceptions. On every failing
// path the output pointer keeps the value that the caller gave it.
Err TrussElement::createTrussInternal(TrussElement** out, ADocument* doc, ElementId trussTypeId,
                                      ElementId sketchPlaneId, const GCurve* baseLine) {
    if (!out) {
        dbgWarn("Output pointer is null!");
        return Err::Failed;
    }
    if (!doc) {
        dbgWarn("Need ADocument!");
        return Err::Failed;
    }
    // Only the sign is tested here. Whether the id names a truss type is settled by
    // isTrussTypeIdValid for callers that come through create.
    if (trussTypeId.value() < 0) {
        dbgWarn("Need layout family id!");
        return Err::Failed;
    }
    if (sketchPlaneId.value() < 0) {
        dbgWarn("Need sketch plane id!");
        return Err::Failed;
    }
    if (!baseLine) {
        dbgWarn("Need base line!");
        return Err::Failed;
    }
    // Only a straight base line is accepted: newTrussElement takes a GLine, so a curve of another
    // kind ends here with Err::Failed.
    const auto* line = dynamic_cast<const GLine*>(baseLine);
    if (!line) {
        return Err::Failed;
    }
    // The hidden instance has to come first, because the truss is constructed with its id. It is
    // placed at the start of the base line, which is end 0.
    FamilyInstance* instance = TrussCreationUtil::createDummyInstance(*doc, trussTypeId, line->getEnd(0));
    if (!instance) {
        return Err::Failed;
    }
    // An instance that already has an integer here keeps it; only a missing or differently typed
    // value is replaced by 0.
    if (!instance->getParameterValue(ParamId::trussFamilyTransformation).isInteger()) {
        instance->setParameterValue(ParamId::trussFamilyTransformation, 0);
    }
    Owner<TrussElement> made = newTrussElement(*doc, trussTypeId, instance->getId(), line, sketchPlaneId, kInvalidId);
    requireInvariant(made != nullptr);
    // The document takes ownership, and the moved-from pointer must not be used again; the steps
    // below work on the reference.
    TrussElement& truss = doc->addElement(std::move(made));
    // The two elements refer to each other. The truss has held the instance's id since its
    // construction, while the way back can be set only now that the truss exists.
    instance->setOwnerElemId(truss.getId());
    addDetermStepsToRegen(*instance);
    addDetermStepsToRegen(truss);
    // A document without these defaults, or without a set for this key, leaves the truss with the
    // values from its constructor. The copy comes before makeConsistent, so that the latter sees
    // the final values.
    if (const auto* defaults = doc->getAppInfo<SymbolIdMgr>()) {
        if (const ParamSet* params = defaults->getParamSet(getTrussParamSetKey())) {
            copyParams(*params, truss);
        }
    }
    if (const Err err = truss.makeConsistent(); failed(err)) {
        return err;
    }
    *out = &truss;
    return Err::Ok;
}

// Only constructs the truss; the caller owns it until it is handed to the document.
Owner<TrussElement> newTrussElement(ADocument& doc, ElementId trussTypeId, ElementId layoutFamilyInstanceId,
                                    const GLine* baseLine, ElementId sketchPlaneId, ElementId taggingViewId) {
    return std::make_unique<TrussElement>(doc, trussTypeId, layoutFamilyInstanceId, baseLine, sketchPlaneId,
                                          taggingViewId);
}

ParamSetKey TrussElement::getTrussParamSetKey() {
    return {ParamSetKey::Kind::systemElement, CategoryId::trusses};
}

// Gives null without a document and for every kind other than the two chords and the two webs, so
// the result has to be tested.
Owner<ElemTypeInfo> TrussElement::createTypeInfo(ElementTypeKey kind, ADocument* doc) {
    if (!doc) {
        dbgWarn("Trying to create type info without ADocument");
        return nullptr;
    }
    // Chords and webs start with the same default type, that of structural framing.
    const ElementId memberType = getDefaultSymbolIdForCategory(*doc, CategoryId::structuralFraming);
    Owner<ElemTypeInfo> info;
    switch (kind) {
        case ElementTypeKey::TopChord:
        case ElementTypeKey::BottomChord:
            info = newTrussChordInfo(kind, memberType);
            // A new chord starts centred, value 1. TrussBearingVertJustAdjustStep chooses between
            // the same two parameters by the same setting, so both places have to change together.
            info->setParamValue(
                GeomPos::isGeomJustificationEnabled() ? ParamId::zJustification : ParamId::beamZJustification, 1);
            info->setParamValue(ParamId::beamVerticalProjection, kInvalidId);
            break;
        case ElementTypeKey::VerticalWeb:
        case ElementTypeKey::DiagonalWeb: info = newTrussWebInfo(kind, memberType); break;
        default: return nullptr;
    }
    info->setParamValue(ParamId::startReleaseType, 1);
    info->setParamValue(ParamId::endReleaseType, 1);
    info->setParamValue(ParamId::crossSectionRotation, 0.0);
    // Leaves the info without old values, the state that TrussElemTypeInfosRegenStep also sets up
    // before it looks for changes.
    info->clearOldValues();
    return info;
}

// The hidden instance of a truss's type

FamilyInstance* TrussCreationUtil::createDummyInstance(ADocument& doc, ElementId symbolId, const XYZ& point) {
    // Both failures, an invalid id and an instance that cannot be created, give null, and nothing
    // has been added to the document by then.
    if (!symbolId.isValid()) {
        return nullptr;
    }
    Owner<FamilyInstance> made = FamilyInstance::create(doc, point, symbolId);
    if (!made) {
        return nullptr;
    }
    // From here the document owns the instance, so the pointer returned below is only borrowed.
    FamilyInstance& instance = doc.addElement(std::move(made));
    instance.setInvisible(true);
    instance.setFamInstUserData(TrussSymbolHandlerFamInstUserData::create());
    return &instance;
}

}  // namespace trabeon
