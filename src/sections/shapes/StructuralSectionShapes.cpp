/*
 * Defines the constructors, field tables and thickness calculations of a family of structural
 * section shapes that store their geometry and hand analysis values to a common base,
 * StructuralSection. Two root shapes split the family: one keeps a width and a height, the other a
 * diameter. The analysis values reach the base either as fifteen doubles, packed into an object
 * once the base exists, or as a pointer passed up the constructor chain. Intermediate shapes add
 * fillets, wall thicknesses and slope angles, and several final shapes pass zero for dimensions
 * they do not take. Shapes with sloped flanges or webs derive a thickness at a position from a
 * stored thickness, its location and the angle.
 */
#include "sections/shapes/StructuralSectionShapes.h"

#include <cmath>

#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

// Packs the fifteen analysis values into one heap object and returns its owner. Every parameter is
// a double, so the compiler accepts two neighbours in the wrong order; a caller has to keep this
// sequence, in which the strong-axis value comes before the weak-axis value of the same pair. Both
// ways of building a section come through here: constructor_ keeps the owner in a local variable,
// while shapes derived from a General class call .get() on the returned temporary.
Owner<StructuralSectionAnalysisParams> analysisParamsOf(double principalAxesAngle, double sectionArea, double perimeter,
                                                        double nominalWeight, double momentOfInertiaStrongAxis,
                                                        double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                                        double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                                        double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                                        double torsionalModulus, double warpingConstant,
                                                        double shearAreaStrongAxis, double shearAreaWeakAxis) {
    // The argument order repeats the parameter list and has to match the constructor of
    // StructuralSectionAnalysisParams. The values go through as given, with no range check and no
    // unit conversion. The new object belongs to the returned owner, so it is destroyed with that
    // owner unless somebody takes it over.
    return std::make_unique<StructuralSectionAnalysisParams>(
        principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
        elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis, plasticModulusWeakAxis,
        torsionalMomentOfInertia, torsionalModulus, warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis);
}

/// The thickness of a sloped flange at a position across it, from the thickness given at `location`.
double getThicknessAtPosition(double thickness, double location, double angle, double position) {
    // Two cases skip the slope. An angle within 1e-9 of zero counts as a parallel flange and gives
    // back the stored thickness exactly; at that limit an offset of 100 would change the result by
    // just 1e-7. An angle whose cosine is almost zero, such as a quarter turn, would make the
    // tangent explode: in double arithmetic it is about 1.6e16 there. The angle is in radians, as
    // std::cos and std::tan expect.
    if (std::abs(angle) <= 1e-9 || std::abs(std::cos(angle)) <= 1e-9) {
        return thickness;
    }
    // Moves along a straight slope from the place where the thickness is known. With thickness 10
    // at location 40, angle 0.1 and position 30, the offset is -10, tan(0.1) is about 0.1003, and
    // the result is about 8.997. A position equal to the location returns the thickness itself. A
    // positive angle means the flange grows thicker as the position increases, so position and
    // location need the same origin and the same unit.
    return thickness + std::tan(angle) * (position - location);
}

}  // namespace

// Field table of the width and height root. Each entry pairs a name string with a pointer to
// member: the compiler checks the pointer, but not whether the string agrees with it, so a renamed
// member needs both edited. Being the initialiser of a static member, the list is in class scope
// and may name members whatever their access.
const PersistentClass<StructuralSectionRectangular, StructuralSection> StructuralSectionRectangular::kClass{
    "StructuralSectionRectangular",
    {
        field("m_nameKey", &StructuralSectionRectangular::m_nameKey),
        field("m_centroidHorizontal", &StructuralSectionRectangular::m_centroidHorizontal),
        field("m_centroidVertical", &StructuralSectionRectangular::m_centroidVertical),
        field("m_height", &StructuralSectionRectangular::m_height),
        field("m_width", &StructuralSectionRectangular::m_width),
    }};

// Builds the section from loose analysis values in three steps: the base starts with a null params
// pointer, the body stores the geometry, and constructor_ creates the params object and hands it
// on. A shape derived from this one assigns its own fields after all of that, so code reached from
// constructor_ must not read fields of a derived shape.
StructuralSectionRectangular::StructuralSectionRectangular(
    double width, double height, double centroidHorizontal, double centroidVertical, double principalAxesAngle,
    double sectionArea, double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
    double momentOfInertiaWeakAxis, double elasticModulusStrongAxis, double elasticModulusWeakAxis,
    double plasticModulusStrongAxis, double plasticModulusWeakAxis, double torsionalMomentOfInertia,
    double torsionalModulus, double warpingConstant, double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSection(nullptr) {
    // Geometry is stored before constructor_ is called, so anything reached from that call already
    // sees the final centroid, height and width.
    m_centroidHorizontal = centroidHorizontal;
    m_centroidVertical = centroidVertical;
    m_height = height;
    m_width = width;
    // The first four arguments are ignored by constructor_, which uses the fifteen from
    // principalAxesAngle onwards. Since this is still a constructor, a virtual call made from here
    // resolves to the version known to this class, not to an override in a derived shape.
    constructor_(width, height, centroidHorizontal, centroidVertical, principalAxesAngle, sectionArea, perimeter,
                 nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis, elasticModulusStrongAxis,
                 elasticModulusWeakAxis, plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia,
                 torsionalModulus, warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis);
}

// Takes analysis values the caller has already packed and passes the pointer straight to
// StructuralSection, so constructor_ does not run on this path. The pointer is neither tested nor
// dereferenced here. Several shapes below pass the address of a temporary that is gone as soon as
// this constructor chain returns, so the address must not be relied on after construction.
StructuralSectionRectangular::StructuralSectionRectangular(double width, double height, double centroidHorizontal,
                                                           double centroidVertical,
                                                           const StructuralSectionAnalysisParams* params)
    : StructuralSection(params) {
    m_centroidHorizontal = centroidHorizontal;
    m_centroidVertical = centroidVertical;
    m_height = height;
    m_width = width;
}

// Field table of the second root, which has a diameter in place of width and height. It repeats
// the name key and the two centroid entries because the two roots are siblings under
// StructuralSection and neither inherits from the other. A change to those shared entries
// therefore has to be made in both tables.
const PersistentClass<StructuralSectionRound, StructuralSection> StructuralSectionRound::kClass{
    "StructuralSectionRound",
    {
        field("m_nameKey", &StructuralSectionRound::m_nameKey),
        field("m_centroidHorizontal", &StructuralSectionRound::m_centroidHorizontal),
        field("m_centroidVertical", &StructuralSectionRound::m_centroidVertical),
        field("m_diameter", &StructuralSectionRound::m_diameter),
    }};

// Round counterpart of the rectangular constructor with loose values, using the same sequence:
// null params in the base, geometry into the fields, then constructor_. One diameter takes the
// place of width and height, so the centroid arguments start at the second position here and at
// the third there.
StructuralSectionRound::StructuralSectionRound(double diameter, double centroidHorizontal, double centroidVertical,
                                               double principalAxesAngle, double sectionArea, double perimeter,
                                               double nominalWeight, double momentOfInertiaStrongAxis,
                                               double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                               double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                               double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                               double torsionalModulus, double warpingConstant,
                                               double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSection(nullptr) {
    // These assignments come before constructor_ for the same reason as in the rectangular root:
    // that method does not store the geometry, it leaves its first three parameters unnamed.
    m_centroidHorizontal = centroidHorizontal;
    m_centroidVertical = centroidVertical;
    m_diameter = diameter;
    // Passes three geometric values followed by the fifteen analysis values, in the order of the
    // parameter list. The params object is created and handed over inside this call, so the
    // section has its analysis values by the time a derived constructor body starts.
    constructor_(diameter, centroidHorizontal, centroidVertical, principalAxesAngle, sectionArea, perimeter,
                 nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis, elasticModulusStrongAxis,
                 elasticModulusWeakAxis, plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia,
                 torsionalModulus, warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis);
}

// Passes the packed analysis values to the base and stores the geometry; no params object is
// created at this level. The shapes with a wall thickness and the solid bar below reach the root
// through this form, while the concrete round shape uses the other one.
StructuralSectionRound::StructuralSectionRound(double diameter, double centroidHorizontal, double centroidVertical,
                                               const StructuralSectionAnalysisParams* params)
    : StructuralSection(params) {
    m_centroidHorizontal = centroidHorizontal;
    m_centroidVertical = centroidVertical;
    m_diameter = diameter;
}

// The second template argument names the direct base, so width, height and centroid are not
// repeated here; they are listed in the table of the rectangular root. Base tables are defined
// above derived ones throughout. Objects initialised at run time within one translation unit are
// built in order of definition, so keep that order when adding a shape.
const PersistentClass<StructuralSectionHotRolled, StructuralSectionRectangular> StructuralSectionHotRolled::kClass{
    "StructuralSectionHotRolled",
    {
        field("m_flangeThickness", &StructuralSectionHotRolled::m_flangeThickness),
        field("m_flangeThicknessLocation", &StructuralSectionHotRolled::m_flangeThicknessLocation),
        field("m_webFillet", &StructuralSectionHotRolled::m_webFillet),
        field("m_webThickness", &StructuralSectionHotRolled::m_webThickness),
        field("m_webThicknessLocation", &StructuralSectionHotRolled::m_webThicknessLocation),
    }};

// Hands size, centroid and analysis values to the rectangular root, then keeps the flange and web
// dimensions. A thickness travels with a location: the place across the flange, or along the web,
// where that thickness holds. The pair matters for sloped shapes, where the thickness elsewhere is
// calculated from it; with a zero angle the location has no effect on those calculations.
StructuralSectionHotRolled::StructuralSectionHotRolled(
    double width, double height, double flangeThickness, double flangeThicknessLocation, double webThickness,
    double webThicknessLocation, double webFillet, double centroidHorizontal, double centroidVertical,
    double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
    double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
    double elasticModulusWeakAxis, double plasticModulusStrongAxis, double plasticModulusWeakAxis,
    double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
    double shearAreaWeakAxis)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, principalAxesAngle, sectionArea,
                                   perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
                                   elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis,
                                   plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus, warpingConstant,
                                   shearAreaStrongAxis, shearAreaWeakAxis) {
    // By the time these run, the root constructor has finished and the analysis values have been
    // handed over. They are plain copies of the arguments, so their order among themselves does
    // not matter.
    m_flangeThickness = flangeThickness;
    m_flangeThicknessLocation = flangeThicknessLocation;
    m_webFillet = webFillet;
    m_webThickness = webThickness;
    m_webThicknessLocation = webThicknessLocation;
}

// Same fields as the form with loose values, but the analysis values arrive packed and go on to
// the rectangular root untouched. The General shapes with flanges and a web call this one, some of
// them with a location of zero.
StructuralSectionHotRolled::StructuralSectionHotRolled(double width, double height, double flangeThickness,
                                                       double flangeThicknessLocation, double webThickness,
                                                       double webThicknessLocation, double webFillet,
                                                       double centroidHorizontal, double centroidVertical,
                                                       const StructuralSectionAnalysisParams* params)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, params) {
    m_flangeThickness = flangeThickness;
    m_flangeThicknessLocation = flangeThicknessLocation;
    m_webFillet = webFillet;
    m_webThickness = webThickness;
    m_webThicknessLocation = webThicknessLocation;
}

// Shapes bent from sheet of one thickness share these entries. The wall thickness is held twice,
// as a nominal and as a design value; both are supplied by the caller and neither is derived from
// the other here.
const PersistentClass<StructuralSectionColdFormed, StructuralSectionRectangular> StructuralSectionColdFormed::kClass{
    "StructuralSectionColdFormed",
    {
        field("m_innerFillet", &StructuralSectionColdFormed::m_innerFillet),
        field("m_wallDesignThickness", &StructuralSectionColdFormed::m_wallDesignThickness),
        field("m_wallNominalThickness", &StructuralSectionColdFormed::m_wallNominalThickness),
    }};

// Forwards the fifteen loose analysis values to the rectangular root, so the params object is
// built by constructor_ before the body below runs. The three sigma shapes use this form. The
// nominal thickness comes before the design thickness in the parameter list; two swapped values
// would compile without a warning sign in the types.
StructuralSectionColdFormed::StructuralSectionColdFormed(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, principalAxesAngle, sectionArea,
                                   perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
                                   elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis,
                                   plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus, warpingConstant,
                                   shearAreaStrongAxis, shearAreaWeakAxis) {
    // Stores the sheet dimensions as given. The body assigns in alphabetical order, which differs
    // from the parameter order, so match by name and not by position when editing.
    m_innerFillet = innerFillet;
    m_wallDesignThickness = wallDesignThickness;
    m_wallNominalThickness = wallNominalThickness;
}

// Form for callers that already hold a params object. It forwards the pointer and keeps the same
// three sheet dimensions, so both constructors leave the fields of this class in the same state
// for the same input.
StructuralSectionColdFormed::StructuralSectionColdFormed(double width, double height, double wallNominalThickness,
                                                         double wallDesignThickness, double innerFillet,
                                                         double centroidHorizontal, double centroidVertical,
                                                         const StructuralSectionAnalysisParams* params)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, params) {
    m_innerFillet = innerFillet;
    m_wallDesignThickness = wallDesignThickness;
    m_wallNominalThickness = wallNominalThickness;
}

// Adds one entry, the lip length, to those inherited from the cold-formed shape. The plain and the
// lipped C profile both build on this class and differ in the value they pass for it.
const PersistentClass<StructuralSectionGeneralC, StructuralSectionColdFormed> StructuralSectionGeneralC::kClass{
    "StructuralSectionGeneralC",
    {
        field("m_lipLength", &StructuralSectionGeneralC::m_lipLength),
    }};

// The lip length sits between the inner fillet and the centroid, so a caller without lips has to
// write an explicit zero in that place; leaving the argument out would not compile.
StructuralSectionGeneralC::StructuralSectionGeneralC(double width, double height, double wallNominalThickness,
                                                     double wallDesignThickness, double innerFillet, double lipLength,
                                                     double centroidHorizontal, double centroidVertical,
                                                     const StructuralSectionAnalysisParams* params)
    : StructuralSectionColdFormed(width, height, wallNominalThickness, wallDesignThickness, innerFillet,
                                  centroidHorizontal, centroidVertical, params) {
    // A value of zero is legitimate and comes from the C profile without lips. Code that reads
    // this field should therefore treat zero as no lip and not as unset.
    m_lipLength = lipLength;
}

// Sibling of StructuralSectionGeneralC and not derived from it: both hang directly under the
// cold-formed shape. That is why the lip length is listed again next to the fold length, and why
// code written for StructuralSectionGeneralC does not accept this shape.
const PersistentClass<StructuralSectionGeneralCEx, StructuralSectionColdFormed> StructuralSectionGeneralCEx::kClass{
    "StructuralSectionGeneralCEx",
    {
        field("m_foldLength", &StructuralSectionGeneralCEx::m_foldLength),
        field("m_lipLength", &StructuralSectionGeneralCEx::m_lipLength),
    }};

// Takes the lip length first and the fold length second, directly after the inner fillet. Both are
// doubles, so this order is a convention the caller has to keep by hand.
StructuralSectionGeneralCEx::StructuralSectionGeneralCEx(double width, double height, double wallNominalThickness,
                                                         double wallDesignThickness, double innerFillet,
                                                         double lipLength, double foldLength, double centroidHorizontal,
                                                         double centroidVertical,
                                                         const StructuralSectionAnalysisParams* params)
    : StructuralSectionColdFormed(width, height, wallNominalThickness, wallDesignThickness, innerFillet,
                                  centroidHorizontal, centroidVertical, params) {
    // The two assignments stand in the reverse of the parameter order; each field is filled from
    // the argument of the same name.
    m_foldLength = foldLength;
    m_lipLength = lipLength;
}

// The table lists no fields of its own, so everything recorded for this shape comes through the
// rectangular root. The class still has its own name and its own kClass, which keeps it distinct
// from its parent.
const PersistentClass<StructuralSectionGeneralF, StructuralSectionRectangular> StructuralSectionGeneralF::kClass{
    "StructuralSectionGeneralF", {}};

// Adds nothing to the rectangular root apart from the type. The parameterized rectangle and the
// rectangular bar use it as their common parent and give it a temporary params object.
StructuralSectionGeneralF::StructuralSectionGeneralF(double width, double height, double centroidHorizontal,
                                                     double centroidVertical,
                                                     const StructuralSectionAnalysisParams* params)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, params) {}

// Holds the same wall thicknesses and inner fillet as the cold-formed shape plus an outer fillet,
// but derives straight from the rectangular root. The entries are therefore listed in full, and a
// change to the cold-formed table does not carry over to this one.
const PersistentClass<StructuralSectionGeneralH, StructuralSectionRectangular> StructuralSectionGeneralH::kClass{
    "StructuralSectionGeneralH",
    {
        field("m_innerFillet", &StructuralSectionGeneralH::m_innerFillet),
        field("m_outerFillet", &StructuralSectionGeneralH::m_outerFillet),
        field("m_wallDesignThickness", &StructuralSectionGeneralH::m_wallDesignThickness),
        field("m_wallNominalThickness", &StructuralSectionGeneralH::m_wallNominalThickness),
    }};

// Expects the inner fillet before the outer fillet. Neither is calculated from the other or from
// the wall thickness, so the caller has to supply a consistent set.
StructuralSectionGeneralH::StructuralSectionGeneralH(double width, double height, double wallNominalThickness,
                                                     double wallDesignThickness, double innerFillet, double outerFillet,
                                                     double centroidHorizontal, double centroidVertical,
                                                     const StructuralSectionAnalysisParams* params)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, params) {
    // Four independent copies of the arguments. The wall thickness has a design and a nominal
    // field, and a reader has to choose between them, as this class does not prefer one.
    m_innerFillet = innerFillet;
    m_outerFillet = outerFillet;
    m_wallDesignThickness = wallDesignThickness;
    m_wallNominalThickness = wallNominalThickness;
}

// Adds the details of a flange that may slope: its fillet, the toe distances and the angle. The
// thickness and location belonging to that angle live in the hot-rolled parent, so the thickness
// methods of this class combine fields from both levels.
const PersistentClass<StructuralSectionGeneralI, StructuralSectionHotRolled> StructuralSectionGeneralI::kClass{
    "StructuralSectionGeneralI",
    {
        field("m_flangeFillet", &StructuralSectionGeneralI::m_flangeFillet),
        field("m_flangeToeOfFillet", &StructuralSectionGeneralI::m_flangeToeOfFillet),
        field("m_slopedFlangeAngle", &StructuralSectionGeneralI::m_slopedFlangeAngle),
        field("m_webToeOfFillet", &StructuralSectionGeneralI::m_webToeOfFillet),
    }};

// Takes no web thickness location and passes a literal zero for it to the hot-rolled parent. In
// the parent's argument order, that zero stands between the web thickness and the web fillet. This
// class has no web angle either, so nothing here derives a web thickness from that zero.
StructuralSectionGeneralI::StructuralSectionGeneralI(double width, double height, double flangeThickness,
                                                     double flangeThicknessLocation, double flangeFillet,
                                                     double flangeToeOfFillet, double slopedFlangeAngle,
                                                     double webThickness, double webFillet, double webToeOfFillet,
                                                     double centroidHorizontal, double centroidVertical,
                                                     const StructuralSectionAnalysisParams* params)
    : StructuralSectionHotRolled(width, height, flangeThickness, flangeThicknessLocation, webThickness, 0, webFillet,
                                 centroidHorizontal, centroidVertical, params) {
    // The values come from two kinds of caller: the parallel flange shape passes zero for flange
    // fillet and angle, the sloped one passes zero for the flange toe distance.
    m_flangeFillet = flangeFillet;
    m_flangeToeOfFillet = flangeToeOfFillet;
    // This angle, in radians, decides how the thickness methods behave. At zero they return the
    // stored flange thickness for any position; otherwise they start from the stored location and
    // follow the slope.
    m_slopedFlangeAngle = slopedFlangeAngle;
    m_webToeOfFillet = webToeOfFillet;
}

// Lists a lip length under the cold-formed parent, like StructuralSectionGeneralC does, but as a
// separate class. The two fields share a name and nothing else, so a change in one class leaves
// the other as it is.
const PersistentClass<StructuralSectionGeneralLA, StructuralSectionColdFormed> StructuralSectionGeneralLA::kClass{
    "StructuralSectionGeneralLA",
    {
        field("m_lipLength", &StructuralSectionGeneralLA::m_lipLength),
    }};

// Has the same parameter list as StructuralSectionGeneralC. Calls to the two constructors look
// alike, and only the class name tells which shape is meant.
StructuralSectionGeneralLA::StructuralSectionGeneralLA(double width, double height, double wallNominalThickness,
                                                       double wallDesignThickness, double innerFillet, double lipLength,
                                                       double centroidHorizontal, double centroidVertical,
                                                       const StructuralSectionAnalysisParams* params)
    : StructuralSectionColdFormed(width, height, wallNominalThickness, wallDesignThickness, innerFillet,
                                  centroidHorizontal, centroidVertical, params) {
    // The L profile without lips arrives here with zero, the lipped one with the caller's length.
    m_lipLength = lipLength;
}

// Adds a second flange dimension to the sheet dimensions. The inherited width cannot describe two
// flanges of different length, so the bottom one has a field of its own.
const PersistentClass<StructuralSectionGeneralLZ, StructuralSectionColdFormed> StructuralSectionGeneralLZ::kClass{
    "StructuralSectionGeneralLZ",
    {
        field("m_bottomFlangeLength", &StructuralSectionGeneralLZ::m_bottomFlangeLength),
        field("m_lipLength", &StructuralSectionGeneralLZ::m_lipLength),
    }};

// The bottom flange length precedes the lip length. Both follow the inner fillet, so a caller that
// gets the two the wrong way round still compiles and ends up with a long lip and a short flange.
StructuralSectionGeneralLZ::StructuralSectionGeneralLZ(double width, double height, double wallNominalThickness,
                                                       double wallDesignThickness, double innerFillet,
                                                       double bottomFlangeLength, double lipLength,
                                                       double centroidHorizontal, double centroidVertical,
                                                       const StructuralSectionAnalysisParams* params)
    : StructuralSectionColdFormed(width, height, wallNominalThickness, wallDesignThickness, innerFillet,
                                  centroidHorizontal, centroidVertical, params) {
    // The bottom flange length is stored as it comes and is not compared with the width. For equal
    // flanges the caller has to pass the length explicitly, as no default is filled in.
    m_bottomFlangeLength = bottomFlangeLength;
    m_lipLength = lipLength;
}

// Hollow round shapes add a wall thickness to the diameter, again as a design and a nominal value.
// The inner diameter has no field; it has to be worked out from the diameter and the chosen
// thickness.
const PersistentClass<StructuralSectionGeneralR, StructuralSectionRound> StructuralSectionGeneralR::kClass{
    "StructuralSectionGeneralR",
    {
        field("m_wallDesignThickness", &StructuralSectionGeneralR::m_wallDesignThickness),
        field("m_wallNominalThickness", &StructuralSectionGeneralR::m_wallNominalThickness),
    }};

// Here the two wall thicknesses come before the centroid. Both hollow round shapes below translate
// their own argument order into this one, so a change of order here has to be followed in both.
StructuralSectionGeneralR::StructuralSectionGeneralR(double diameter, double wallNominalThickness,
                                                     double wallDesignThickness, double centroidHorizontal,
                                                     double centroidVertical,
                                                     const StructuralSectionAnalysisParams* params)
    : StructuralSectionRound(diameter, centroidHorizontal, centroidVertical, params) {
    // Neither value is checked against the diameter stored by the root.
    m_wallDesignThickness = wallDesignThickness;
    m_wallNominalThickness = wallNominalThickness;
}

// Solid counterpart of StructuralSectionGeneralR: it has no table entries of its own, as the
// diameter in the round root describes the outline completely.
const PersistentClass<StructuralSectionGeneralS, StructuralSectionRound> StructuralSectionGeneralS::kClass{
    "StructuralSectionGeneralS", {}};

// Exists for its type. Diameter, centroid and params go to the round root unchanged, and the body
// has nothing left to store.
StructuralSectionGeneralS::StructuralSectionGeneralS(double diameter, double centroidHorizontal,
                                                     double centroidVertical,
                                                     const StructuralSectionAnalysisParams* params)
    : StructuralSectionRound(diameter, centroidHorizontal, centroidVertical, params) {}

const PersistentClass<StructuralSectionGeneralT, StructuralSectionHotRolled> StructuralSectionGeneralT::kClass{
    "StructuralSectionGeneralT",
    {
        field("m_flangeFillet", &StructuralSectionGeneralT::m_flangeFillet),
        field("m_flangeToeOfFillet", &StructuralSectionGeneralT::m_flangeToeOfFillet),
        field("m_slopedFlangeAngle", &StructuralSectionGeneralT::m_slopedFlangeAngle),
        field("m_slopedWebAngle", &StructuralSectionGeneralT::m_slopedWebAngle),
        field("m_topWebFillet", &StructuralSectionGeneralT::m_topWebFillet),
        field("m_webToeOfFillet", &StructuralSectionGeneralT::m_webToeOfFillet),
    }};

// With sixteen parameters this is the longest parameter list that works on packed analysis values.
// The order runs through the flange (thickness, location, fillet, toe, angle) and then the web
// (thickness, location, fillet, top fillet, toe, angle). Callers write several literal zeros into
// it, so count positions carefully when adding or removing a parameter.
StructuralSectionGeneralT::StructuralSectionGeneralT(double width, double height, double flangeThickness,
                                                     double flangeThicknessLocation, double flangeFillet,
                                                     double flangeToeOfFillet, double slopedFlangeAngle,
                                                     double webThickness, double webThicknessLocation, double webFillet,
                                                     double topWebFillet, double webToeOfFillet, double slopedWebAngle,
                                                     double centroidHorizontal, double centroidVertical,
                                                     const StructuralSectionAnalysisParams* params)
    : StructuralSectionHotRolled(width, height, flangeThickness, flangeThicknessLocation, webThickness,
                                 webThicknessLocation, webFillet, centroidHorizontal, centroidVertical, params) {
    // Thickness and location of flange and web are already stored in the hot-rolled parent; what
    // remains here are the fillets, the toe distances and the angles.
    m_flangeFillet = flangeFillet;
    m_flangeToeOfFillet = flangeToeOfFillet;
    m_slopedFlangeAngle = slopedFlangeAngle;
    m_slopedWebAngle = slopedWebAngle;
    m_topWebFillet = topWebFillet;
    m_webToeOfFillet = webToeOfFillet;
}

const PersistentClass<StructuralSectionGeneralU, StructuralSectionHotRolled> StructuralSectionGeneralU::kClass{
    "StructuralSectionGeneralU",
    {
        field("m_flangeFillet", &StructuralSectionGeneralU::m_flangeFillet),
        field("m_flangeToeOfFillet", &StructuralSectionGeneralU::m_flangeToeOfFillet),
        field("m_slopedFlangeAngle", &StructuralSectionGeneralU::m_slopedFlangeAngle),
        field("m_webToeOfFillet", &StructuralSectionGeneralU::m_webToeOfFillet),
    }};

StructuralSectionGeneralU::StructuralSectionGeneralU(double width, double height, double flangeThickness,
                                                     double flangeThicknessLocation, double flangeFillet,
                                                     double flangeToeOfFillet, double slopedFlangeAngle,
                                                     double webThickness, double webFillet, double webToeOfFillet,
                                                     double centroidHorizontal, double centroidVertical,
                                                     const StructuralSectionAnalysisParams* params)
    : StructuralSectionHotRolled(width, height, flangeThickness, flangeThicknessLocation, webThickness, 0, webFillet,
                                 centroidHorizontal, centroidVertical, params) {
    // The parallel channel supplies the toe distance and zero for fillet and angle; the sloped
    // channel supplies fillet and angle and zero for the toe distance.
    m_flangeFillet = flangeFillet;
    m_flangeToeOfFillet = flangeToeOfFillet;
    m_slopedFlangeAngle = slopedFlangeAngle;
    m_webToeOfFillet = webToeOfFillet;
}

// Keeps two fillets and no angle. Without an angle there is no slope to follow, so this class
// defines no method for a thickness at another position.
const PersistentClass<StructuralSectionGeneralW, StructuralSectionHotRolled> StructuralSectionGeneralW::kClass{
    "StructuralSectionGeneralW",
    {
        field("m_flangeFillet", &StructuralSectionGeneralW::m_flangeFillet),
        field("m_topWebFillet", &StructuralSectionGeneralW::m_topWebFillet),
    }};

// Both locations are fixed at zero for the hot-rolled parent, as flange and web have one thickness
// along their whole length. Note the order of the fillets: web, flange, top of web. In the
// hot-rolled call the web fillet comes last of the plate dimensions.
StructuralSectionGeneralW::StructuralSectionGeneralW(double width, double height, double flangeThickness,
                                                     double webThickness, double webFillet, double flangeFillet,
                                                     double topWebFillet, double centroidHorizontal,
                                                     double centroidVertical,
                                                     const StructuralSectionAnalysisParams* params)
    : StructuralSectionHotRolled(width, height, flangeThickness, 0, webThickness, 0, webFillet, centroidHorizontal,
                                 centroidVertical, params) {
    m_flangeFillet = flangeFillet;
    m_topWebFillet = topWebFillet;
}

const PersistentClass<StructuralSectionCParallelFlange, StructuralSectionGeneralU>
    StructuralSectionCParallelFlange::kClass{
        "StructuralSectionCParallelFlange",
        {
            field("m_boltDiameter", &StructuralSectionCParallelFlange::m_boltDiameter),
            field("m_boltSpacing", &StructuralSectionCParallelFlange::m_boltSpacing),
            field("m_clearWebHeight", &StructuralSectionCParallelFlange::m_clearWebHeight),
        }};

// Calls the General parent with zeros for the flange thickness location, the flange fillet and the
// flange angle, in that order around the toe distance. The params object is a temporary: by the
// rules of C++ it lives until the whole base initialiser has finished and is destroyed before the
// body below runs. The raw pointer from .get() is therefore usable during the base constructor and
// no later.
StructuralSectionCParallelFlange::StructuralSectionCParallelFlange(
    double width, double height, double flangeThickness, double webThickness, double webFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double clearWebHeight, double flangeToeOfFillet,
    double webToeOfFillet, double boltSpacing, double boltDiameter)
    : StructuralSectionGeneralU(
          width, height, flangeThickness, 0, 0, flangeToeOfFillet, 0, webThickness, webFillet, webToeOfFillet,
          centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {
    // The bolt values and the clear web height arrive at the end of the parameter list, after the
    // shear areas. They play no part in building the params object.
    m_boltDiameter = boltDiameter;
    m_boltSpacing = boltSpacing;
    m_clearWebHeight = clearWebHeight;
}

// No entries of its own: the lip length slot is inherited from StructuralSectionGeneralC and holds
// zero for this profile.
const PersistentClass<StructuralSectionCProfile, StructuralSectionGeneralC> StructuralSectionCProfile::kClass{
    "StructuralSectionCProfile", {}};

// Passes zero as the lip length, right after the inner fillet, so the shared parent serves
// profiles with and without lips. Since the base call is the whole work, the params object is
// created, used and destroyed before the empty body is entered.
StructuralSectionCProfile::StructuralSectionCProfile(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSectionGeneralC(
          width, height, wallNominalThickness, wallDesignThickness, innerFillet, 0, centroidHorizontal,
          centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// Builds on StructuralSectionGeneralCEx, not on StructuralSectionGeneralC, since it needs the fold
// length as well. A test for the latter type does not match this profile.
const PersistentClass<StructuralSectionCProfileWithFold, StructuralSectionGeneralCEx>
    StructuralSectionCProfileWithFold::kClass{"StructuralSectionCProfileWithFold", {}};

// Lip and fold length come last in this parameter list but have to stand before the centroid in
// the parent's. Analysis values are always given in the order analysisParamsOf expects, so just
// the geometry is rearranged.
StructuralSectionCProfileWithFold::StructuralSectionCProfileWithFold(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double lipLength, double foldLength)
    : StructuralSectionGeneralCEx(
          width, height, wallNominalThickness, wallDesignThickness, innerFillet, lipLength, foldLength,
          centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// Shares its parent and its stored fields with the plain C profile. What separates the two is the
// type, the class name and a lip length that the caller chooses.
const PersistentClass<StructuralSectionCProfileWithLips, StructuralSectionGeneralC>
    StructuralSectionCProfileWithLips::kClass{"StructuralSectionCProfileWithLips", {}};

// The one difference from the plain C profile is the trailing lipLength, which takes the place of
// the literal zero in the parent call. A lip length of zero passed here gives the same field
// values as the plain profile.
StructuralSectionCProfileWithLips::StructuralSectionCProfileWithLips(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double lipLength)
    : StructuralSectionGeneralC(
          width, height, wallNominalThickness, wallDesignThickness, innerFillet, lipLength, centroidHorizontal,
          centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// Same three bolt and web entries as the parallel channel. The slope itself is not listed here;
// its angle is in the parent's table and the matching thickness and location are one level higher.
const PersistentClass<StructuralSectionCSlopedFlange, StructuralSectionGeneralU> StructuralSectionCSlopedFlange::kClass{
    "StructuralSectionCSlopedFlange",
    {
        field("m_boltDiameter", &StructuralSectionCSlopedFlange::m_boltDiameter),
        field("m_boltSpacing", &StructuralSectionCSlopedFlange::m_boltSpacing),
        field("m_clearWebHeight", &StructuralSectionCSlopedFlange::m_clearWebHeight),
    }};

// The zero in the parent call stands for the flange toe distance, which this shape does not take.
// The angle is the last parameter here but goes between that zero and the web thickness in the
// call. It is given in radians and decides, together with the thickness location, what the
// parent's flange thickness methods return.
StructuralSectionCSlopedFlange::StructuralSectionCSlopedFlange(
    double width, double height, double flangeThickness, double flangeThicknessLocation, double webThickness,
    double webFillet, double flangeFillet, double centroidHorizontal, double centroidVertical,
    double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
    double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
    double elasticModulusWeakAxis, double plasticModulusStrongAxis, double plasticModulusWeakAxis,
    double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
    double shearAreaWeakAxis, double clearWebHeight, double webToeOfFillet, double boltSpacing, double boltDiameter,
    double slopedFlangeAngle)
    : StructuralSectionGeneralU(
          width, height, flangeThickness, flangeThicknessLocation, flangeFillet, 0, slopedFlangeAngle, webThickness,
          webFillet, webToeOfFillet, centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {
    // These run after the temporary params object has been destroyed, so analysis values must be
    // read from the base and not through the pointer that was passed.
    m_boltDiameter = boltDiameter;
    m_boltSpacing = boltSpacing;
    m_clearWebHeight = clearWebHeight;
}

// Describes the arms of the cross by one length and one height. Having a single pair of values
// means that all arms share them; unequal arms cannot be expressed with these fields.
const PersistentClass<StructuralSectionConcreteCross, StructuralSectionRectangular>
    StructuralSectionConcreteCross::kClass{
        "StructuralSectionConcreteCross",
        {
            field("m_cantileverHeight", &StructuralSectionConcreteCross::m_cantileverHeight),
            field("m_cantileverLength", &StructuralSectionConcreteCross::m_cantileverLength),
        }};

// Uses the form with loose analysis values, as the concrete shapes do in general, so the params
// object is made by constructor_ in the rectangular root. The cantilever values are not needed for
// that and are stored afterwards.
StructuralSectionConcreteCross::StructuralSectionConcreteCross(
    double width, double height, double centroidHorizontal, double centroidVertical, double principalAxesAngle,
    double sectionArea, double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
    double momentOfInertiaWeakAxis, double elasticModulusStrongAxis, double elasticModulusWeakAxis,
    double plasticModulusStrongAxis, double plasticModulusWeakAxis, double torsionalMomentOfInertia,
    double torsionalModulus, double warpingConstant, double shearAreaStrongAxis, double shearAreaWeakAxis,
    double cantileverLength, double cantileverHeight)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, principalAxesAngle, sectionArea,
                                   perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
                                   elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis,
                                   plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus, warpingConstant,
                                   shearAreaStrongAxis, shearAreaWeakAxis) {
    // Length comes before height in the parameter list, the reverse of the width and height habit
    // of the root reading across; the assignments go by name.
    m_cantileverHeight = cantileverHeight;
    m_cantileverLength = cantileverLength;
}

// Has nothing to add to the rectangular root, because width and height describe a full rectangle.
// The separate class lets code tell a concrete section from a steel bar of the same outline.
const PersistentClass<StructuralSectionConcreteRectangle, StructuralSectionRectangular>
    StructuralSectionConcreteRectangle::kClass{"StructuralSectionConcreteRectangle", {}};

// Forwards its complete parameter list to the root in the same order. The body can stay empty
// since the root stores the geometry and has the params object handed over.
StructuralSectionConcreteRectangle::StructuralSectionConcreteRectangle(
    double width, double height, double centroidHorizontal, double centroidVertical, double principalAxesAngle,
    double sectionArea, double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
    double momentOfInertiaWeakAxis, double elasticModulusStrongAxis, double elasticModulusWeakAxis,
    double plasticModulusStrongAxis, double plasticModulusWeakAxis, double torsionalMomentOfInertia,
    double torsionalModulus, double warpingConstant, double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, principalAxesAngle, sectionArea,
                                   perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
                                   elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis,
                                   plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus, warpingConstant,
                                   shearAreaStrongAxis, shearAreaWeakAxis) {}

// Four entries describe two cut-outs, one at the top and one at the bottom. Width and height in
// the root still stand for the full outline, so the cuts have to be taken off when a net shape is
// needed.
const PersistentClass<StructuralSectionConcreteRectangleCut, StructuralSectionRectangular>
    StructuralSectionConcreteRectangleCut::kClass{
        "StructuralSectionConcreteRectangleCut",
        {
            field("m_bottomCutHeight", &StructuralSectionConcreteRectangleCut::m_bottomCutHeight),
            field("m_bottomCutWidth", &StructuralSectionConcreteRectangleCut::m_bottomCutWidth),
            field("m_topCutHeight", &StructuralSectionConcreteRectangleCut::m_topCutHeight),
            field("m_topCutWidth", &StructuralSectionConcreteRectangleCut::m_topCutWidth),
        }};

// The cuts are given as width, then height, first for the top and then for the bottom. Perimeter,
// area and the other analysis values are taken from the caller and are not corrected for the cuts
// here, so they have to describe the section with the cuts already removed.
StructuralSectionConcreteRectangleCut::StructuralSectionConcreteRectangleCut(
    double width, double height, double centroidHorizontal, double centroidVertical, double principalAxesAngle,
    double sectionArea, double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
    double momentOfInertiaWeakAxis, double elasticModulusStrongAxis, double elasticModulusWeakAxis,
    double plasticModulusStrongAxis, double plasticModulusWeakAxis, double torsionalMomentOfInertia,
    double torsionalModulus, double warpingConstant, double shearAreaStrongAxis, double shearAreaWeakAxis,
    double topCutWidth, double topCutHeight, double bottomCutWidth, double bottomCutHeight)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, principalAxesAngle, sectionArea,
                                   perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
                                   elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis,
                                   plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus, warpingConstant,
                                   shearAreaStrongAxis, shearAreaWeakAxis) {
    // A cut with zero width or height is stored like any other value; no case is singled out.
    m_bottomCutHeight = bottomCutHeight;
    m_bottomCutWidth = bottomCutWidth;
    m_topCutHeight = topCutHeight;
    m_topCutWidth = topCutWidth;
}

// Concrete counterpart of the round bar, but attached directly to the round root. The bar goes
// through StructuralSectionGeneralS, so the two have just the root in common.
const PersistentClass<StructuralSectionConcreteRound, StructuralSectionRound> StructuralSectionConcreteRound::kClass{
    "StructuralSectionConcreteRound", {}};

// The one round shape here that uses the root's form with loose analysis values. The root
// therefore creates the params object itself, and no temporary is involved.
StructuralSectionConcreteRound::StructuralSectionConcreteRound(
    double diameter, double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea,
    double perimeter, double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSectionRound(diameter, centroidHorizontal, centroidVertical, principalAxesAngle, sectionArea, perimeter,
                             nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
                             elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis,
                             plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus, warpingConstant,
                             shearAreaStrongAxis, shearAreaWeakAxis) {}

// Lists the same two cantilever entries as the concrete cross in a class of its own. Code that
// handles cantilevers in general has to deal with both types separately.
const PersistentClass<StructuralSectionConcreteT, StructuralSectionRectangular> StructuralSectionConcreteT::kClass{
    "StructuralSectionConcreteT",
    {
        field("m_cantileverHeight", &StructuralSectionConcreteT::m_cantileverHeight),
        field("m_cantileverLength", &StructuralSectionConcreteT::m_cantileverLength),
    }};

// Parameter list and base call equal those of the concrete cross, so the numbers alone do not
// reveal which of the two shapes is meant; the class chosen by the caller does.
StructuralSectionConcreteT::StructuralSectionConcreteT(
    double width, double height, double centroidHorizontal, double centroidVertical, double principalAxesAngle,
    double sectionArea, double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
    double momentOfInertiaWeakAxis, double elasticModulusStrongAxis, double elasticModulusWeakAxis,
    double plasticModulusStrongAxis, double plasticModulusWeakAxis, double torsionalMomentOfInertia,
    double torsionalModulus, double warpingConstant, double shearAreaStrongAxis, double shearAreaWeakAxis,
    double cantileverLength, double cantileverHeight)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, principalAxesAngle, sectionArea,
                                   perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
                                   elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis,
                                   plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus, warpingConstant,
                                   shearAreaStrongAxis, shearAreaWeakAxis) {
    // One length and one height are kept for the overhanging part of the tee, so both sides share
    // the same dimensions.
    m_cantileverHeight = cantileverHeight;
    m_cantileverLength = cantileverLength;
}

// Bolt data and clear web height are added at this level, while toe distances and flange data come
// from StructuralSectionGeneralI and its hot-rolled parent.
const PersistentClass<StructuralSectionIParallelFlange, StructuralSectionGeneralI>
    StructuralSectionIParallelFlange::kClass{
        "StructuralSectionIParallelFlange",
        {
            field("m_boltDiameter", &StructuralSectionIParallelFlange::m_boltDiameter),
            field("m_boltSpacing", &StructuralSectionIParallelFlange::m_boltSpacing),
            field("m_clearWebHeight", &StructuralSectionIParallelFlange::m_clearWebHeight),
        }};

// Zero is passed for the flange thickness location, the flange fillet and the flange angle. With
// the angle at zero, the inherited thickness methods return flangeThickness for the flange centre
// as well as for the quarter width, and the zero location drops out. For example, a flange of 15
// gives 15 in both.
StructuralSectionIParallelFlange::StructuralSectionIParallelFlange(
    double width, double height, double flangeThickness, double webThickness, double webFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double clearWebHeight, double flangeToeOfFillet,
    double webToeOfFillet, double boltSpacing, double boltDiameter)
    : StructuralSectionGeneralI(
          width, height, flangeThickness, 0, 0, flangeToeOfFillet, 0, webThickness, webFillet, webToeOfFillet,
          centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {
    // Independent of the General parent, which knows nothing of bolts. No bolt value is derived
    // from the flange width or checked against it.
    m_boltDiameter = boltDiameter;
    m_boltSpacing = boltSpacing;
    m_clearWebHeight = clearWebHeight;
}

// Differs from the parallel flange shape by the values handed to the shared parent, not by its
// entries. The fields listed here are separate members in both classes, even though their names
// agree.
const PersistentClass<StructuralSectionISlopedFlange, StructuralSectionGeneralI> StructuralSectionISlopedFlange::kClass{
    "StructuralSectionISlopedFlange",
    {
        field("m_boltDiameter", &StructuralSectionISlopedFlange::m_boltDiameter),
        field("m_boltSpacing", &StructuralSectionISlopedFlange::m_boltSpacing),
        field("m_clearWebHeight", &StructuralSectionISlopedFlange::m_clearWebHeight),
    }};

// Passes the flange location, fillet and angle through and writes a zero for the flange toe
// distance. Thickness, location and angle belong together: a location measured from another origin
// would shift the results of the inherited thickness methods without causing an error.
StructuralSectionISlopedFlange::StructuralSectionISlopedFlange(
    double width, double height, double flangeThickness, double flangeThicknessLocation, double webThickness,
    double webFillet, double flangeFillet, double centroidHorizontal, double centroidVertical,
    double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
    double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
    double elasticModulusWeakAxis, double plasticModulusStrongAxis, double plasticModulusWeakAxis,
    double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
    double shearAreaWeakAxis, double clearWebHeight, double webToeOfFillet, double boltSpacing, double boltDiameter,
    double slopedFlangeAngle)
    : StructuralSectionGeneralI(
          width, height, flangeThickness, flangeThicknessLocation, flangeFillet, 0, slopedFlangeAngle, webThickness,
          webFillet, webToeOfFillet, centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {
    m_boltDiameter = boltDiameter;
    m_boltSpacing = boltSpacing;
    m_clearWebHeight = clearWebHeight;
}

const PersistentClass<StructuralSectionISplitParallelFlange, StructuralSectionGeneralT>
    StructuralSectionISplitParallelFlange::kClass{
        "StructuralSectionISplitParallelFlange",
        {
            field("m_boltDiameter", &StructuralSectionISplitParallelFlange::m_boltDiameter),
            field("m_boltSpacing", &StructuralSectionISplitParallelFlange::m_boltSpacing),
            field("m_clearWebHeight", &StructuralSectionISplitParallelFlange::m_clearWebHeight),
        }};

// Six zeros go to the tee parent: flange location, flange fillet, flange angle, web location, top
// web fillet and web angle. As both angles are zero, all three thickness methods of the parent
// return the stored thickness. The height is the height of this section as the caller gives it; it
// is not halved here.
StructuralSectionISplitParallelFlange::StructuralSectionISplitParallelFlange(
    double width, double height, double flangeThickness, double webThickness, double webFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double clearWebHeight, double flangeToeOfFillet,
    double webToeOfFillet, double boltSpacing, double boltDiameter)
    : StructuralSectionGeneralT(
          width, height, flangeThickness, 0, 0, flangeToeOfFillet, 0, webThickness, 0, webFillet, 0, webToeOfFillet, 0,
          centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {
    // The clear web height is a value of its own and is not worked out from the height, the flange
    // thickness or the fillet.
    m_boltDiameter = boltDiameter;
    m_boltSpacing = boltSpacing;
    m_clearWebHeight = clearWebHeight;
}

const PersistentClass<StructuralSectionISplitSlopedFlange, StructuralSectionGeneralT>
    StructuralSectionISplitSlopedFlange::kClass{
        "StructuralSectionISplitSlopedFlange",
        {
            field("m_boltDiameter", &StructuralSectionISplitSlopedFlange::m_boltDiameter),
            field("m_boltSpacing", &StructuralSectionISplitSlopedFlange::m_boltSpacing),
            field("m_clearWebHeight", &StructuralSectionISplitSlopedFlange::m_clearWebHeight),
        }};

// Four zeros go to the tee parent: flange toe distance, web location, top web fillet and web
// angle. The flange slopes while the web does not, so the flange methods depend on the position
// and the web method returns webThickness as it is.
StructuralSectionISplitSlopedFlange::StructuralSectionISplitSlopedFlange(
    double width, double height, double flangeThickness, double flangeThicknessLocation, double webThickness,
    double webFillet, double flangeFillet, double centroidHorizontal, double centroidVertical,
    double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
    double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
    double elasticModulusWeakAxis, double plasticModulusStrongAxis, double plasticModulusWeakAxis,
    double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
    double shearAreaWeakAxis, double clearWebHeight, double webToeOfFillet, double boltSpacing, double boltDiameter,
    double slopedFlangeAngle)
    : StructuralSectionGeneralT(
          width, height, flangeThickness, flangeThicknessLocation, flangeFillet, 0, slopedFlangeAngle, webThickness, 0,
          webFillet, 0, webToeOfFillet, 0, centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {
    // The body fills just the three fields declared at this level; the slope angle was stored by
    // the tee parent during the base call.
    m_boltDiameter = boltDiameter;
    m_boltSpacing = boltSpacing;
    m_clearWebHeight = clearWebHeight;
}

// Lists flange and web plates separately, since top and bottom flange may differ. The hot-rolled
// parent has room for a single flange thickness, and this shape derives from the rectangular root
// instead.
const PersistentClass<StructuralSectionIWelded, StructuralSectionRectangular> StructuralSectionIWelded::kClass{
    "StructuralSectionIWelded",
    {
        field("m_bottomFlangeThickness", &StructuralSectionIWelded::m_bottomFlangeThickness),
        field("m_bottomFlangeWidth", &StructuralSectionIWelded::m_bottomFlangeWidth),
        field("m_topFlangeThickness", &StructuralSectionIWelded::m_topFlangeThickness),
        field("m_topFlangeWidth", &StructuralSectionIWelded::m_topFlangeWidth),
        field("m_webHeight", &StructuralSectionIWelded::m_webHeight),
        field("m_webThickness", &StructuralSectionIWelded::m_webThickness),
    }};

// Top flange comes before bottom flange, and each plate is given by thickness first and then by
// its width, or for the web its height. Overall width and height are separate arguments. They are
// not calculated from the plates; for plates of 10 and 12 and a web of 300, the caller has to pass
// the height of 322 itself.
StructuralSectionIWelded::StructuralSectionIWelded(
    double width, double height, double topFlangeThickness, double topFlangeWidth, double bottomFlangeThickness,
    double bottomFlangeWidth, double webThickness, double webHeight, double centroidHorizontal, double centroidVertical,
    double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
    double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
    double elasticModulusWeakAxis, double plasticModulusStrongAxis, double plasticModulusWeakAxis,
    double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
    double shearAreaWeakAxis)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, principalAxesAngle, sectionArea,
                                   perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
                                   elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis,
                                   plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus, warpingConstant,
                                   shearAreaStrongAxis, shearAreaWeakAxis) {
    // The plates are stored one by one with no comparison to the overall size, so a later change
    // to one dimension does not update the others.
    m_bottomFlangeThickness = bottomFlangeThickness;
    m_bottomFlangeWidth = bottomFlangeWidth;
    m_topFlangeThickness = topFlangeThickness;
    m_topFlangeWidth = topFlangeWidth;
    m_webHeight = webHeight;
    m_webThickness = webThickness;
}

// Derives directly from the hot-rolled shape and not from StructuralSectionGeneralI. It therefore
// lists the two toe distances itself, has no slope angle, and does not inherit the flange
// thickness methods. Four bolt entries cover an arrangement in one row and one in two rows.
const PersistentClass<StructuralSectionIWideFlange, StructuralSectionHotRolled> StructuralSectionIWideFlange::kClass{
    "StructuralSectionIWideFlange",
    {
        field("m_boltDiameter", &StructuralSectionIWideFlange::m_boltDiameter),
        field("m_boltSpacing", &StructuralSectionIWideFlange::m_boltSpacing),
        field("m_boltSpacingBetweenRows", &StructuralSectionIWideFlange::m_boltSpacingBetweenRows),
        field("m_boltSpacingTwoRows", &StructuralSectionIWideFlange::m_boltSpacingTwoRows),
        field("m_clearWebHeight", &StructuralSectionIWideFlange::m_clearWebHeight),
        field("m_flangeToeOfFillet", &StructuralSectionIWideFlange::m_flangeToeOfFillet),
        field("m_webToeOfFillet", &StructuralSectionIWideFlange::m_webToeOfFillet),
    }};

StructuralSectionIWideFlange::StructuralSectionIWideFlange(
    double width, double height, double flangeThickness, double webThickness, double webFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double clearWebHeight, double flangeToeOfFillet,
    double webToeOfFillet, double boltSpacing, double boltSpacingTwoRows, double boltSpacingBetweenRows,
    double boltDiameter)
    : StructuralSectionHotRolled(
          width, height, flangeThickness, 0, webThickness, 0, webFillet, centroidHorizontal, centroidVertical,
          principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
          elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis, plasticModulusWeakAxis,
          torsionalMomentOfInertia, torsionalModulus, warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis) {
    // Four separate bolt values are kept; none replaces another, and the choice between one and
    // two rows is left to the code that reads them.
    m_boltDiameter = boltDiameter;
    m_boltSpacing = boltSpacing;
    m_boltSpacingBetweenRows = boltSpacingBetweenRows;
    m_boltSpacingTwoRows = boltSpacingTwoRows;
    m_clearWebHeight = clearWebHeight;
    m_flangeToeOfFillet = flangeToeOfFillet;
    m_webToeOfFillet = webToeOfFillet;
}

// Bolt data is kept separately for the longer and the shorter leg, with two spacings on the longer
// one. Nothing here decides which leg is the longer, so a reader has to compare width and height.
const PersistentClass<StructuralSectionLAngle, StructuralSectionGeneralW> StructuralSectionLAngle::kClass{
    "StructuralSectionLAngle",
    {
        field("m_boltDiameterLongerFlange", &StructuralSectionLAngle::m_boltDiameterLongerFlange),
        field("m_boltDiameterShorterFlange", &StructuralSectionLAngle::m_boltDiameterShorterFlange),
        field("m_boltSpacing1LongerFlange", &StructuralSectionLAngle::m_boltSpacing1LongerFlange),
        field("m_boltSpacing2LongerFlange", &StructuralSectionLAngle::m_boltSpacing2LongerFlange),
        field("m_boltSpacingShorterFlange", &StructuralSectionLAngle::m_boltSpacingShorterFlange),
    }};

// The top web fillet is the last parameter of this constructor but the seventh argument of the
// parent call, right after the flange fillet. Both locations become zero one level up, in
// StructuralSectionGeneralW. As in the other shapes that use .get(), the params object exists
// until the parent constructor has finished.
StructuralSectionLAngle::StructuralSectionLAngle(
    double width, double height, double flangeThickness, double webThickness, double webFillet, double flangeFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double boltSpacing1LongerFlange,
    double boltSpacing2LongerFlange, double boltSpacingShorterFlange, double boltDiameterLongerFlange,
    double boltDiameterShorterFlange, double topWebFillet)
    : StructuralSectionGeneralW(
          width, height, flangeThickness, webThickness, webFillet, flangeFillet, topWebFillet, centroidHorizontal,
          centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {
    // The names speak of the longer and shorter flange, not of width and height, and the values
    // are assigned on the caller's word. Mixing up the two legs shows neither at compile time nor
    // here at run time.
    m_boltDiameterLongerFlange = boltDiameterLongerFlange;
    m_boltDiameterShorterFlange = boltDiameterShorterFlange;
    m_boltSpacing1LongerFlange = boltSpacing1LongerFlange;
    m_boltSpacing2LongerFlange = boltSpacing2LongerFlange;
    m_boltSpacingShorterFlange = boltSpacingShorterFlange;
}

// Leaves its table empty, since the lip length field comes from StructuralSectionGeneralLA and is
// held at zero for this profile.
const PersistentClass<StructuralSectionLProfile, StructuralSectionGeneralLA> StructuralSectionLProfile::kClass{
    "StructuralSectionLProfile", {}};

// Hands zero to the parent as the lip length. Apart from the parent class, the call is identical
// to that of the plain C profile, and width and height take the part of the two legs.
StructuralSectionLProfile::StructuralSectionLProfile(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSectionGeneralLA(
          width, height, wallNominalThickness, wallDesignThickness, innerFillet, 0, centroidHorizontal,
          centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// A sibling of the plain L profile and not derived from it. Code that accepts both has to work
// with StructuralSectionGeneralLA.
const PersistentClass<StructuralSectionLProfileWithLips, StructuralSectionGeneralLA>
    StructuralSectionLProfileWithLips::kClass{"StructuralSectionLProfileWithLips", {}};

// Moves lipLength from the end of its own list to the place after the inner fillet in the parent
// call. The analysis values stay in the order of analysisParamsOf.
StructuralSectionLProfileWithLips::StructuralSectionLProfileWithLips(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double lipLength)
    : StructuralSectionGeneralLA(
          width, height, wallNominalThickness, wallDesignThickness, innerFillet, lipLength, centroidHorizontal,
          centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// Pipe and round hollow section share the parent StructuralSectionGeneralR and the same stored
// fields, so the class is what keeps the two apart.
const PersistentClass<StructuralSectionPipeStandard, StructuralSectionGeneralR> StructuralSectionPipeStandard::kClass{
    "StructuralSectionPipeStandard", {}};

// The argument order is unusual: centroid and principal axes angle come before the two wall
// thicknesses, while the round hollow section below has the thicknesses right after the diameter.
// A call copied from one to the other compiles, as every argument is a double, but it would put a
// centroid value into a wall thickness. The parent call restores the common order.
StructuralSectionPipeStandard::StructuralSectionPipeStandard(
    double diameter, double centroidHorizontal, double centroidVertical, double principalAxesAngle,
    double wallNominalThickness, double wallDesignThickness, double sectionArea, double perimeter, double nominalWeight,
    double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
    double elasticModulusWeakAxis, double plasticModulusStrongAxis, double plasticModulusWeakAxis,
    double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
    double shearAreaWeakAxis)
    : StructuralSectionGeneralR(
          diameter, wallNominalThickness, wallDesignThickness, centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// Adds no entries, because walls and fillets are already listed in StructuralSectionGeneralH.
const PersistentClass<StructuralSectionRectangleHSS, StructuralSectionGeneralH> StructuralSectionRectangleHSS::kClass{
    "StructuralSectionRectangleHSS", {}};

// Passes the geometry on in its own order, so no value needs rearranging; the fifteen analysis
// values from principalAxesAngle onwards are packed into the temporary that the parent receives by
// pointer.
StructuralSectionRectangleHSS::StructuralSectionRectangleHSS(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double outerFillet, double centroidHorizontal, double centroidVertical, double principalAxesAngle,
    double sectionArea, double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
    double momentOfInertiaWeakAxis, double elasticModulusStrongAxis, double elasticModulusWeakAxis,
    double plasticModulusStrongAxis, double plasticModulusWeakAxis, double torsionalMomentOfInertia,
    double torsionalModulus, double warpingConstant, double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSectionGeneralH(
          width, height, wallNominalThickness, wallDesignThickness, innerFillet, outerFillet, centroidHorizontal,
          centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// Shares StructuralSectionGeneralF with the rectangular bar. Neither adds data, so a section of
// one kind cannot be told from the other by its field values.
const PersistentClass<StructuralSectionRectangleParameterized, StructuralSectionGeneralF>
    StructuralSectionRectangleParameterized::kClass{"StructuralSectionRectangleParameterized", {}};

// Has the same parameter list as the concrete rectangle but takes the packed route: the params
// object is created here and not in constructor_. The fifteen values are the same on either route.
StructuralSectionRectangleParameterized::StructuralSectionRectangleParameterized(
    double width, double height, double centroidHorizontal, double centroidVertical, double principalAxesAngle,
    double sectionArea, double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
    double momentOfInertiaWeakAxis, double elasticModulusStrongAxis, double elasticModulusWeakAxis,
    double plasticModulusStrongAxis, double plasticModulusWeakAxis, double torsionalMomentOfInertia,
    double torsionalModulus, double warpingConstant, double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSectionGeneralF(
          width, height, centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// Reaches the rectangular root through StructuralSectionGeneralF, whereas the concrete rectangle
// is attached to the root directly. A test for the root type matches both, a test for
// StructuralSectionGeneralF matches just the bar.
const PersistentClass<StructuralSectionRectangularBar, StructuralSectionGeneralF>
    StructuralSectionRectangularBar::kClass{"StructuralSectionRectangularBar", {}};

// The analysis values are taken as given and not calculated from the sides, although a solid
// rectangle would allow it. For a bar of 20 by 50, the caller has to supply the area of 1000
// itself.
StructuralSectionRectangularBar::StructuralSectionRectangularBar(
    double width, double height, double centroidHorizontal, double centroidVertical, double principalAxesAngle,
    double sectionArea, double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
    double momentOfInertiaWeakAxis, double elasticModulusStrongAxis, double elasticModulusWeakAxis,
    double plasticModulusStrongAxis, double plasticModulusWeakAxis, double torsionalMomentOfInertia,
    double torsionalModulus, double warpingConstant, double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSectionGeneralF(
          width, height, centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// Solid round steel shape; the diameter held by the round root is its single outline dimension.
const PersistentClass<StructuralSectionRoundBar, StructuralSectionGeneralS> StructuralSectionRoundBar::kClass{
    "StructuralSectionRoundBar", {}};

// Like the rectangular bar, it relies on the caller for all derived quantities. The diameter is
// not used to fill in the area or the perimeter.
StructuralSectionRoundBar::StructuralSectionRoundBar(
    double diameter, double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea,
    double perimeter, double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSectionGeneralS(
          diameter, centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// Uses the two wall thickness fields of StructuralSectionGeneralR and lists nothing further.
const PersistentClass<StructuralSectionRoundHSS, StructuralSectionGeneralR> StructuralSectionRoundHSS::kClass{
    "StructuralSectionRoundHSS", {}};

// Geometry comes in the order the parent expects, with the wall thicknesses directly after the
// diameter. The standard pipe above takes them after the principal axes angle instead, so its
// calls cannot serve as a pattern for this constructor.
StructuralSectionRoundHSS::StructuralSectionRoundHSS(
    double diameter, double wallNominalThickness, double wallDesignThickness, double centroidHorizontal,
    double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
    double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
    double elasticModulusWeakAxis, double plasticModulusStrongAxis, double plasticModulusWeakAxis,
    double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
    double shearAreaWeakAxis)
    : StructuralSectionGeneralR(
          diameter, wallNominalThickness, wallDesignThickness, centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// The three sigma shapes each derive directly from the cold-formed shape. The bend entries are
// therefore repeated in every one of them, and a new bend dimension would have to be added three
// times.
const PersistentClass<StructuralSectionSigmaProfile, StructuralSectionColdFormed> StructuralSectionSigmaProfile::kClass{
    "StructuralSectionSigmaProfile",
    {
        field("m_bendWidth", &StructuralSectionSigmaProfile::m_bendWidth),
        field("m_middleBendLength", &StructuralSectionSigmaProfile::m_middleBendLength),
        field("m_topBendLength", &StructuralSectionSigmaProfile::m_topBendLength),
    }};

// Uses the cold-formed form with loose analysis values, so the params object is made in the
// rectangular root. The three bend dimensions follow the shear areas in the order bend width,
// middle bend length, top bend length.
StructuralSectionSigmaProfile::StructuralSectionSigmaProfile(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double bendWidth, double middleBendLength,
    double topBendLength)
    : StructuralSectionColdFormed(
          width, height, wallNominalThickness, wallDesignThickness, innerFillet, centroidHorizontal, centroidVertical,
          principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
          elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis, plasticModulusWeakAxis,
          torsionalMomentOfInertia, torsionalModulus, warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis) {
    // There is a length for the middle and for the top bend but none for the bottom, so the lower
    // part of the web has to be derived or taken as equal to the top by whoever needs it.
    m_bendWidth = bendWidth;
    m_middleBendLength = middleBendLength;
    m_topBendLength = topBendLength;
}

// The largest of the three sigma tables: the bend dimensions plus a fold width and a lip length.
// The entry is called a fold width here, whereas StructuralSectionGeneralCEx has a fold length.
const PersistentClass<StructuralSectionSigmaProfileWithFold, StructuralSectionColdFormed>
    StructuralSectionSigmaProfileWithFold::kClass{
        "StructuralSectionSigmaProfileWithFold",
        {
            field("m_bendWidth", &StructuralSectionSigmaProfileWithFold::m_bendWidth),
            field("m_foldWidth", &StructuralSectionSigmaProfileWithFold::m_foldWidth),
            field("m_lipLength", &StructuralSectionSigmaProfileWithFold::m_lipLength),
            field("m_middleBendLength", &StructuralSectionSigmaProfileWithFold::m_middleBendLength),
            field("m_topBendLength", &StructuralSectionSigmaProfileWithFold::m_topBendLength),
        }};

// Fold width and lip length come before the bend dimensions. Compared with the plain sigma shape,
// the first additional argument is therefore the fold width and not the bend width, which matters
// when a call is converted from one shape to the other.
StructuralSectionSigmaProfileWithFold::StructuralSectionSigmaProfileWithFold(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double foldWidth, double lipLength, double bendWidth,
    double middleBendLength, double topBendLength)
    : StructuralSectionColdFormed(
          width, height, wallNominalThickness, wallDesignThickness, innerFillet, centroidHorizontal, centroidVertical,
          principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
          elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis, plasticModulusWeakAxis,
          torsionalMomentOfInertia, torsionalModulus, warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis) {
    // All five values are stored separately; whether they fit into the overall width and height is
    // not tested.
    m_bendWidth = bendWidth;
    m_foldWidth = foldWidth;
    m_lipLength = lipLength;
    m_middleBendLength = middleBendLength;
    m_topBendLength = topBendLength;
}

// Stands between the other two sigma tables: it has the lip length but no fold width. It is
// related to them through the cold-formed parent alone.
const PersistentClass<StructuralSectionSigmaProfileWithLips, StructuralSectionColdFormed>
    StructuralSectionSigmaProfileWithLips::kClass{
        "StructuralSectionSigmaProfileWithLips",
        {
            field("m_bendWidth", &StructuralSectionSigmaProfileWithLips::m_bendWidth),
            field("m_lipLength", &StructuralSectionSigmaProfileWithLips::m_lipLength),
            field("m_middleBendLength", &StructuralSectionSigmaProfileWithLips::m_middleBendLength),
            field("m_topBendLength", &StructuralSectionSigmaProfileWithLips::m_topBendLength),
        }};

// The lip length leads the additional arguments, followed by the bend dimensions in the same order
// as in the other sigma shapes.
StructuralSectionSigmaProfileWithLips::StructuralSectionSigmaProfileWithLips(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double lipLength, double bendWidth, double middleBendLength,
    double topBendLength)
    : StructuralSectionColdFormed(
          width, height, wallNominalThickness, wallDesignThickness, innerFillet, centroidHorizontal, centroidVertical,
          principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
          elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis, plasticModulusWeakAxis,
          torsionalMomentOfInertia, torsionalModulus, warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis) {
    // Unlike the C, L and Z profiles, where plain and lipped versions share a parent with a lip
    // field, the lip length here belongs to the final class. The plain sigma shape has no such
    // field at all, not even a zero.
    m_bendWidth = bendWidth;
    m_lipLength = lipLength;
    m_middleBendLength = middleBendLength;
    m_topBendLength = topBendLength;
}

const PersistentClass<StructuralSectionStructuralTees, StructuralSectionGeneralT>
    StructuralSectionStructuralTees::kClass{
        "StructuralSectionStructuralTees",
        {
            field("m_boltDiameter", &StructuralSectionStructuralTees::m_boltDiameter),
            field("m_boltSpacing", &StructuralSectionStructuralTees::m_boltSpacing),
            field("m_boltSpacingWeb", &StructuralSectionStructuralTees::m_boltSpacingWeb),
        }};

// The one shape here that gives the tee parent a web location and a web angle of its own, so the
// web thickness at half height can differ from the stored value. The two zeros in the parent call
// are the toe distances of flange and web. Both angles and the top web fillet stand at the end of
// this list and have to be sorted into the middle of the parent's.
StructuralSectionStructuralTees::StructuralSectionStructuralTees(
    double width, double height, double flangeThickness, double flangeThicknessLocation, double webThickness,
    double webThicknessLocation, double webFillet, double flangeFillet, double centroidHorizontal,
    double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter, double nominalWeight,
    double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
    double elasticModulusWeakAxis, double plasticModulusStrongAxis, double plasticModulusWeakAxis,
    double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
    double shearAreaWeakAxis, double boltSpacing, double boltSpacingWeb, double boltDiameter, double slopedFlangeAngle,
    double slopedWebAngle, double topWebFillet)
    : StructuralSectionGeneralT(
          width, height, flangeThickness, flangeThicknessLocation, flangeFillet, 0, slopedFlangeAngle, webThickness,
          webThicknessLocation, webFillet, topWebFillet, 0, slopedWebAngle, centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {
    // The order of the parameters is spacing, web spacing, diameter; the fields are filled by
    // name.
    m_boltDiameter = boltDiameter;
    m_boltSpacing = boltSpacing;
    m_boltSpacingWeb = boltSpacingWeb;
}

// Takes the rectangular root as it is. The outline of a user-defined section is not stored by this
// class; width and height are the sole size values it passes on.
const PersistentClass<StructuralSectionUserDefined, StructuralSectionRectangular> StructuralSectionUserDefined::kClass{
    "StructuralSectionUserDefined", {}};

// As the true shape is not known from the fields, the analysis values supplied by the caller
// cannot be recalculated from them. They are forwarded to the root, which has them packed by
// constructor_.
StructuralSectionUserDefined::StructuralSectionUserDefined(
    double width, double height, double centroidHorizontal, double centroidVertical, double principalAxesAngle,
    double sectionArea, double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
    double momentOfInertiaWeakAxis, double elasticModulusStrongAxis, double elasticModulusWeakAxis,
    double plasticModulusStrongAxis, double plasticModulusWeakAxis, double torsionalMomentOfInertia,
    double torsionalModulus, double warpingConstant, double shearAreaStrongAxis, double shearAreaWeakAxis)
    : StructuralSectionRectangular(width, height, centroidHorizontal, centroidVertical, principalAxesAngle, sectionArea,
                                   perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
                                   elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis,
                                   plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus, warpingConstant,
                                   shearAreaStrongAxis, shearAreaWeakAxis) {}

// Plain Z profile: bottom flange and lip length are fields of StructuralSectionGeneralLZ, and the
// lip length is zero here.
const PersistentClass<StructuralSectionZProfile, StructuralSectionGeneralLZ> StructuralSectionZProfile::kClass{
    "StructuralSectionZProfile", {}};

// The zero in the parent call is the lip length and stands after the bottom flange length. Putting
// it one place earlier would compile and give a profile with a lip and no bottom flange.
StructuralSectionZProfile::StructuralSectionZProfile(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double bottomFlangeLength)
    : StructuralSectionGeneralLZ(
          width, height, wallNominalThickness, wallDesignThickness, innerFillet, bottomFlangeLength, 0,
          centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// Same parent and same fields as the plain Z profile, with a lip length that comes from the
// caller.
const PersistentClass<StructuralSectionZProfileWithLips, StructuralSectionGeneralLZ>
    StructuralSectionZProfileWithLips::kClass{"StructuralSectionZProfileWithLips", {}};

// Bottom flange length and lip length have the same relative order here and in the parent call, so
// both can be passed along as a pair after the inner fillet.
StructuralSectionZProfileWithLips::StructuralSectionZProfileWithLips(
    double width, double height, double wallNominalThickness, double wallDesignThickness, double innerFillet,
    double centroidHorizontal, double centroidVertical, double principalAxesAngle, double sectionArea, double perimeter,
    double nominalWeight, double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
    double elasticModulusStrongAxis, double elasticModulusWeakAxis, double plasticModulusStrongAxis,
    double plasticModulusWeakAxis, double torsionalMomentOfInertia, double torsionalModulus, double warpingConstant,
    double shearAreaStrongAxis, double shearAreaWeakAxis, double bottomFlangeLength, double lipLength)
    : StructuralSectionGeneralLZ(
          width, height, wallNominalThickness, wallDesignThickness, innerFillet, bottomFlangeLength, lipLength,
          centroidHorizontal, centroidVertical,
          analysisParamsOf(principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis,
                           momentOfInertiaWeakAxis, elasticModulusStrongAxis, elasticModulusWeakAxis,
                           plasticModulusStrongAxis, plasticModulusWeakAxis, torsionalMomentOfInertia, torsionalModulus,
                           warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis)
              .get()) {}

// Second half of the root constructor with loose values. The four unnamed parameters mirror that
// constructor's list; it has already stored them, so nothing is done with them here. Calling this
// method alone would replace neither size nor centroid, it deals with the analysis values and
// nothing else.
void StructuralSectionRectangular::constructor_(double /*width*/, double /*height*/, double /*centroidHorizontal*/,
                                                double /*centroidVertical*/, double principalAxesAngle,
                                                double sectionArea, double perimeter, double nominalWeight,
                                                double momentOfInertiaStrongAxis, double momentOfInertiaWeakAxis,
                                                double elasticModulusStrongAxis, double elasticModulusWeakAxis,
                                                double plasticModulusStrongAxis, double plasticModulusWeakAxis,
                                                double torsionalMomentOfInertia, double torsionalModulus,
                                                double warpingConstant, double shearAreaStrongAxis,
                                                double shearAreaWeakAxis) {
    // The local owner holds the new object until it is handed over, so an exception between the
    // two statements would still free it.
    Owner<StructuralSectionAnalysisParams> params = analysisParamsOf(
        principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
        elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis, plasticModulusWeakAxis,
        torsionalMomentOfInertia, torsionalModulus, warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis);
    // Passing the address of the owner, and not the raw pointer, lets the callee take the object
    // out of it. Whatever the owner still holds afterwards is destroyed when this method returns,
    // so params must not be used as if it were still filled.
    acquireAnalysisParams(&params);
}

// Same task for the round root, with three ignored geometric parameters in place of four. The two
// versions are separate methods of sibling classes, so a new analysis value has to be added to
// both, to analysisParamsOf and to the constructors that call them.
void StructuralSectionRound::constructor_(double /*diameter*/, double /*centroidHorizontal*/,
                                          double /*centroidVertical*/, double principalAxesAngle, double sectionArea,
                                          double perimeter, double nominalWeight, double momentOfInertiaStrongAxis,
                                          double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                          double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                          double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                          double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                          double shearAreaWeakAxis) {
    // The fifteen names are repeated in the order of the helper's parameter list. A swapped pair,
    // such as the strong and the weak axis, would not be noticed by the compiler.
    Owner<StructuralSectionAnalysisParams> params = analysisParamsOf(
        principalAxesAngle, sectionArea, perimeter, nominalWeight, momentOfInertiaStrongAxis, momentOfInertiaWeakAxis,
        elasticModulusStrongAxis, elasticModulusWeakAxis, plasticModulusStrongAxis, plasticModulusWeakAxis,
        torsionalMomentOfInertia, torsionalModulus, warpingConstant, shearAreaStrongAxis, shearAreaWeakAxis);
    // Hands the object over through the address of its owner, as in the rectangular version. It
    // runs while the round root is still being constructed, before the wall thicknesses of a
    // hollow shape are assigned.
    acquireAnalysisParams(&params);
}

// The flange centre of an I or a tee lies a quarter of the width beside the web from the flange's tip, that of a
// channel half of it.

double StructuralSectionGeneralI::getFlangeThicknessInFlangeCenter_() const {
    // The flange on one side of the web is (width - web) / 2 long, and its middle is half of that
    // from the tip. For a width of 200 and a web of 10 the position is 47.5. With a thickness of
    // 15 at location 50 and an angle of 0.1, the result is 15 - 2.5 * 0.1003, about 14.75.
    return getThicknessAtPosition(getFlangeThickness(), getFlangeThicknessLocation(), m_slopedFlangeAngle,
                                  (getWidth() - getWebThickness()) * 0.25);
}

// Uses a quarter of the full width, web included, and so lies slightly closer to the web than the
// flange centre.
double StructuralSectionGeneralI::getFlangeThicknessInQuarterWidth_() const {
    // For a width of 200 the position is 50, against 47.5 for the flange centre with a web of 10.
    // If the stored location is also 50, the offset is zero and the stored thickness comes back
    // whatever the angle.
    return getThicknessAtPosition(getFlangeThickness(), getFlangeThicknessLocation(), m_slopedFlangeAngle,
                                  getWidth() * 0.25);
}

// Public side of the method with the trailing underscore. The calculation runs inside publicEntry,
// whose result is returned; the arithmetic is thus kept in one place, and a change belongs in the
// underscore version.
double StructuralSectionGeneralI::getFlangeThicknessInFlangeCenter() const {
    return publicEntry([&] { return getFlangeThicknessInFlangeCenter_(); });
}

// Same wrapping as for the flange centre. The lambda captures this object by reference to its
// members, so it is meant to run during the call and not to be kept.
double StructuralSectionGeneralI::getFlangeThicknessInQuarterWidth() const {
    return publicEntry([&] { return getFlangeThicknessInQuarterWidth_(); });
}

double StructuralSectionGeneralT::getFlangeThicknessInFlangeCenter_() const {
    return getThicknessAtPosition(getFlangeThickness(), getFlangeThicknessLocation(), m_slopedFlangeAngle,
                                  (getWidth() - getWebThickness()) * 0.25);
}

// For the same width of 150 the position is 37.5, and the same flange gives 12 + 7.5 * 0.1409,
// about 13.06. The web thickness does not enter into this position.
double StructuralSectionGeneralT::getFlangeThicknessInQuarterWidth_() const {
    return getThicknessAtPosition(getFlangeThickness(), getFlangeThicknessLocation(), m_slopedFlangeAngle,
                                  getWidth() * 0.25);
}

// Both faces of a tee's web slope, so the change counts twice.
double StructuralSectionGeneralT::getWebThicknessInHeightCenter_() const {
    // This is the thickness at the stored web location, and it is the starting value for the slope
    // as well as the result when there is none.
    const double thickness = getWebThickness();
    // Same limits as for the flange: an angle of practically zero means parallel faces, and an
    // angle near a quarter turn has no usable tangent. The test is repeated here because the
    // helper for the flange applies the slope once, not twice.
    if (std::abs(m_slopedWebAngle) <= 1e-9 || std::abs(std::cos(m_slopedWebAngle)) <= 1e-9) {
        return thickness;
    }
    // Goes from the stored location to half the height. With a web of 10 at location 50, a height
    // of 200 and an angle of 0.02, the distance is 50 and the web grows by 2 * 0.0200 * 50, so the
    // result is about 12. A location equal to half the height leaves the thickness unchanged, and
    // one beyond it reverses the sign of the change.
    return thickness + 2 * std::tan(m_slopedWebAngle) * (getHeight() * 0.5 - getWebThicknessLocation());
}

double StructuralSectionGeneralT::getFlangeThicknessInFlangeCenter() const {
    return publicEntry([&] { return getFlangeThicknessInFlangeCenter_(); });
}

// Wraps the quarter width calculation; it takes no argument, as the position follows from the
// stored width.
double StructuralSectionGeneralT::getFlangeThicknessInQuarterWidth() const {
    return publicEntry([&] { return getFlangeThicknessInQuarterWidth_(); });
}

// The tee is the one shape with this method, since it is the one that stores a web angle.
double StructuralSectionGeneralT::getWebThicknessInHeightCenter() const {
    return publicEntry([&] { return getWebThicknessInHeightCenter_(); });
}

// A channel's flange lies on one side of the web and is (width - web) long, so its middle is half
// of that from the tip. With width 80 and web 8 the position is 36. A thickness of 11 at location
// 40 and an angle of 0.08 give 11 - 4 * 0.0802, about 10.68.
double StructuralSectionGeneralU::getFlangeThicknessInFlangeCenter_() const {
    return getThicknessAtPosition(getFlangeThickness(), getFlangeThicknessLocation(), m_slopedFlangeAngle,
                                  (getWidth() - getWebThickness()) * 0.5);
}

double StructuralSectionGeneralU::getFlangeThicknessInWidthCenter_() const {
    return getThicknessAtPosition(getFlangeThickness(), getFlangeThicknessLocation(), m_slopedFlangeAngle,
                                  getWidth() * 0.5);
}

// Public wrapper for the channel's flange centre. For a parallel channel the result equals the
// flange thickness, since that shape passes an angle of zero.
double StructuralSectionGeneralU::getFlangeThicknessInFlangeCenter() const {
    return publicEntry([&] { return getFlangeThicknessInFlangeCenter_(); });
}

// Named after the width centre and not the quarter width, which matches the different position
// used for channels; a caller handling several shapes has to choose the method that fits the type.
double StructuralSectionGeneralU::getFlangeThicknessInWidthCenter() const {
    return publicEntry([&] { return getFlangeThicknessInWidthCenter_(); });
}

}  // namespace trabeon
