// How the section of a beam or brace lies against its location line, and how far its solid reaches at each end. All
// lengths are in feet.
#pragma once

#include <array>

#include "database/Cell.h"
#include "geometry/Interval.h"
#include "geometry/XYZ.h"

namespace brelm {

// Which line of the section lies on the location line.
enum class YJustification { Left = 0, Center = 1, Origin = 2, Right = 3 };
enum class ZJustification { Top = 0, Center = 1, Origin = 2, Bottom = 3 };
enum class YZJustification { Uniform = 0, Independent = 1 };

/// While the justification is uniform, the values of end 0 hold for both ends. Any end but 0 counts as 1.
class GeomPositioningCell : public Cell {
public:
    static const PersistentClass<GeomPositioningCell, Cell> kClass;

    YZJustification getYZJustification() const { return m_yzJustification; }
    /// On turning independent, the end takes the start's values.
    void setYZJustification(YZJustification justification);
    YJustification getYJustification(int end) const { return m_yJustification[slot(end)]; }
    void setYJustification(int end, YJustification justification);
    ZJustification getZJustification(int end) const { return m_zJustification[slot(end)]; }
    void setZJustification(int end, ZJustification justification);
    /// Moves the section to the left, and up.
    double getYOffset(int end) const { return m_yOffset[slot(end)]; }
    void setYOffset(int end, double offset);
    double getZOffset(int end) const { return m_zOffset[slot(end)]; }
    void setZOffset(int end, double offset);

    /// Lengthens an end that stops at no face.
    double getExtension(int end) const { return m_extension[end != 0]; }
    void setExtension(int end, double extension);
    /// The gap that an end leaves to the face that it stops at.
    double getCutback(int end) const { return m_cutback[end != 0]; }
    void setCutback(int end, double cutback);
    double getShortening(int end, bool stopsAtFace) const { return stopsAtFace ? getCutback(end) : -getExtension(end); }

    bool shiftsSection() const;
    /// From the location line to the family's origin, in the section's frame, for a section that covers these ranges.
    XYZ getShift(int end, const Interval& across, const Interval& up) const;

    const ARuntimeClass* getUniqueCellClassVirtual() const override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;

private:
    int slot(int end) const { return end != 0 && m_yzJustification == YZJustification::Independent; }
    template <class Value>
    void setJustificationField(std::array<Value, 2>& field, int end, Value value, int column);
    void updateInstance(ElementId changedParamId);

    YZJustification m_yzJustification = YZJustification::Uniform;
    std::array<YJustification, 2> m_yJustification{YJustification::Origin, YJustification::Origin};
    std::array<ZJustification, 2> m_zJustification{ZJustification::Origin, ZJustification::Origin};
    std::array<double, 2> m_yOffset{};
    std::array<double, 2> m_zOffset{};
    std::array<double, 2> m_extension{};
    std::array<double, 2> m_cutback{};
};

/// The parameter atoms that a member's insertion curve, and its extended one, follow from.
namespace ComputeInsertionCurveRegenStep {
void getJustificationParamsAtoms(ElementId memberId, Arr<Atom>& atoms);
/// Of the ends that take part.
void getExtensionParamsAtoms(ElementId memberId, Arr<Atom>& atoms, bool end0 = true, bool end1 = true);
}  // namespace ComputeInsertionCurveRegenStep

}  // namespace brelm
