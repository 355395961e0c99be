#include "families/definition/StockFamilies.h"

#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"

namespace brelm {

namespace {

AString nameOfMaterial(StructuralMaterialType material) {
    switch (material) {
        case StructuralMaterialType::Steel: return "Steel ";
        case StructuralMaterialType::Concrete: return "Concrete ";
        case StructuralMaterialType::Wood: return "Timber ";
        case StructuralMaterialType::PrecastConcrete: return "Precast ";
        case StructuralMaterialType::Other: return "Generic ";
        default: return "";
    }
}

AString nameOfKind(MemberKind kind) {
    return kind == MemberKind::Column ? "Column" : "Beam";
}

}  // namespace

FamilyDefinition profileFamily(MemberKind kind, AString name, Profile profile, Profile fineProfile,
                               StructuralMaterialType material) {
    const bool isColumn = kind == MemberKind::Column;
    const bool hasStick =
        material != StructuralMaterialType::Concrete && material != StructuralMaterialType::PrecastConcrete;
    const bool showsAtCoarse = isColumn || !hasStick;
    const Axis axis = isColumn ? Axis::Z : Axis::X;

    FamilyDefinition family{std::move(name), isColumn ? CategoryId::structuralColumns : CategoryId::structuralFraming};
    family.traits.materialType = material;
    family.traits.symbolicRepType = hasStick ? SymbolicRepType::FromProjectSettings : SymbolicRepType::FromFamily;
    family.traits.beamCutbackForColumn =
        isColumn ? BeamCutbackForColumn::FromBoundingBox : BeamCutbackForColumn::FromGeometry;
    Arr<FamilySolid>& solids = family.geometry.solids;
    solids.push_back({.profile = std::move(profile), .axis = axis});
    if (fineProfile.empty()) {
        solids[0].levels = showsAtCoarse ? DetailLevels::All : DetailLevels::MediumAndFine;
    } else {
        solids[0].levels = showsAtCoarse ? DetailLevels::CoarseAndMedium : DetailLevels::Medium;
        solids.push_back({.profile = std::move(fineProfile), .axis = axis, .levels = DetailLevels::Fine});
    }
    return family;
}

FamilyDefinition rectangularFamily(MemberKind kind, StructuralMaterialType material) {
    const Profile profile{rectangleLoop(Formula::parameter("b"), Formula::parameter("h"))};
    FamilyDefinition family =
        profileFamily(kind, "Rectangular " + nameOfMaterial(material) + nameOfKind(kind), profile, {}, material);
    family.parameters = {{"b", 1.0}, {"h", 1.0}};
    return family;
}

FamilyDefinition iShapedFamily(MemberKind kind) {
    const auto profile = [](const Formula& fillet) {
        return Profile{iShapeLoop(Formula::parameter("b"), Formula::parameter("h"), Formula::parameter("tf"),
                                  Formula::parameter("tw"), fillet)};
    };
    FamilyDefinition family =
        profileFamily(kind, "Wide Flange " + nameOfKind(kind), profile(0), profile(Formula::parameter("r")));
    family.parameters = {{"b", 0.5}, {"h", 1.0}, {"tf", 0.05}, {"tw", 0.03}, {"r", 0.0}};
    return family;
}

FamilyDefinition rectangularFootingFamily() {
    FamilyDefinition family{"Rectangular Footing", CategoryId::structuralFoundations};
    family.traits.materialType = StructuralMaterialType::Concrete;
    family.parameters = {{"Width", 4.0, false, ParamId::foundationTypeWidth},
                         {"Length", 4.0, false, ParamId::foundationTypeLength},
                         {"Thickness", 1.0}};
    family.geometry.solids.push_back(
        {.profile = {rectangleLoop(Formula::parameter("Width"), Formula::parameter("Length"))},
         .axis = Axis::Z,
         .start = -Formula::parameter("Thickness"),
         .end = 0});
    return family;
}

}  // namespace brelm
