/*
 * Defines the types that walls, floors and wall foundations share, in two branches. `LayeredType`
 * takes its thickness and structural material from a `CompoundStructure`, while
 * `WallFoundationType` stores a width, a thickness and a material directly. Both expose these as
 * parameters, pass on ids they don't know to their base, and write changes through `setField` with
 * the `content` atom. Both also let go of a deleted material instead of keeping a dead id.
 * Constructors report bad input by throwing, whereas parameter setters return `BadArguments` for a
 * size they can't use.
 */
#include "building/types/HostObjTypes.h"

#include <cmath>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/categories/MaterialElem.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "foundation/Exceptions.h"
#include "geometry/Tolerances.h"

namespace brelm {

const PersistentClass<HostObjType, ElementType> HostObjType::kClass{"HostObjType"};

const PersistentClass<LayeredType, HostObjType> LayeredType::kClass{"LayeredType",
                                                                    Version{1},
                                                                    {
                                                                        field("m_structure", &LayeredType::m_structure),
                                                                    }};

const PersistentClass<WallType, LayeredType> WallType::kClass{"WallType"};

const PersistentClass<FloorType, LayeredType> FloorType::kClass{"FloorType",
                                                                Version{1},
                                                                {
                                                                    field("m_kind", &FloorType::m_kind),
                                                                }};

const PersistentClass<WallFoundationType, HostObjType> WallFoundationType::kClass{
    "WallFoundationType",
    Version{1},
    {
        field("m_width", &WallFoundationType::m_width),
        field("m_thickness", &WallFoundationType::m_thickness),
        field("m_materialId", &WallFoundationType::m_materialId),
    }};

namespace {

// Infinity would pass the comparison alone, so finiteness is tested too. The lower bound is a
// tolerance, not zero, which means a tiny positive size is refused as well.
bool isUsableSize(double size) {
    return std::isfinite(size) && size >= kShortCurveTolerance;
}

// An invalid id means that no material is set, which is allowed. Only a valid id has to lead to a
// material.
void requireMaterialOrNone(const ADocument& doc, ElementId id) {
    if (id.isValid()) {
        doc.require<MaterialElem>(id);
    }
}

}  // namespace

HostObjType::HostObjType(ADocument& doc, const AString& name) : ElementType(doc) {
    if (name.empty()) {
        throw ArgumentException("name", "A type needs a name.");
    }
    setName(name);
}

void HostObjType::getAllAtoms(Arr<Atom>& atoms) const {
    ElementType::getAllAtoms(atoms);
    // Adds the atom that the setters in this code change, so that it is listed along with those of
    // the base.
    atoms.emplace_back(AtomKind::content, getId());
}

LayeredType::LayeredType(ADocument& doc, const AString& name, const CompoundStructure& structure)
    : HostObjType(doc, name) {
    // Goes through the setter so that a new type meets the same checks as a later change. The base
    // has been built by then, so `getDocument()` can be used.
    setCompoundStructure(structure);
}

void LayeredType::setCompoundStructure(const CompoundStructure& structure) {
    // A default-constructed structure has no layers and has passed no checks, so it is stopped
    // here.
    if (structure.getLayers().empty()) {
        throw ArgumentException("structure", "A type needs a layer.");
    }
    for (const CompoundStructureLayer& layer : structure.getLayers()) {
        requireMaterialOrNone(getDocument(), layer.materialId);
        // A deck may go without a profile, but one that is given must be an element type of the
        // profiles category.
        if (layer.deckProfileId.isValid() &&
            getDocument().require<ElementType>(layer.deckProfileId).getCategoryId() != CategoryId::profiles) {
            throw ArgumentException("structure", "The ribs of a deck take their shape from a profile.");
        }
    }
    // Reached only after every layer has passed, so a throw leaves the old structure untouched.
    setField(*this, m_structure, structure, AtomKind::content);
}

void LayeredType::listParams(Arr<ElementId>& ids) const {
    ids.insert(ids.end(), {ParamId::thickness, ParamId::structuralMaterial});
    HostObjType::listParams(ids);
}

ParameterValue LayeredType::getParameterValueImpl(ElementId paramId) const {
    if (paramId == ParamId::thickness) {
        return getWidth();
    }
    // The structural material isn't stored on the type but looked up in the layers, which is why
    // `isParameterModifiableImpl` refuses edits to it.
    return paramId == ParamId::structuralMaterial ? getStructuralMaterialId()
                                                  : HostObjType::getParameterValueImpl(paramId);
}

Err LayeredType::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId != ParamId::thickness) {
        return HostObjType::setParameterValueImpl(paramId, value);
    }
    // With several layers it is unclear which should take the change, so only a single one can be
    // resized. A type with one layer of 0.5 accepts 0.75, while one with layers of 0.1 and 0.4
    // returns `BadArguments`.
    if (m_structure.getNumLayers() != 1 || !isUsableSize(value.asDouble())) {
        return Err::BadArguments;
    }
    // The layer is copied first, so its function, material and deck data survive and only the
    // width differs.
    CompoundStructureLayer layer = m_structure.getLayers().front();
    layer.width = value.asDouble();
    setCompoundStructure(CompoundStructure({layer}));
    return Err::Ok;
}

bool LayeredType::isParameterModifiableImpl(ElementId paramId) const {
    if (paramId == ParamId::thickness) {
        // Must agree with the layer count test in `setParameterValueImpl`, or a value would be
        // offered for editing and then refused.
        return m_structure.getNumLayers() == 1;
    }
    return paramId != ParamId::structuralMaterial && HostObjType::isParameterModifiableImpl(paramId);
}

void LayeredType::addDeletionParents(DeletionParents& parents) const {
    HostObjType::addDeletionParents(parents);
    for (const CompoundStructureLayer& layer : m_structure.getLayers()) {
        // Unlike a foundation's wall, these are parents for copying only: a copy needs its
        // materials and profiles, but the type can outlive them, and `updateForDeletion` then
        // clears the ids.
        parents.addEssentialForCopy(layer.materialId);
        parents.addEssentialForCopy(layer.deckProfileId);
    }
}

void LayeredType::updateForDeletion(UpdateForDeletionArgs& args) {
    // Assigns the field directly, not through `setCompoundStructure`. Only ids are cleared, so the
    // number of layers and their widths don't change, and a type's thickness survives the loss of
    // a material.
    setField(*this, m_structure, m_structure.without(args.getDeletionTest()), AtomKind::content);
    HostObjType::updateForDeletion(args);
}

ElementId WallType::getCategoryId() const {
    return CategoryId::walls;
}

ElementId FloorType::getCategoryId() const {
    // The kind decides the category, so a foundation slab is listed with the wall foundations
    // although it is built of layers like a floor.
    return isFoundationSlab() ? CategoryId::structuralFoundations : CategoryId::floors;
}

WallFoundationType::WallFoundationType(ADocument& doc, const AString& name, double width, double thickness,
                                       ElementId materialId)
    : HostObjType(doc, name), m_width(width), m_thickness(thickness), m_materialId(materialId) {
    if (!isUsableSize(width) || !isUsableSize(thickness)) {
        // Blames the width unless it is usable, so if both sizes are bad the width is named. A
        // width of 2 with a thickness of 0 names `thickness`.
        throw ArgumentException(isUsableSize(width) ? "thickness" : "width", "The size must be positive.");
    }
    requireMaterialOrNone(doc, materialId);
}

ElementId WallFoundationType::getCategoryId() const {
    return CategoryId::structuralFoundations;
}

void WallFoundationType::listParams(Arr<ElementId>& ids) const {
    ids.insert(ids.end(), {ParamId::foundationTypeWidth, ParamId::thickness, ParamId::structuralMaterial});
    HostObjType::listParams(ids);
}

ParameterValue WallFoundationType::getParameterValueImpl(ElementId paramId) const {
    if (paramId == ParamId::foundationTypeWidth || paramId == ParamId::thickness) {
        // The outer test has already narrowed the id to two, so whatever isn't the thickness is
        // the width. Line up any new size parameter with both tests.
        return paramId == ParamId::thickness ? m_thickness : m_width;
    }
    return paramId == ParamId::structuralMaterial ? m_materialId : HostObjType::getParameterValueImpl(paramId);
}

Err WallFoundationType::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId == ParamId::structuralMaterial) {
        setField(*this, m_materialId, value.asElementId(), AtomKind::content);
        return Err::Ok;
    }
    if (paramId != ParamId::foundationTypeWidth && paramId != ParamId::thickness) {
        return HostObjType::setParameterValueImpl(paramId, value);
    }
    // Only the two sizes get this far. They are held to the same limit as in the constructor, and
    // a refused value leaves the stored one in place.
    if (!isUsableSize(value.asDouble())) {
        return Err::BadArguments;
    }
    // The conditional picks the member itself, not a copy of its value, so `setField` writes to
    // the chosen field.
    setField(*this, paramId == ParamId::thickness ? m_thickness : m_width, value.asDouble(), AtomKind::content);
    return Err::Ok;
}

void WallFoundationType::addDeletionParents(DeletionParents& parents) const {
    HostObjType::addDeletionParents(parents);
    parents.addEssentialForCopy(m_materialId);
}

void WallFoundationType::updateForDeletion(UpdateForDeletionArgs& args) {
    // The type keeps its sizes and goes on without a material, and `getStructuralMaterialId` then
    // returns the invalid id.
    if (args.isDeleted(m_materialId)) {
        setField(*this, m_materialId, kInvalidId, AtomKind::content);
    }
    HostObjType::updateForDeletion(args);
}

}  // namespace brelm
