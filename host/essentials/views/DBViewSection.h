// A section or an elevation: it cuts the model with an upright plane and shows what lies behind.
#pragma once

#include "essentials/views/DBView.h"

namespace brelm {

class DBViewSection : public DBView {
public:
    static const PersistentClass<DBViewSection, DBView> kClass;

    /// Adds a section through the point that looks along a horizontal direction and sees as far as `depth`. Throws
    /// ArgumentException for a direction that is not horizontal or a depth that is not above 0.
    static DBViewSection& create(ADocument& doc, const AString& name, const XYZ& point, const XYZ& lookDirection,
                                 double depth = kHuge);

    DBViewSection() = default;
    DBViewSection(ADocument& doc, ElementId typeId, double depth) : DBView(doc, typeId), m_depth(depth) {}

    ViewType getViewType() const override { return ViewType::Section; }
    std::optional<Plane> getCutPlane() const override;
    std::optional<Plane> getFarPlane() const override;
    /// Refuses a motion that would tilt it.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;

private:
    double m_depth = kHuge;
};

}  // namespace brelm
