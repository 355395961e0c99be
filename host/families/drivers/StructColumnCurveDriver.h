// The driver of a column that stands along a line from its base to its top: every slanted one, and vertical ones when
// the switch for that is on.
#pragma once

#include "families/StructuralEnums.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "foundation/DebugModes.h"

namespace brelm {

namespace DebugModes {
/// Off by default. It applies to the columns that are placed, or turn vertical, while it is on.
extern DebugMode EnableCurveDrivenVerticalColumns;
}  // namespace DebugModes

class StructColumnCurveDriver : public StructCurveDriverBase {
public:
    static const PersistentClass<StructColumnCurveDriver, StructCurveDriverBase> kClass;

    static bool areCurveDrivenVerticalColumnsEnabled() {
        return DebugModes::EnableCurveDrivenVerticalColumns.isEnabled();
    }

    StructColumnCurveDriver() = default;
    explicit StructColumnCurveDriver(Owner<GCurve> axis,
                                     SlantedOrVericalColumnType type = SlantedOrVericalColumnType::Vertical)
        : StructCurveDriverBase(std::move(axis)), m_columnType(type) {}

    SlantedOrVericalColumnType getColumnType() const { return m_columnType; }
    /// A column that turns slanted gets its end cuts from the structural module. One that turns vertical loses them,
    /// and has its top put above its base.
    void setColumnType(SlantedOrVericalColumnType type);
    /// For a slanted column that is not in its document yet.
    void initColumnType(SlantedOrVericalColumnType type) { m_columnType = type; }
    void addEndGeometryIfMissing();

    /// Whether the end of a slanted column lies on the side of a beam; gives the beam's id if asked.
    bool isDrivenByBeam(int end, ElementId* beamId = nullptr) const;
    /// Removes the plane cuts that other elements make at the end, except that of `keptId`.
    void detachCutSteps(int end, ElementId keptId = {});
    const ColumnStructuralAttachment& columnAttachmentData() const { return m_columnAttachment; }
    ColumnStructuralAttachment& columnAttachmentData() { return m_columnAttachment; }
    /// 0 for a column whose ends were trimmed before it had end cuts of its own.
    int getEndTrimmingVersion() const { return m_endTrimmingVersion; }
    void setEndTrimmingVersion(int version);

    bool allowCurveType(CurveType type) const override { return type == CurveType::Line; }
    /// Its top must lie above its base.
    bool isValidCurve(const GCurve& curve) const override;
    Err setCurve(Owner<GCurve> curve) override;
    Trf computeSolidFrame() const override;
    void bindTo(Element& element) override;
    void updateSupportsAtEnd(int end, const Arr<const Element*>& nearby) override;

private:
    SlantedOrVericalColumnType m_columnType = SlantedOrVericalColumnType::Vertical;
    ColumnStructuralAttachment m_columnAttachment;
    int m_endTrimmingVersion = 1;
};

}  // namespace brelm
