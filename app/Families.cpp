/*
 * Adds families and their types, and edits a family's category, traits and geometry. The shape
 * commands check their sizes, choose a family definition and hand over named values; the family is
 * looked up in the project and created only when it is not there yet. Rectangular members and
 * footings also reuse a type of the same name, so asking twice for one size gives one type.
 */
#include "app/Families.h"

#include "database/records/SymbolIdMgr.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"

namespace trabeon {

namespace {

// Name and category must both match, so a column family and a beam family may share a name and
// still be told apart. The first match wins, and null means there is none.
const Family* findFamily(const Project& project, const FamilyDefinition& definition) {
    for (const Family* family : project.document().getAll<Family>()) {
        if (family->getName() == definition.name && family->getFamilyCategoryId() == definition.categoryId) {
            return family;
        }
    }
    return nullptr;
}

void requirePositiveSizes(std::initializer_list<double> sizes) {
    // Zero, negative, infinite and NaN sizes all fail, as a comparison with NaN is false.
    if (!std::ranges::all_of(sizes, [](double size) { return size > 0 && std::isfinite(size); })) {
        throw ArgumentException("size", "Every size must be above 0.");
    }
}

ElementId findOrAddType(Project& project, const FamilyDefinition& definition, const AString& name,
                        const TypeValues& values) {
    // A type found by name is answered as it stands and `values` is not used. The callers build
    // the name from the sizes, which is what ties the two together.
    if (const Family* family = findFamily(project, definition)) {
        for (const ElementId typeId : family->getTypeIds()) {
            if (project.get(typeId).getName() == name) {
                return typeId;
            }
        }
    }
    return addType(project, definition, name, values);
}

}  // namespace

ElementId addFamily(Project& project, FamilyDefinition definition) {
    return project.edit("Add family",
                        [&] { return Family::create(project.document(), std::move(definition)).getId(); });
}

ElementId addType(Project& project, ElementId familyId, const AString& name, const TypeValues& values) {
    return project.edit("Add type",
                        [&] { return FamilySymbol::create(project.get<Family>(familyId), name, values).getId(); });
}

ElementId addType(Project& project, const FamilyDefinition& family, const AString& name, const TypeValues& values) {
    // The outer edit encloses those that `addFamily` and the other `addType` open, so a new family
    // and its first type belong to one command.
    return project.edit("Add type", [&] {
        // For a family already in the project only the name and category of the definition matter;
        // the rest of it is not applied.
        const Family* existing = findFamily(project, family);
        return addType(project, existing ? existing->getId() : addFamily(project, family), name, values);
    });
}

ElementId addIShapedType(Project& project, MemberKind kind, const AString& name, const IShape& shape) {
    // The differences keep the section possible: the flange must be wider than the web, and some
    // web must be left between the flanges. A height of 1 with flanges of 0.5 leaves 1 - 2 * 0.5 =
    // 0 and is refused.
    requirePositiveSizes({shape.flangeThickness, shape.webThickness, shape.width - shape.webThickness,
                          shape.height - 2 * shape.flangeThickness});
    return addType(project, iShapedFamily(kind), name,
                   {{"b", shape.width},
                    {"h", shape.height},
                    {"tf", shape.flangeThickness},
                    {"tw", shape.webThickness},
                    {"r", shape.webFillet}});
}

ElementId addRectangularType(Project& project, MemberKind kind, double width, double height,
                             StructuralMaterialType material) {
    requirePositiveSizes({width, height});
    // The name comes from the sizes, so 1 by 1.5 is called "1 x 1.5". A later call with these
    // sizes, kind and material finds that type again.
    return findOrAddType(project, rectangularFamily(kind, material), formatString("%g x %g", width, height),
                         {{"b", width}, {"h", height}});
}

ElementId addFootingType(Project& project, double width, double length, double thickness) {
    requirePositiveSizes({width, length, thickness});
    return findOrAddType(project, rectangularFootingFamily(), formatString("%g x %g x %g", width, length, thickness),
                         {{"Width", width}, {"Length", length}, {"Thickness", thickness}});
}

void setDefaultType(Project& project, ElementId typeId) {
    // The default is kept for each category, and the category is read from the type, so the two
    // cannot disagree.
    const ElementId categoryId = project.get(typeId).getCategoryId();
    project.edit("Set default type",
                 [&] { SymbolIdMgr::setDefaultFamilySymbolId(project.document(), categoryId, typeId); });
}

CoreId createSimilar(Project& project, ElementId id) {
    return project.edit("Create similar", [&] { return prepareCreateSimilar(project.document(), id); });
}

ElementId familyOf(const Project& project, ElementId id) {
    const auto* instance = project.document().get<FamilyInstance>(id);
    // Takes either an instance or a type: an instance is first traded for its type, and any other
    // id must itself be a type.
    return project.get<FamilySymbol>(instance ? instance->getTypeId() : id).getSymbolFamilyId();
}

ElementId familyParameter(const Project& project, ElementId id, const AString& name) {
    // The name is looked up among the default parameters of the family, so an instance, or any
    // type, of one family gives the same id.
    const ElementId paramId = project.get<Family>(familyOf(project, id)).getDefaultParams().lookup(name);
    if (!paramId.isValid()) {
        throw ArgumentException("name", "The family has no parameter \"" + name + "\".");
    }
    return paramId;
}

void setFamilyCategory(Project& project, ElementId familyId, ElementId categoryId) {
    // Only built-in categories are accepted, which rules out the invalid id as well.
    if (!categoryId.isBuiltIn()) {
        throw ArgumentException("categoryId", "A family needs a category.");
    }
    project.edit("Change category",
                 [&] { project.document().require<Family>(familyId).setFamilyCategoryId(categoryId); });
}

void setFamilyTraits(Project& project, ElementId familyId, const FamilyTraits& traits) {
    // `inPlace` is compared with what the family has now, so the caller must pass the present
    // value along with the traits to be changed.
    if (traits.inPlace != project.get<Family>(familyId).isInPlace()) {
        throw ArgumentException("traits", "A family cannot become, or cease to be, one that is modelled in place.");
    }
    project.edit("Edit family", [&] { project.document().require<Family>(familyId).setTraits(traits); });
}

void setFamilyGeometry(Project& project, ElementId familyId, FamilyGeometry geometry) {
    // The geometry is taken by value and moved into the family, so a caller that passes a
    // temporary pays for no copy.
    project.edit("Edit family", [&] { project.document().require<Family>(familyId).setGeometry(std::move(geometry)); });
}

}  // namespace trabeon
