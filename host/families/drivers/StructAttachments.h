// How the ends of a member sit on the members that carry them.
#pragma once

#include <array>

#include "database/ElementPart.h"
#include "database/parameters/ParameterSource.h"
#include "essentials/drivers/EndInfo.h"

namespace brelm {

class StructCurveDriverBase;

/// What an end keeps when the member that carries it is moved by its grids or its level.
enum class StructAttachmentType {
    Default = 0,       ///< its own direction, where it can
    Distance = 1,      ///< its distance from the measuring end, in feet
    Ratio = 2,         ///< that distance as a fraction of the length
    EndElevation = 4,  ///< its direction in plan and its own height
};

/// An end that is detached keeps all this. The setters only store; setting a parameter also moves the end. For a
/// number that is no end, getters answer their default and setters do nothing.
class FamInstStructuralAttachment : public ElementPart, public ParameterSource {
public:
    static const PersistentClass<FamInstStructuralAttachment, ElementPart> kClass;

    StructAttachmentType getAttachmentType(int end) const {
        return isEndIndex(end) ? m_type[end] : StructAttachmentType::Default;
    }
    void setAttachmentType(int end, StructAttachmentType type);
    /// The measuring end; -1 until the end has rested on a member.
    int getEndOfReferencedElement(int end) const { return isEndIndex(end) ? m_measuringEnd[end] : -1; }
    void setEndOfReferencedElement(int end, int measuringEnd);
    double getAttachmentDistance(int end) const { return isEndIndex(end) ? m_distance[end] : 0; }
    void setAttachmentDistance(int end, double distance);
    double getAttachmentRatio(int end) const { return isEndIndex(end) ? m_ratio[end] : 0; }
    void setAttachmentRatio(int end, double ratio);
    /// Measures the end's height from another level, and leaves it where it is.
    void setLevelReference(int end, ElementId levelId);

    /// The parameters of those ends of a brace or a slanted column that rest on a beam.
    void listAttachmentParams(Arr<ElementId>& ids) const;
    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;

private:
    bool hasParamsAt(int end) const;

    std::array<StructAttachmentType, 2> m_type{};
    std::array<int, 2> m_measuringEnd{-1, -1};
    std::array<double, 2> m_distance{};
    std::array<double, 2> m_ratio{};
};

/// Where a column's end comes to lie against a sloping face that it is attached to.
enum class ColumnJustification {
    Minimum = 0,  ///< where its section first touches the face
    Midline = 1,  ///< where its axis meets the face
    Maximum = 2,  ///< where all of its section has reached the face
    Tangent = 3,  ///< where its axis meets the face, and cut along the face
};

/// Which plane of a beam a slanted column that it drives ends on.
enum class EndGeometryAlignment { TopOfBeam = 0, CenterOfBeam = 1, BottomOfBeam = 2, LocationLine = 3 };

/// How the ends of a slanted column meet the beams that drive them.
class ColumnStructuralAttachment : public ElementPart {
public:
    static const PersistentClass<ColumnStructuralAttachment, ElementPart> kClass;

    ColumnJustification getJustification(int end) const { return m_justification[end != 0]; }
    void setJustification(int end, ColumnJustification justification);
    EndGeometryAlignment getEndGeometryAlignment(int end) const { return m_alignment[end != 0]; }
    void setEndGeometryAlignment(int end, EndGeometryAlignment alignment);

private:
    std::array<ColumnJustification, 2> m_justification{ColumnJustification::Tangent, ColumnJustification::Tangent};
    std::array<EndGeometryAlignment, 2> m_alignment{EndGeometryAlignment::TopOfBeam,
                                                    EndGeometryAlignment::BottomOfBeam};
};

}  // namespace brelm
