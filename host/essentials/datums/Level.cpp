/*
 * Keeps levels at an absolute model z while showing and editing that height relative to a
 * reference height chosen by the level's type. Level::create adds the level and then a sketch
 * plane that refers to it. Height changes from parameters and from transform meet in setElevation,
 * which checks the number and touches the dependent atoms. The free functions at the end list the
 * model's levels in rising order and find the one nearest to a height.
 */
#include "essentials/datums/Level.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "essentials/datums/PlaneRef.h"
#include "essentials/datums/SketchPlane.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<LevelType, ElementType> LevelType::kClass{"LevelType"};

const PersistentClass<Level, DatumPlane> Level::kClass{"Level",
                                                       {
                                                           field("m_elevation", &Level::m_elevation),
                                                           field("m_typeId", &Level::m_typeId),
                                                           field("m_sketchPlaneId", &Level::m_sketchPlaneId),
                                                       }};

LevelType::LevelType(ADocument& doc, const AString& name) : ElementType(doc) {
    setName(name);
    // Stored as the enum's number and read back with asBool in getBaseElevationType, which works
    // only while Project is 0 and Shared is 1.
    addParam(ParamId::levelElevationBase, BaseElevationType::Project);
}

BaseElevationType LevelType::getBaseElevationType() const {
    return getParameterValue(ParamId::levelElevationBase).asBool() ? BaseElevationType::Shared
                                                                   : BaseElevationType::Project;
}

ElementId LevelType::getCategoryId() const {
    return CategoryId::levels;
}

Level& Level::create(ADocument& doc, const AString& name, double elevation) {
    auto made = std::make_unique<Level>(doc, name, elevation);
    // Must come before addElement, so that a level with a refused name never enters the document.
    made->requireFreeName();
    Level& level = doc.addElement(std::move(made));
    // The sketch plane refers to the level by id, so the level is added first and gets the plane's
    // id afterwards.
    const SketchPlane& plane = SketchPlane::create(doc, std::make_unique<DatumPlaneRef>(level.getId()));
    setField(level, level.m_sketchPlaneId, plane.getId());
    return level;
}

Level::Level(ADocument& doc, const AString& name, double elevation) : DatumPlane(doc, name) {
    // Goes through the setter for its finite check, which throws before the level can be added.
    setElevation(elevation);
    // In a document without level types m_typeId stays unset, and getReferenceHeight falls back to
    // the project base.
    if (const Arr<ElementId> typeIds = doc.getIdsOfClass(LevelType::kClass); !typeIds.empty()) {
        m_typeId = typeIds.front();
    }
}

void Level::setElevation(double elevation) {
    if (!std::isfinite(elevation)) {
        throw ArgumentException("elevation", "The elevation must be a finite number.");
    }
    // The plane and the extents follow from the elevation, so their atoms are touched along with
    // the parameter, and only when the setter reports a change.
    if (setParameterField(*this, m_elevation, elevation, ParamId::levelElevation)) {
        markAtomTouched(AtomKind::datumPlane);
        markAtomTouched(AtomKind::levelExtents);
    }
}

double Level::getReferenceHeight() const {
    const auto* type = getDocument().get<LevelType>(m_typeId);
    return getReferenceHeightForRelativeElevation(getDocument(),
                                                  type ? type->getBaseElevationType() : BaseElevationType::Project);
}

double Level::getRelativeElevation() const {
    // With an elevation of 110 and a reference height of 100 the level shows 10.
    // setParameterValueImpl adds the same reference height back, so entering 10 stores 110.
    return m_elevation - getReferenceHeight();
}

double Level::getReferenceHeightForRelativeElevation(const ADocument& doc, BaseElevationType type) {
    const GeoLocation* location = GeoLocation::get(doc);
    return location ? location->getReferenceHeight(type) : 0;
}

void Level::getRegenParents4RefHeight(const ADocument& doc, BaseElevationType type, Arr<Atom>& parents) {
    // Without a location the reference height is a constant 0, so there is nothing to depend on.
    if (GeoLocation::get(doc)) {
        parents.push_back(GeoLocation::getReferenceHeightAtom(doc, type));
    }
}

Owner<Surface> Level::getSurface() const {
    return getPlane()->copy();
}

std::optional<Plane> Level::getPlane() const {
    // The origin sits on the model's z axis and no envelope is set, so the plane does not follow
    // the extents of the model.
    return Plane::fromAxes({0, 0, m_elevation}, kXAxis, kYAxis);
}

ElementId Level::getCategoryId() const {
    return CategoryId::levels;
}

void Level::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::levelExtents, getId());
    atoms.push_back(Atom::parameter(getId(), ParamId::levelElevation));
    DatumPlane::getAllAtoms(atoms);
}

void Level::listParams(Arr<ElementId>& ids) const {
    ids.push_back(ParamId::levelElevation);
    DatumPlane::listParams(ids);
}

ParameterValue Level::getParameterValueImpl(ElementId paramId) const {
    return paramId == ParamId::levelElevation ? ParameterValue(getRelativeElevation())
                                              : DatumPlane::getParameterValueImpl(paramId);
}

Err Level::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId != ParamId::levelElevation) {
        return DatumPlane::setParameterValueImpl(paramId, value);
    }
    // Tested before asDouble, so a value of another kind is refused and the elevation stays as it
    // was.
    if (!value.isDouble()) {
        return Err::BadArguments;
    }
    setElevation(value.asDouble() + getReferenceHeight());
    return Err::Ok;
}

Err Level::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (!vecsAreParallel(trf.basis[2], kZAxis)) {
        return Err::BadArguments;
    }
    if (atoms) {
        atoms->push_back(getPlaneAtom());
    } else {
        // Only the z of the result is kept: moving a level at 10 by (3, 4, 5) puts it at 15, and a
        // turn about a vertical axis leaves it where it is.
        setElevation(trf.transformPoint({0, 0, m_elevation}).z);
    }
    return Err::Ok;
}

void Level::addDeletionParents(DeletionParents& parents) const {
    DatumPlane::addDeletionParents(parents);
    parents.addEssential(m_sketchPlaneId);
}

void Level::addCopyChildren(IdSet& children) const {
    DatumPlane::addCopyChildren(children);
    // The sketch plane goes along when the level is copied, as the level holds its id.
    children.insert(m_sketchPlaneId);
}

bool Level::isValidTypeImpl(const Element& type) const {
    return type.isKindOf(LevelType::kClass);
}

Err Level::changeTypeIdImpl(ElementId typeId) {
    // The elevation that it shows may now be told from the other reference height.
    setParameterField(*this, m_typeId, typeId, ParamId::levelElevation);
    return Err::Ok;
}

Arr<const Level*> findAllLevels(const ADocument& doc) {
    Arr<const Level*> levels = doc.getAll<Level>();
    // Dummies, unplaced levels and those that belong to a family are dropped, so
    // findBestMatchingLevel cannot return them either.
    std::erase_if(levels, [](const Level* level) {
        return level->isDummy() || level->isUnplaced() || level->getFamilyId().isValid();
    });
    std::ranges::stable_sort(levels, {}, &Level::getElevation);
    return levels;
}

std::optional<LevelAndOffset> findBestMatchingLevel(const ADocument& doc, double height) {
    std::optional<LevelAndOffset> best;
    for (const Level* level : findAllLevels(doc)) {
        const double offset = height - level->getElevation();
        // Levels come from the lowest up and a later one must be nearer by more than kEpsilon, so
        // the lower wins a tie. For levels at 0 and 10, height 5 gives the level at 0 with offset
        // 5, and height 6 gives the level at 10 with offset -4.
        if (!best || std::abs(offset) < std::abs(best->offset) - kEpsilon) {
            best = {level->getId(), offset};
        }
    }
    return best;
}

bool findBestMatchingLevel(const ADocument& doc, double height, ElementId& levelId, double& offset) {
    const std::optional<LevelAndOffset> best = findBestMatchingLevel(doc, height);
    if (!best) {
        return false;
    }
    levelId = best->levelId;
    offset = best->offset;
    return true;
}

}  // namespace brelm
