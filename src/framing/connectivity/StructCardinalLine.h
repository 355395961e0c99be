// One of the nine lines of a member's section that the connectivity edit mode shows along the member that an active
// end is joined to: its curve shifted to the top, centre or bottom and to the left, centre or right.
#pragma once

#include "database/Element.h"
#include "geometry/curves/GCurve.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// A line, a point where the view looks along the member, or whichever the view calls for.
enum class CardinalLineDisplayType { Auto = 0, Line = 1, Point = 2 };
/// "Auto", "Line" or "Point"; null for any other value.
const char* getNameAsConstChar(CardinalLineDisplayType value);

class StructCardinalLine : public Element {
public:
    static const PersistentClass<StructCardinalLine, Element> kClass;

    StructCardinalLine() = default;
    /// Both refuse a display type that has no name, and `set` then leaves the line as it was.
    StructCardinalLine(ADocument& doc, ElementId memberId, const GCurve& curve, int tag, bool emphasised,
                       CardinalLineDisplayType display);
    void set(ElementId memberId, const GCurve& curve, int tag, bool emphasised, CardinalLineDisplayType display);
    void setVisible(bool visible);
    const GCurve* getCurve() const { return m_curve.get(); }
    ElementId getElemId() const { return m_elemId; }
    int getTag() const { return m_tag; }
    bool isVisible() const { return m_visible; }
    CardinalLineDisplayType getDisplayType() const { return m_displayType; }

    /// Its place in the section, such as "Top Left".
    AString getName() const override;
    ElementId getCategoryId() const override;
    bool isSaved() const override { return false; }
    bool isAtomic() const override { return true; }
    Err regenAtomic() override { return Err::Ok; }
    void addDeletionParents(DeletionParents& parents) const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    Owner<GCurve> m_curve;
    CardinalLineDisplayType m_displayType = CardinalLineDisplayType::Auto;
    ElementId m_elemId;
    bool m_emphasised = false;
    bool m_visible = true;
    int m_tag = 0;
};

}  // namespace trabeon
