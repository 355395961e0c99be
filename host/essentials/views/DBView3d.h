// A parallel view of the whole model from any direction, perhaps with a part cut away.
#pragma once

#include "essentials/views/DBView.h"

namespace brelm {

class DBView3d : public DBView {
public:
    static const PersistentClass<DBView3d, DBView> kClass;

    /// From the south-east and above.
    static constexpr XYZ kDefaultLookDirection{-1, 1, -1};

    /// Adds a view of medium detail. Throws ArgumentException for a null direction.
    static DBView3d& create(ADocument& doc, const AString& name, const XYZ& lookDirection = kDefaultLookDirection);

    DBView3d() = default;
    DBView3d(ADocument& doc, ElementId typeId) : DBView(doc, typeId) {}

    /// Keeps what lies on the side that the plane's normal points to; nothing keeps all.
    void setCutPlane(const std::optional<Plane>& plane);

    ViewType getViewType() const override { return ViewType::ThreeD; }
    std::optional<Plane> getCutPlane() const override;

private:
    std::optional<Trf> m_cutFrame;
};

}  // namespace brelm
