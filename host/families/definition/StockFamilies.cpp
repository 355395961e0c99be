/*
 * Assembles family definitions from profiles, formulas and default parameter values. The member
 * families share `profileFamily`, which sets category, traits and solids, and then add their own
 * parameters; a truss or deck profile consists of curves instead of solids. Formulas find
 * parameters by name, so the names in a family's formulas and in its parameter list must agree: a
 * name without a value counts as 0.
 */
#include "families/definition/StockFamilies.h"

#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"

namespace brelm {

namespace {

// The trailing space belongs to the name, so that a material without a word here leaves no gap:
// "Rectangular Timber Beam", but "Rectangular Beam".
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

// Chooses the axis, traits and levels of detail from the kind and the material. Parameters are
// left to the caller, who must add one for each name that the profiles use.
FamilyDefinition profileFamily(MemberKind kind, AString name, Profile profile, Profile fineProfile,
                               StructuralMaterialType material) {
    const bool isColumn = kind == MemberKind::Column;
    const bool hasStick =
        material != StructuralMaterialType::Concrete && material != StructuralMaterialType::PrecastConcrete;
    // Framing with a stick leaves out its solid at coarse detail, where the stick stands for it. A
    // steel beam with a fine profile thus gets solids at medium and at fine; a steel column gets
    // one for coarse and medium and one for fine.
    const bool showsAtCoarse = isColumn || !hasStick;
    const Axis axis = isColumn ? Axis::Z : Axis::X;

    FamilyDefinition family{std::move(name), isColumn ? CategoryId::structuralColumns : CategoryId::structuralFraming};
    family.traits.materialType = material;
    family.traits.symbolicRepType = hasStick ? SymbolicRepType::FromProjectSettings : SymbolicRepType::FromFamily;
    family.traits.beamCutbackForColumn =
        isColumn ? BeamCutbackForColumn::FromBoundingBox : BeamCutbackForColumn::FromGeometry;
    Arr<FamilySolid>& solids = family.geometry.solids;
    // Start and end keep their defaults, 0 and the member length, so the solid follows the length
    // that the host gives.
    solids.push_back({.profile = std::move(profile), .axis = axis});
    if (fineProfile.empty()) {
        solids[0].levels = showsAtCoarse ? DetailLevels::All : DetailLevels::MediumAndFine;
    } else {
        // The two solids must not share a level, or both sections would be drawn over each other
        // there.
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

// Both profiles use the same four dimensions and differ only in the web fillet.
FamilyDefinition iShapedFamily(MemberKind kind) {
    const auto profile = [](const Formula& fillet) {
        return Profile{iShapeLoop(Formula::parameter("b"), Formula::parameter("h"), Formula::parameter("tf"),
                                  Formula::parameter("tw"), fillet)};
    };
    FamilyDefinition family =
        profileFamily(kind, "Wide Flange " + nameOfKind(kind), profile(0), profile(Formula::parameter("r")));
    // With "r" at 0 no corner is rounded, so the fine solid looks like the other until a type sets
    // a radius. The default web is 1.0 - 2 * 0.05 = 0.9 high between the flanges.
    family.parameters = {{"b", 0.5}, {"h", 1.0}, {"tf", 0.05}, {"tw", 0.03}, {"r", 0.0}};
    return family;
}

FamilyDefinition trussFamily(AString name, Arr<TrussFamilyLine> lines, double height) {
    FamilyDefinition family{std::move(name), CategoryId::trussTypes};
    const Formula length = Formula::parameter("Truss Length");
    const Formula rise = Formula::parameter("Truss Height");
    // The flag after the value is true for the two instance parameters and false for type
    // parameters.
    family.parameters = {{"Truss Length", 20.0, true, ParamId::trussLength},
                         {"Truss Height", height, true, ParamId::trussHeight},
                         {"Transformation", 0, false, ParamId::trussFamilyTransformation}};
    struct MemberParams {
        const char* member;
        ElementId framingType;
        ElementId startRelease;
        ElementId endRelease;
        ElementId angle;
        ElementId analyticalProjection;
    };
    // One row for each kind of member. The webs have no analytical projection, which the invalid
    // id marks.
    const MemberParams members[] = {
        {"Top Chord", ParamId::trussTopChordFramingType, ParamId::trussTopChordStartRelease,
         ParamId::trussTopChordEndRelease, ParamId::trussTopChordAngle, ParamId::trussTopChordAnalyticalProjection},
        {"Bottom Chord", ParamId::trussBottomChordFramingType, ParamId::trussBottomChordStartRelease,
         ParamId::trussBottomChordEndRelease, ParamId::trussBottomChordAngle,
         ParamId::trussBottomChordAnalyticalProjection},
        {"Vertical Web", ParamId::trussVerticalWebFramingType, ParamId::trussVerticalWebStartRelease,
         ParamId::trussVerticalWebEndRelease, ParamId::trussVerticalWebAngle, kInvalidId},
        {"Diagonal Web", ParamId::trussWebFramingType, ParamId::trussWebStartRelease, ParamId::trussWebEndRelease,
         ParamId::trussWebAngle, kInvalidId},
    };
    for (const MemberParams& member : members) {
        const AString prefix = member.member;
        family.parameters.push_back({prefix + " Framing Type", kInvalidId, false, member.framingType});
        family.parameters.push_back({prefix + " Start Release", 0, false, member.startRelease});
        family.parameters.push_back({prefix + " End Release", 0, false, member.endRelease});
        family.parameters.push_back({prefix + " Angle", 0.0, false, member.angle});
        // Chords get five parameters and webs four, so with the three above a truss family has 3 +
        // 2 * 5 + 2 * 4 = 21.
        if (member.analyticalProjection.isValid()) {
            family.parameters.push_back(
                {prefix + " Analytical Projection", kInvalidId, false, member.analyticalProjection});
        }
    }
    // Given outright, so that the planes follow the truss's length and height even where the lines
    // stop short of them. At length 20 and height 6 they lie at x = -10, 0 and 10 and at y = 0 and
    // 6.
    family.geometry.refFaces = {{RefFace::Left, length * -0.5},
                                {RefFace::CenterX, 0},
                                {RefFace::Right, length * 0.5},
                                {RefFace::Front, 0},
                                {RefFace::Back, rise}};
    for (TrussFamilyLine& line : lines) {
        family.geometry.curves.push_back(
            {.start = std::move(line.start), .end = std::move(line.end), .categoryId = line.categoryId});
    }
    return family;
}

// The formulas here must use the parameter names that `trussFamily` declares. At length 20 and
// height 6 the feet are at (-10, 0) and (10, 0) and the top at (0, 6).
FamilyDefinition postTrussFamily() {
    const Formula half = Formula::parameter("Truss Length") * 0.5;
    const Formula rise = Formula::parameter("Truss Height");
    const FormulaPoint leftFoot{-1 * half, 0};
    const FormulaPoint rightFoot{half, 0};
    const FormulaPoint top{0, rise};
    return trussFamily("Post Truss", {
                                         {CategoryId::trussBottomChordCurves, leftFoot, rightFoot},
                                         {CategoryId::trussTopChordCurves, {-1 * half, rise}, {half, rise}},
                                         {CategoryId::trussVerticalWebCurves, {0, 0}, top},
                                         {CategoryId::trussWebCurves, leftFoot, top},
                                         {CategoryId::trussWebCurves, top, rightFoot},
                                     });
}

// The points become constants, so the profile has no parameters. The chain is left open: four
// points give three lines, and fewer than two give none. Any z is dropped.
FamilyDefinition deckProfileFamily(AString name, const Arr<XYZ>& points) {
    FamilyDefinition family{std::move(name), CategoryId::profiles};
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto at = [](const XYZ& point) { return FormulaPoint{point.x, point.y, 0}; };
        family.geometry.curves.push_back({.start = at(points[i - 1]), .end = at(points[i])});
    }
    return family;
}

FamilyDefinition rectangularFootingFamily() {
    FamilyDefinition family{"Rectangular Footing", CategoryId::structuralFoundations};
    family.traits.materialType = StructuralMaterialType::Concrete;
    family.parameters = {{"Width", 4.0, false, ParamId::foundationTypeWidth},
                         {"Length", 4.0, false, ParamId::foundationTypeLength},
                         {"Thickness", 1.0}};
    // The end must be given as 0, since a solid otherwise ends at the member length. With the
    // default thickness the pad runs from z = -1 to 0. Along Z the profile's u is x and its v is
    // y, which puts "Width" along x.
    family.geometry.solids.push_back(
        {.profile = {rectangleLoop(Formula::parameter("Width"), Formula::parameter("Length"))},
         .axis = Axis::Z,
         .start = -Formula::parameter("Thickness"),
         .end = 0});
    return family;
}

}  // namespace brelm
