// The base of every structural section: a framing or column type's cross-section, which the structural module
// describes by one of its shape classes. The base keeps the fifteen section properties; the shape's dimensions are the
// module's.
#pragma once

#include <array>
#include <optional>

#include "foundation/PersistentClass.h"
#include "geometry/XYZ.h"

namespace brelm {

/// The catalogue shape that a family's types are measured by. -1 where a family takes no section, 0 where none is
/// chosen. 1, 3 and 4 are kept for shapes that no longer have a class.
enum class StructuralSectionShape : int {
    Invalid = -1,
    NotDefined = 0,
    Reserved1 = 1,
    RectangleParameterized = 2,
    Reserved3 = 3,
    Reserved4 = 4,
    PipeStandard = 5,
    IParallelFlange = 6,
    ISlopedFlange = 7,
    IWideFlange = 8,
    CParallelFlange = 9,
    CSlopedFlange = 10,
    LAngle = 11,
    RectangularBar = 12,
    RoundBar = 13,
    RectangleHSS = 14,
    RoundHSS = 15,
    IWelded = 16,
    ISplitParallelFlange = 17,
    ISplitSlopedFlange = 18,
    StructuralTees = 19,
    CProfile = 20,
    CProfileWithLips = 21,
    CProfileWithFold = 22,
    LProfile = 23,
    LProfileWithLips = 24,
    ZProfile = 25,
    ZProfileWithLips = 26,
    SigmaProfile = 27,
    SigmaProfileWithLips = 28,
    SigmaProfileWithFold = 29,
    UserDefined = 30,
    ConcreteRectangle = 31,
    ConcreteRectangleCut = 32,
    ConcreteT = 33,
    ConcreteCross = 34,
    ConcreteRound = 35,
};
inline constexpr int kLastStructuralSectionShape = 35;

/// The outline that a shape belongs to, whatever its catalogue.
enum class StructuralSectionGeneralShape : int {
    NotDefined = 0,
    GeneralI = 1,
    GeneralC = 2,
    GeneralU = 3,
    GeneralLA = 4,
    GeneralW = 5,
    GeneralT = 6,
    GeneralH = 7,
    GeneralS = 8,
    GeneralR = 9,
    GeneralF = 10,
    GeneralCEx = 11,
    GeneralLZ = 12,
};

/// The value's name, or null for a value that has none.
const char* getStructuralSectionShapeName(StructuralSectionShape shape);
/// What a user reads for the value; empty for one without a name.
AString getStructuralSectionShapeText(StructuralSectionShape shape);
const char* getStructuralSectionGeneralShapeName(StructuralSectionGeneralShape shape);

/// The fifteen properties of a section, in the order in which they are given.
class StructuralSectionAnalysisParams {
public:
    static const PersistentClass<StructuralSectionAnalysisParams> kClass;
    static constexpr int kCount = 15;

    StructuralSectionAnalysisParams() = default;
    StructuralSectionAnalysisParams(double principalAxesAngle, double sectionArea, double perimeter,
                                    double nominalWeight, double momentOfInertiaStrongAxis,
                                    double momentOfInertiaWeakAxis, double elasticModulusStrongAxis,
                                    double elasticModulusWeakAxis, double plasticModulusStrongAxis,
                                    double plasticModulusWeakAxis, double torsionalMomentOfInertia,
                                    double torsionalModulus, double warpingConstant, double shearAreaStrongAxis,
                                    double shearAreaWeakAxis);
    explicit StructuralSectionAnalysisParams(const std::array<double, kCount>& values) : m_values(values) {}

    const std::array<double, kCount>& values() const { return m_values; }
    bool operator==(const StructuralSectionAnalysisParams&) const = default;

private:
    std::array<double, kCount> m_values{};
};

class StructuralSection : public AObject {
public:
    static const PersistentClass<StructuralSection, AObject> kClass;

    ~StructuralSection() override;

    Owner<StructuralSection> copy() const { return copyImpl_(); }
    StructuralSectionShape getStructuralSectionShape() const { return getStructuralSectionShape_(); }
    StructuralSectionGeneralShape getStructuralSectionGeneralShape() const {
        return getStructuralSectionGeneralShape_();
    }
    /// The width and height of the rectangle around it, in feet.
    UV getBoundarySize() const { return getBoundarySize_(); }

    // Each answers 0 for a section without properties, as a detected one is. Lengths are in feet, areas in square
    // feet, moduli and moments in higher powers of feet, the weight in kg·ft/s² per foot and the angle in radians.
    double getPrincipalAxesAngle() const { return property(0); }
    double getSectionArea() const { return property(1); }
    double getPerimeter() const { return property(2); }
    double getNominalWeight() const { return property(3); }
    double getMomentOfInertiaStrongAxis() const { return property(4); }
    double getMomentOfInertiaWeakAxis() const { return property(5); }
    double getElasticModulusStrongAxis() const { return property(6); }
    double getElasticModulusWeakAxis() const { return property(7); }
    double getPlasticModulusStrongAxis() const { return property(8); }
    double getPlasticModulusWeakAxis() const { return property(9); }
    double getTorsionalMomentOfInertia() const { return property(10); }
    double getTorsionalModulus() const { return property(11); }
    double getWarpingConstant() const { return property(12); }
    double getShearAreaStrongAxis() const { return property(13); }
    double getShearAreaWeakAxis() const { return property(14); }
    const StructuralSectionAnalysisParams* getAnalysisParams() const {
        return m_analysisParams ? &*m_analysisParams : nullptr;
    }

    /// Takes the properties over, and leaves the owner empty.
    void acquireAnalysisParams(Owner<StructuralSectionAnalysisParams>* params);

protected:
    /// Keeps a copy of the properties; null leaves the section without any.
    explicit StructuralSection(const StructuralSectionAnalysisParams* params = nullptr);
    StructuralSection(const StructuralSection&) = default;

private:
    virtual Owner<StructuralSection> copyImpl_() const = 0;
    virtual StructuralSectionShape getStructuralSectionShape_() const = 0;
    virtual StructuralSectionGeneralShape getStructuralSectionGeneralShape_() const = 0;
    virtual UV getBoundarySize_() const = 0;

    double property(int index) const { return m_analysisParams ? m_analysisParams->values()[index] : 0; }

    std::optional<StructuralSectionAnalysisParams> m_analysisParams;
};

}  // namespace brelm
