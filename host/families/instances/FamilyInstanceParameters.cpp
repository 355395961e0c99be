// The parameters of an instance. Its structural data is asked first, then its place, its cells and its stored values,
// among which are the instance parameters of its family.

#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/types/FamilySymbol.h"

namespace brelm {

namespace {

/// A parameter that holds the level or the offset of one end.
struct LevelParam {
    ElementId id;
    // Index into m_refIds and m_refOffsets.
    int end;
    bool isOffset;
};

// The tables are static, so the returned span and the pointers from findLevelParam stay valid
// after the call. The framer is tested first because it can have a solid length too and would
// otherwise get the column's parameters. It has one level, kept at end 0, and an offset for both
// ends.
std::span<const LevelParam> levelParamsOf(const FamilyInstance& instance) {
    static constexpr LevelParam kFraming[] = {
        {ParamId::referenceLevel, 0, false}, {ParamId::startLevelOffset, 0, true}, {ParamId::endLevelOffset, 1, true}};
    static constexpr LevelParam kColumn[] = {{ParamId::baseLevel, kBaseEnd, false},
                                             {ParamId::baseOffset, kBaseEnd, true},
                                             {ParamId::topLevel, kTopEnd, false},
                                             {ParamId::topOffset, kTopEnd, true}};
    static constexpr LevelParam kPoint[] = {{ParamId::referenceLevel, 0, false}, {ParamId::baseOffset, 0, true}};
    if (instance.isCurveDrivenFramer()) {
        return kFraming;
    }
    if (instance.isViewSpecific()) {
        return {};
    }
    return instance.getSolidLength() > 0 ? std::span<const LevelParam>(kColumn) : kPoint;
}

// Null means that the parameter does not apply to the instance in its present form. topLevel, for
// example, is found for a column with a length, but not for an instance placed at a point with
// length 0.
const LevelParam* findLevelParam(const FamilyInstance& instance, ElementId paramId) {
    for (const LevelParam& param : levelParamsOf(instance)) {
        if (param.id == paramId) {
            return &param;
        }
    }
    return nullptr;
}

bool isStructuralMember(const FamilyInstance& instance) {
    return instance.getStructType() != StructType::NonStructural;
}

bool isColumnBetweenLevels(const FamilyInstance& instance) {
    return instance.getStructType() == StructType::Column && instance.getSolidLength() > 0;
}

bool canStandOnGrids(const FamilyInstance& instance) {
    return instance.getStructType() == StructType::Column || instance.getStructType() == StructType::Footing;
}

}  // namespace

void FamilyInstance::listParams(Arr<ElementId>& ids) const {
    for (const LevelParam& param : levelParamsOf(*this)) {
        ids.push_back(param.id);
    }
    for (const ElementId id :
         {ParamId::workPlaneName, ParamId::columnStyle, ParamId::movesWithGrids, ParamId::crossSectionRotation,
          ParamId::structuralUsage, ParamId::instanceLength, ParamId::structuralMaterial}) {
        // Being able to read the value decides whether the parameter is listed, so the conditions
        // stand in getPlacementParam alone. An instance with length 0 and no curve driver, for
        // example, does not list instanceLength.
        if (getPlacementParam(id).isHandled()) {
            ids.push_back(id);
        }
    }
    if (isSlantedColumn() && m_userData) {
        // The structural module answers these.
        ids.insert(ids.end(), {ParamId::baseCutStyle, ParamId::topCutStyle, ParamId::baseCutExtension,
                               ParamId::topCutExtension, ParamId::baseMovesWithGrids, ParamId::topMovesWithGrids});
    }
    if (isStructuralMember(*this)) {
        ids.push_back(ParamId::volume);
    }
    for (const int end : {0, 1}) {
        // Listed while the end is attached to a wall, although getPlacementParam answers for a
        // framer's end in either state.
        if (isCurveDrivenFramer() && m_curveDriver->isAttachedToWall(end)) {
            ids.push_back(end == 0 ? ParamId::startExtendedAtWall : ParamId::endExtendedAtWall);
        }
    }
    Element::listParams(ids);
    if (m_userData) {
        m_userData->listParams(ids);
    }
}

void FamilyInstance::filterParams(Arr<ElementId>& ids) const {
    Element::filterParams(ids);
    if (m_userData) {
        m_userData->filterParams(ids);
    }
}

// The first source that handles the parameter wins: the structural data, then the placement, then
// the base class. Cut length and volume ask the base class before the placement, since the
// placement would answer with its own computed value and hide a measured one.
ParameterValue FamilyInstance::getParameterValueImpl(ElementId paramId) const {
    ParameterValue value = m_userData ? m_userData->getParameterValue(paramId) : Err::NotMine;
    if (!value.isHandled() && (paramId == ParamId::cutLength || paramId == ParamId::volume)) {
        // A cell that draws the member, as a fabrication model does, also measures it.
        value = Element::getParameterValueImpl(paramId);
    }
    if (!value.isHandled()) {
        value = getPlacementParam(paramId);
    }
    return value.isHandled() ? value : Element::getParameterValueImpl(paramId);
}

ParameterValue FamilyInstance::getPlacementParam(ElementId paramId) const {
    if (const LevelParam* param = findLevelParam(*this, paramId)) {
        return param->isOffset ? ParameterValue(m_refOffsets[param->end]) : m_refIds[param->end];
    }
    if (paramId == ParamId::workPlaneName && m_sketchPlaneId.isValid()) {
        return getDocument().require<SketchPlane>(m_sketchPlaneId).getName();
    }
    if (paramId == ParamId::columnStyle && isColumnBetweenLevels(*this)) {
        return getColumnType();
    }
    if (paramId == ParamId::movesWithGrids && canStandOnGrids(*this)) {
        return m_useOffsetPos;
    }
    if (paramId == ParamId::structuralMaterial && isStructuralMember(*this)) {
        return FamInstUtil::getMaterialId(*this);
    }
    if (paramId == ParamId::volume) {
        return computeVolume(*this);
    }
    // Without a driver the length is m_height, which updatePlacement also stores in m_solidLength.
    // An instance of length 0 does not answer here and goes on to the tests below.
    if (paramId == ParamId::instanceLength && m_solidLength > 0) {
        return m_curveDriver ? m_curveDriver->getLength() : m_height;
    }
    if (paramId == ParamId::cutLength && m_solidLength > 0) {
        // Measured along the insertion curve after its extension, so it can differ from
        // instanceLength. Having no such curve gives a length of 0 and not NotMine.
        const Owner<GCurve> curve = GeomPosUtil::computeExtendedInsertionCurve(*this);
        return curve ? curve->length() : 0.0;
    }
    // Everything below reads the curve driver, so an instance without one leaves here.
    if (!m_curveDriver) {
        return Err::NotMine;
    }
    if (paramId == ParamId::crossSectionRotation) {
        return m_curveDriver->getRotation();
    }
    // Null when the driver is of another kind; the parameter then goes on to the attachment data.
    if (const FamInstCurveDriver* framer = getFamInstCurveDriver()) {
        if (paramId == ParamId::structuralUsage) {
            return m_structUsage;
        }
        if (paramId == ParamId::startExtendedAtWall || paramId == ParamId::endExtendedAtWall) {
            return framer->support(paramId == ParamId::startExtendedAtWall ? 0 : 1);
        }
    }
    return m_curveDriver->attachmentData().getParameterValue(paramId);
}

// NotMine passes the request on from the structural data to the placement and then to the base
// class; any other result is final. The placement is asked to set just what it can also read,
// which is why setPlacementParam may use the curve driver for crossSectionRotation without testing
// it.
Err FamilyInstance::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    Err err = m_userData ? m_userData->setParameterValue(paramId, value) : Err::NotMine;
    if (err == Err::NotMine && getPlacementParam(paramId).isHandled()) {
        err = setPlacementParam(paramId, value);
    }
    return err == Err::NotMine ? Element::setParameterValueImpl(paramId, value) : err;
}

Err FamilyInstance::setPlacementParam(ElementId paramId, const ParameterValue& value) {
    if (const LevelParam* param = findLevelParam(*this, paramId)) {
        if (!param->isOffset && !getDocument().get<Level>(value.asElementId())) {
            return Err::BadArguments;
        }
        // A framer's level goes through its driver and returns early, so the stored offsets and
        // the move below play no part on this path.
        if (!param->isOffset && isCurveDrivenFramer()) {
            m_curveDriver->setRefLevelId(value.asElementId());
            return Err::Ok;
        }
        // The half that is not being set is passed back unchanged. A new level therefore keeps the
        // offset and moves the end: with offset 2, going from a level at 0 to one at 10 takes the
        // elevation from 2 to 12. setRefLevel does the reverse and keeps the elevation.
        setRefElevation(param->end, param->isOffset ? m_refIds[param->end] : value.asElementId(),
                        param->isOffset ? value.asDouble() : m_refOffsets[param->end]);
        // A column may be too short until its other end is set too; the step reports it if it still is.
        if (failed(followReferences())) {
            markAtomTouched(isCurveDrivenFramer() ? AtomKind::workPlane : AtomKind::verticalPosition);
        }
    } else if (paramId == ParamId::columnStyle) {
        setColumnType(value.asEnum<SlantedOrVericalColumnType>());
    } else if (paramId == ParamId::movesWithGrids) {
        setUseOffsetPos(value.asBool());
    } else if (paramId == ParamId::structuralMaterial) {
        addParam(paramId, value);
    } else if (paramId == ParamId::crossSectionRotation) {
        m_curveDriver->setRotation(value.asDouble());
    } else if (paramId == ParamId::structuralUsage) {
        setStructUsage(value.asEnum<StructuralInstanceUsage>());
    } else if (paramId == ParamId::startExtendedAtWall || paramId == ParamId::endExtendedAtWall) {
        getFamInstCurveDriverForWrite()->setSupport(paramId == ParamId::startExtendedAtWall ? 0 : 1,
                                                    value.asBool() ? EndSupport::Extended : EndSupport::AtFace);
    } else {
        // What is left belongs to the attachment data. A value that is computed, such as the
        // volume, also ends up here when someone tries to set it, and without a driver the answer
        // is NotMine.
        return m_curveDriver ? m_curveDriver->attachmentData().setParameterValue(paramId, value) : Err::NotMine;
    }
    return Err::Ok;
}

bool FamilyInstance::isParameterModifiableImpl(ElementId paramId) const {
    if (m_userData && !m_userData->isParameterModifiable(paramId)) {
        return false;
    }
    // Levels and offsets are closed where followReferences would not act on them: a nested
    // instance, and a locked one with a host, are placed by something else. The structural data
    // can refuse a parameter, but its consent does not override a refusal by the base class.
    const bool isPlacedByAnother = m_superComponentId.isValid() || (isLocked() && m_hostId.isValid());
    return !(isPlacedByAnother && findLevelParam(*this, paramId)) && Element::isParameterModifiableImpl(paramId);
}

void FamilyInstance::getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const {
    // Any answer but NotMine from the structural data replaces the atoms below.
    if (m_userData && m_userData->getParameterValueAtoms(paramId, atoms) != Err::NotMine) {
        return;
    }
    // Both lengths follow from the height or the curve, and a change of those marks these two
    // atoms in placeAt, updateForNewCurve and updatePlacement. The volume depends on the shape as
    // well and so on the whole element.
    if (paramId == ParamId::instanceLength || paramId == ParamId::cutLength) {
        atoms.insert(atoms.end(), {{AtomKind::origin, getId()}, {AtomKind::placement, getId()}});
    } else if (paramId == ParamId::volume) {
        atoms.push_back(Atom::element(getId()));
    } else {
        Element::getParameterValueAtoms(paramId, atoms);
    }
}

void FamilyInstance::getAtomsMappedToParameters(Map<ElementId, Arr<Atom>>& atoms) const {
    if (m_userData) {
        m_userData->getAtomsMappedToParameters(atoms);
    }
}

}  // namespace brelm
